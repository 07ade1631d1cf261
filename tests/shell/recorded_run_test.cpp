// A game recorded as a player plays it in a window replays exactly, whatever
// the player changed while playing: the key repeat on the Settings screen,
// the window's size and scaling.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/hand_player.h"
#include "support/live_player.h"
#include "support/run_game.h"
#include "support/two_sittings.h"

namespace {

// The last dump of a run, from its header line on.
std::string last_dump(const std::string& out) {
    const size_t at = out.rfind("=== frame ");
    return at == std::string::npos ? "" : out.substr(at);
}

std::string presses(const std::string& key, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "key " + key + "\nframes 3\n";
    return text;
}

// From the guided title: Play, the cave named, the game on.
const std::string PLAY = "frames 1\nkey ENTER\nframes 5\nkey ENTER\nframes 10\n";
// From the game: the options menu, then its Settings.
const std::string SETTINGS = "key F10\nframes 3\n" + presses("2", 3) + "key ENTER\nframes 3\n";

TEST(HandPlayedRecording, ReplaysExactlyWhateverThePlayerChangedWhilePlaying) {
    const struct {
        const char* name;
        std::string script;
    } cases[] = {
        {"the key repeat made slower on the Settings screen, then keys held",
         PLAY + SETTINGS + presses("2", 8) + presses("4", 2) + presses("ESCAPE", 2) +
             "hold DOWN\nframes 100\nlet DOWN\nframes 2\nhold UP\nframes 100\nlet UP\nframes 2\n" +
             "key F10\nframes 3\n" + presses("2", 2) + "key ENTER\nframes 10\ndump\n"},
        // The kobold at column 19, row 3 of seed 7's cave, in a 1000 x 700
        // window stretched: a pixel on no cell with whole multiples.
        {"a window of 1000 x 700 stretched, a kobold clicked, two moves",
         "window 1000 700\nframes 2\n" + PLAY + SETTINGS + presses("2", 5) + presses("6", 2) + presses("ESCAPE", 2) +
             "at 243 98\nframes 2\npress\nframes 1\nrelease\nframes 2\n" + presses("DOWN", 1) + presses("RIGHT", 1) +
             "frames 5\ndump\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        sandbox.set_guided_interface(true);
        const test_support::HandPlayed played = test_support::play_by_hand(c.script, 7, "game.bmrec");
        ASSERT_EQ(played.problem, "");
        ASSERT_EQ(played.status, 0);
        const test_support::HandPlayed replayed = test_support::replay_recorded("game.bmrec");
        EXPECT_EQ(replayed.status, 0);
        EXPECT_EQ(replayed.dumps, last_dump(played.dumps));
    }
}

// R on the game-over summary watched the last game, unrecorded, and closed
// the summary; the replay closes it too, and the keys after it reach the title.
TEST(HandPlayedRecording, WatchingItAgainFromTheSummaryReplaysAsItPlayed) {
    std::string saved;
    {
        // A saved game with one kobold left and a party about to come in.
        test_support::LivePlayer live(5, true);
        live.key("ENTER", 2);
        live.send("text Doomed\nkey ENTER\nframes 12\n");
        bm::World& world = live.game().world;
        const int32_t kept = world.kobolds.front()->id;
        std::erase_if(world.units, [kept](const std::unique_ptr<bm::Unit>& unit) {
            return unit->kind == bm::UnitKind::Kobold && unit->link != kept;
        });
        world.kobolds.erase(world.kobolds.begin() + 1, world.kobolds.end());
        world.arrival_countdown = 1;
        live.send("key F10\nframes 3\nkey 2\nframes 2\nkey 2\nframes 2\nkey ENTER\nframes 5\n");
        saved = test_support::read_whole(bm::SAVE_PATH);
    }
    ASSERT_NE(saved, "");
    test_support::GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    sandbox.dir().write(bm::SAVE_PATH, saved);
    std::string script = "frames 2\nkey ENTER\nframes 5\n";
    for (int turn = 0; turn < 400; ++turn) script += "key 5\nframes 2\n";
    // The viewer takes the keys until Escape leaves it; the replay, which
    // watches nothing, never sees them.
    script += "dump\nkey R\nframes 5\nkey ESCAPE\nframes 5\nkey DOWN\nframes 3\ndump\n";
    const test_support::HandPlayed played = test_support::play_by_hand(script, 9, "game.bmrec");
    ASSERT_EQ(played.status, 0);
    ASSERT_NE(played.dumps.find("The Last Kobold Has Fallen"), std::string::npos) << played.dumps;
    const std::string last = last_dump(played.dumps);
    ASSERT_EQ(last.find("The Last Kobold Has Fallen"), std::string::npos) << "R left the summary open";
    const test_support::HandPlayed replayed = test_support::replay_recorded("game.bmrec");
    EXPECT_EQ(replayed.status, 0);
    // The same screen; the frames the viewer ran are not the recorded game's.
    auto screen_of = [](const std::string& dump) { return dump.substr(dump.find('\n')); };
    EXPECT_EQ(screen_of(replayed.dumps), screen_of(last));
}

// A game kept by Save/Quit and taken up again in a later run is two
// recordings; watching the last game plays them both, from its first turn,
// its turns counted on across them (three, then two more) to the end.
TEST(HandPlayedRecording, WatchingTheLastGameShowsEverySittingOfIt) {
    test_support::GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    ASSERT_TRUE(test_support::record_two_sittings(sandbox));

    const test_support::GameRun watched = sandbox.run(
        "frames 2\nkey DOWN\nkey DOWN\nframes 2\nkey ENTER\nframes 3\ndump\nframes 600\ndump\nkey ESCAPE\nframes 3\n");
    ASSERT_EQ(watched.status, 0) << watched.err;
    const std::vector<std::string> early = test_support::dump_rows(watched.out, "=== frame 7 ===");
    ASSERT_EQ(early.size(), 25u) << watched.out;
    // The first sitting's title: no game to take up yet.
    EXPECT_EQ(early[16].find("Play resumes"), std::string::npos) << early[16];
    // And at the end, the second sitting's last turn, the game's fifth.
    const std::string last = last_dump(watched.out);
    const std::string bar = last.substr(last.rfind('\n', last.size() - 2) + 1);
    EXPECT_EQ(bar.rfind(" Turn 5 ", 0), 0u) << bar;
    EXPECT_NE(bar.find("End of the recording"), std::string::npos) << bar;
}

}  // namespace
