// The guided game's account beside the save: a game kept and taken up again
// keeps its message history, its turns and the summary's figures, and the
// summary covers the whole game; an account that is damaged or belongs to
// another save costs only itself. A recording of a resumed sitting carries
// the account it began from, so its replay shows what the player saw.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/saved_game.h"
#include "screens/guided_game_screen.h"
#include "support/live_player.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using bm::UnitKind;
using bm::World;
using test_support::dump_rows;
using test_support::GameSandbox;
using test_support::LivePlayer;

const std::string ACCOUNT = std::string(bm::SAVE_PATH) + ".account";

std::string screen_text(LivePlayer& live) {
    std::string text;
    for (int r = 0; r < 25; ++r) text += live.row(r) + "\n";
    return text;
}

TEST(GuidedAccount, ASaveAndAResumeKeepTheHistoryTheTurnsAndTheWholeSummary) {
    LivePlayer live(4242, true);
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    World& world = live.game().world;
    ASSERT_FALSE(world.naming());
    test_support::stage_open_room(world, 50, 15);
    const int32_t first = world.kobolds[0]->id, second = world.kobolds[1]->id;
    world.selected_kobold = second;
    auto put = [&](UnitKind kind, int32_t link, int x, int y) {
        bm::Unit& unit = world.new_unit(kind, link);
        unit.x = static_cast<int16_t>(x);
        unit.y = static_cast<int16_t>(y);
    };
    put(UnitKind::Kobold, first, 10, 10);
    put(UnitKind::Kobold, second, 40, 18);
    // An adventurer kills a kobold before the save, and leaves the cave.
    const int32_t killer = world.new_adventurer().id;
    const std::string killer_name = world.find_adventurer(killer)->name;
    put(UnitKind::Adventurer, killer, 11, 11);
    live.key("5");
    ASSERT_EQ(world.kobolds.size(), 9u);
    std::erase_if(world.units, [&](const auto& unit) { return unit->kind == UnitKind::Adventurer; });
    for (int i = 0; i < 3; ++i) live.key("5");
    const int32_t turns = live.guided_screen()->log.summary().turns;
    ASSERT_EQ(turns, 4);
    const std::string history = live.guided_history();
    ASSERT_NE(history.find(" kills Kobold #1!"), std::string::npos) << history;

    live.send("key F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\n");  // Save/Quit
    ASSERT_TRUE(fs::exists(bm::SAVE_PATH));
    ASSERT_TRUE(fs::exists(ACCOUNT));

    live.send("click 38 18\nframes 3\n");  // Play resumes it
    ASSERT_NE(live.guided_screen(), nullptr);
    EXPECT_EQ(live.guided_history(), history);
    EXPECT_NE(live.row(23).find("Turn 4"), std::string::npos) << live.row(23);
    live.key("5");
    EXPECT_NE(live.row(23).find("Turn 5"), std::string::npos) << live.row(23);
    live.key("M");
    const std::string shown = screen_text(live);
    EXPECT_NE(shown.find("     0  Keep kobolds alive"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" kills Kobold #1!"), std::string::npos) << shown;
    live.key("ESCAPE", 3);

    // The end: the summary counts every turn and the killer from before the save.
    while (!world.kobolds.empty()) world.kobolds.pop_back();
    live.send("frames 3\n");
    EXPECT_NE(live.row(0).find("The Last Kobold Has Fallen"), std::string::npos);
    EXPECT_EQ(live.row(4).substr(0, 25), "    It held out 5 turns. ");
    EXPECT_NE(live.row(11).find(killer_name), std::string::npos) << screen_text(live);
    EXPECT_NE(live.row(11).find(": 1 kobold"), std::string::npos) << live.row(11);
    EXPECT_FALSE(fs::exists(bm::SAVE_PATH));
    EXPECT_FALSE(fs::exists(ACCOUNT)) << "the account goes with the save";
}

// A game kept by closing the window, taken up in the next run; its account
// damaged, or left by an earlier save of the game, is passed over and the
// game resumes all the same.
TEST(GuidedAccount, ANewRunTakesUpOnlyTheAccountOfItsOwnSave) {
    const std::string begin = "frames 1\nclick 38 18\nframes 2\ntext Deepwell\nkey ENTER\nframes 12\n";
    const std::string resume = "frames 1\nkey ENTER\nframes 3\ndump\nkey M\nframes 2\ndump\n";
    auto rows_of = [](const std::string& out, int dump) {
        size_t at = out.find("=== frame ");
        for (int i = 0; i < dump; ++i) at = out.find("=== frame ", at + 1);
        const size_t end = out.find('\n', at);
        return dump_rows(out, out.substr(at, end - at));
    };
    enum class Account { Kept, Garbage, Earlier };
    for (const Account account : {Account::Kept, Account::Garbage, Account::Earlier}) {
        SCOPED_TRACE(static_cast<int>(account));
        GameSandbox game;
        game.set_guided_interface(true);
        std::string earlier;
        if (account == Account::Earlier) {
            ASSERT_EQ(game.run(begin + "key 5\nframes 2\nclose\nframes 3\n").status, 0);
            earlier = game.dir().read(ACCOUNT);
            ASSERT_FALSE(earlier.empty());
            ASSERT_EQ(game.run("frames 1\nkey ENTER\nframes 3\nkey 5\nframes 2\nclose\nframes 3\n").status, 0);
        } else {
            ASSERT_EQ(game.run(begin + "key 5\nframes 2\nkey 5\nframes 2\nkey 5\nframes 2\nclose\nframes 3\n").status,
                      0);
        }
        ASSERT_TRUE(fs::exists(game.dir().path() / ACCOUNT));
        if (account == Account::Garbage) game.dir().write(ACCOUNT, "not an account");
        if (account == Account::Earlier) game.dir().write(ACCOUNT, earlier);

        auto run = game.run(resume);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto cave = rows_of(run.out, 0), history = rows_of(run.out, 1);
        ASSERT_EQ(cave.size(), 25u);
        ASSERT_EQ(history.size(), 25u);
        EXPECT_NE(cave[23].find("Selected: Kobold #"), std::string::npos) << "the game resumed: " << cave[23];
        if (account == Account::Kept) {
            EXPECT_NE(cave[23].find("Turn 3"), std::string::npos) << cave[23];
            EXPECT_EQ(history[1].substr(0, 32), "     0  Keep kobolds alive: trap");
        } else {
            EXPECT_NE(cave[23].find("Turn 0"), std::string::npos) << cave[23];
            EXPECT_EQ(history[2].substr(0, 26), " Nothing has happened yet.");
        }
    }
}

// The last dump of a script's output, its header line with it.
std::string last_dump(const std::string& out) {
    const size_t at = out.rfind("=== frame ");
    return at == std::string::npos ? std::string() : out.substr(at);
}

// A guided game saved with one kobold left and a party on its way, its
// account beside it: the few turns it played are its past.
void save_a_doomed_game(std::string& save, std::string& account) {
    LivePlayer live(5, true);
    live.key("ENTER", 2);
    live.send("text Doomed\nkey ENTER\nframes 12\n");
    for (int i = 0; i < 3; ++i) live.key("5");
    World& world = live.game().world;
    const int32_t kept = world.kobolds.front()->id;
    std::erase_if(world.units, [kept](const std::unique_ptr<bm::Unit>& unit) {
        return unit->kind == UnitKind::Kobold && unit->link != kept;
    });
    world.kobolds.erase(world.kobolds.begin() + 1, world.kobolds.end());
    world.arrival_countdown = 1;
    live.send("key F10\nframes 3\nkey 2\nframes 2\nkey 2\nframes 2\nkey ENTER\nframes 5\n");
    save = test_support::read_whole(bm::SAVE_PATH);
    account = test_support::read_whole(ACCOUNT);
}

// Two recorded sittings of one guided game, the first kept by closing the
// window, the second played on to a screen that shows the game's past: its
// replay, and the whole game watched from the title, end on the screen the
// game showed.
TEST(GuidedAccount, AResumedSittingReplaysWithTheGamesPast) {
    std::string save, account;
    save_a_doomed_game(save, account);
    ASSERT_FALSE(save.empty());
    ASSERT_FALSE(account.empty());
    const std::string first = "data/save/recordings/20000101-000000.bmrec";
    const std::string second = "data/save/recordings/20000101-000001.bmrec";
    const std::string resume = "frames 2\nkey ENTER\nframes 5\n";
    std::string waits;
    for (int turn = 0; turn < 400; ++turn) waits += "key 5\nframes 2\n";
    struct Ending {
        const char* name;
        std::string script;
        const char* shown;  // what only the game's past puts there
    };
    const Ending endings[] = {
        {"the cave's turn", resume + "key 5\nframes 2\nkey 5\nframes 2\ndump\n", "Turn 7 "},
        {"the history", resume + "key 5\nframes 2\nkey M\nframes 2\ndump\n", "Keep kobolds alive"},
        {"the summary", resume + waits + "dump\n", "The Last Kobold Has Fallen"},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        test_support::GameSandbox game;
        game.set_guided_interface(true);
        game.dir().write(bm::SAVE_PATH, save);
        game.dir().write(ACCOUNT, account);
        fs::create_directories((game.dir().path() / first).parent_path());
        ASSERT_EQ(game.run(resume + "key 5\nframes 2\nkey 5\nframes 2\nclose\nframes 3\n", "--seed 9 --record " + first)
                      .status,
                  0);
        const auto played = game.run(ending.script, "--seed 9 --record " + second);
        ASSERT_EQ(played.status, 0) << played.err;
        const std::string seen = last_dump(played.out);
        ASSERT_NE(seen.find(ending.shown), std::string::npos) << seen;

        // Its replay plays in memory: the player's files stay as they are.
        auto player_files = [&game] {
            std::string bytes;
            for (const std::string& file : {std::string(bm::SAVE_PATH), ACCOUNT, std::string(bm::SCORE_PATH)})
                bytes += (fs::exists(game.dir().path() / file) ? game.dir().read(file) : "(none)") + "\n";
            return bytes;
        };
        const std::string before = player_files();
        ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(test_support::game_command(
                      "--headless --replay " + second + " --out final.txt 2>replay_err.txt"))),
                  0)
            << game.dir().read("replay_err.txt");
        EXPECT_EQ(game.dir().read("final.txt"), seen);
        EXPECT_EQ(player_files(), before);

        // The whole game from the title: both sittings, ending where the game did.
        const auto watched = game.run("frames 2\nkey DOWN\nkey DOWN\nframes 2\nkey ENTER\nframes 3000\ndump\n");
        ASSERT_EQ(watched.status, 0) << watched.err;
        const auto seen_rows = dump_rows(seen, seen.substr(0, seen.find('\n')));
        const std::string end = last_dump(watched.out);
        const auto end_rows = dump_rows(end, end.substr(0, end.find('\n')));
        ASSERT_EQ(end_rows.size(), 25u);
        ASSERT_EQ(seen_rows.size(), 25u);
        EXPECT_NE(end_rows[24].find("End of the recording"), std::string::npos) << end_rows[24];
        for (int r = 0; r < 24; ++r)
            EXPECT_EQ(end_rows[static_cast<size_t>(r)], seen_rows[static_cast<size_t>(r)]) << "row " << r;
    }
}

}  // namespace
