// The guided interface through the running program: the message line and
// history, the steady selection and the automatic reselection, the help
// screen, the game-over summary, the menus with keys and mouse, and the
// close button keeping a game. And the guard: the classic screens do not
// move when the setting is off.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "interface/interface.h"
#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "persist/saved_game.h"
#include "screens/guided_game_screen.h"
#include "screens/guided_title_screen.h"
#include "support/live_player.h"
#include "support/run_game.h"
#include "support/sample_roll.h"

namespace {

namespace fs = std::filesystem;
using bm::Unit;
using bm::UnitKind;
using bm::World;
using test_support::dump_rows;
using test_support::GameSandbox;
using test_support::LivePlayer;
using test_support::read_whole;

std::string line(const std::string& out, int frame, int row) {
    auto rows = dump_rows(out, "=== frame " + std::to_string(frame) + " ===");
    if (rows.size() != 25) return "(no dump)";
    std::string text = rows[row];
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string attr(const std::string& out, int frame, int row, int column) {
    auto rows = dump_rows(out, "=== attrs " + std::to_string(frame) + " ===");
    if (rows.size() != 25) return "(no dump)";
    return rows[row].substr(static_cast<size_t>(column) * 2, 2);
}

// The frame of the last text dump.
int last_dump(const std::string& out) {
    const size_t at = out.rfind("=== frame ");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 10));
}

bm::GuidedGameScreen* guided_of(LivePlayer& live) { return live.guided_screen(); }

// The turn's messages, joined; the bottom row shows them from the first on.
std::string message_line(LivePlayer& live) {
    bm::GuidedGameScreen* guided = guided_of(live);
    if (!guided) return "(no game screen)";
    std::string joined;
    for (const std::string& message : guided->log.line()) joined += (joined.empty() ? "" : " ") + message;
    if (!guided->log.line().empty()) {
        const std::string first = guided->log.line().front();
        EXPECT_EQ(live.row(24).substr(0, std::min<size_t>(first.size(), 40)), first.substr(0, 40)) << live.row(24);
    }
    return joined;
}

// A stage in a live game: one open room, no creature but those a test puts there.
class Stage {
public:
    explicit Stage(LivePlayer& live) : live_(live), world_(live.game().world) {
        test_support::stage_open_room(world_, 50, 15);
    }

    Unit& put(UnitKind kind, int32_t link, int x, int y) {
        Unit& unit = world_.new_unit(kind, link);
        unit.x = static_cast<int16_t>(x);
        unit.y = static_cast<int16_t>(y);
        return unit;
    }
    Unit* unit_of(UnitKind kind, int32_t link) {
        for (const auto& unit : world_.units)
            if (unit->kind == kind && unit->link == link) return unit.get();
        return nullptr;
    }
    int32_t new_adventurer() { return world_.new_adventurer().id; }

private:
    LivePlayer& live_;
    World& world_;
};

TEST(GuidedGame, EveryEventIsToldAndTheEndIsSummedUp) {
    LivePlayer live(4242, true);
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    World& world = live.game().world;
    ASSERT_FALSE(world.naming());
    ASSERT_EQ(world.kobolds.size(), 10u);
    Stage stage(live);
    const int32_t first = world.kobolds[0]->id, second = world.kobolds[1]->id;
    world.selected_kobold = first;
    stage.put(UnitKind::Kobold, first, 10, 10);
    stage.put(UnitKind::Kobold, second, 10, 18);
    live.send("frames 2\n");
    // The selected kobold stands on a brown ground, steady through the blink.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(live.game().screen.cell(10, 10).bg, 6) << "frame " << i;
        live.send("frames 7\n");
    }
    EXPECT_NE(live.row(23).find("Selected: Kobold #1"), std::string::npos) << live.row(23);

    // Selection and refusals.
    live.key("TAB");
    EXPECT_NE(message_line(live).find("Kobold #2 is selected."), std::string::npos) << message_line(live);
    live.key("SHIFT+TAB");
    EXPECT_NE(message_line(live).find("Kobold #1 is selected."), std::string::npos);
    EXPECT_EQ(message_line(live).find("Kobold #2 is selected."), std::string::npos) << "the line starts afresh";
    live.key("P");
    EXPECT_NE(message_line(live).find("There is nothing here to pick up."), std::string::npos);
    live.key("C");
    EXPECT_NE(message_line(live).find("There is no open pit here to cover."), std::string::npos);

    // Picking up, dropping, covering a pit.
    bm::Critter& bug = world.new_critter();
    bug.name = "ember weevil";
    stage.put(UnitKind::Critter, bug.id, 10, 10);
    live.key("P");
    EXPECT_NE(message_line(live).find("Kobold #1 picks up the ember weevil."), std::string::npos) << message_line(live);
    live.key("T");
    EXPECT_NE(message_line(live).find("No adventurer is in sight of the selected kobold."), std::string::npos);
    live.key("D");
    EXPECT_NE(message_line(live).find("Kobold #1 drops the ember weevil."), std::string::npos);
    world.map.add_pit(11, 10);
    world.map.set_cell(11, 10, bm::CellKind::OpenPit);
    live.key("6");
    live.key("C");
    EXPECT_NE(message_line(live).find("Kobold #1 covers the pit."), std::string::npos) << message_line(live);

    // Throws until one misses and one kills: a kill promotes the thrower.
    bool dodged = false, killed = false, promoted = false, hunted = false;
    int32_t target = -1;
    for (int attempt = 0; attempt < 40 && !(dodged && killed); ++attempt) {
        if (Unit* lying = stage.unit_of(UnitKind::Critter, bug.id)) world.remove_unit(lying);
        world.kobolds[0]->carried = bug.id;
        Unit* victim = target >= 0 ? stage.unit_of(UnitKind::Adventurer, target) : nullptr;
        if (!victim) {
            target = stage.new_adventurer();
            victim = &stage.put(UnitKind::Adventurer, target, 16, 10);
        }
        victim->x = 16;
        victim->y = 10;
        live.key("T");
        live.key("ENTER");
        const std::string said = message_line(live);
        EXPECT_NE(said.find("Kobold #1 throws the ember weevil at "), std::string::npos) << said;
        dodged |= said.find(" dodges the ember weevil.") != std::string::npos;
        killed |= said.find(" is stung to death by the ember weevil Kobold #1 threw!") != std::string::npos;
        promoted |= said.find("Kobold #1 is promoted to ") != std::string::npos;
        hunted |= said.find(" has seen Kobold #1 and hunts it.") != std::string::npos;
    }
    EXPECT_TRUE(dodged && killed && promoted && hunted);
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Adventurer) unit->x = 58, unit->y = 1;  // out of the way

    // A pit the second kobold covered, in a corridor an adventurer must take.
    for (int x = 28; x <= 36; ++x) {
        world.map.set_cell(x, 4, bm::CellKind::Rock);
        world.map.set_cell(x, 6, bm::CellKind::Rock);
    }
    world.map.add_pit(31, 5);
    const size_t pit = world.map.pit_count() - 1;
    world.map.set_cell(31, 5, bm::CellKind::CoveredPit);
    world.map.pit_coverer[pit] = second;
    world.map.pit_critters[pit] = 60;
    world.map.pit_critter_name[pit] = "glowing tick";
    stage.unit_of(UnitKind::Kobold, second)->x = 34;
    stage.unit_of(UnitKind::Kobold, second)->y = 5;
    const int32_t faller = stage.new_adventurer();
    stage.put(UnitKind::Adventurer, faller, 30, 5);
    live.key("5");
    std::string said = message_line(live);
    EXPECT_NE(said.find(" dies in the pit Kobold #2 covered, stung by the glowing tick!"), std::string::npos) << said;
    // The history has the whole turn.
    const std::string told = live.guided_history();
    EXPECT_NE(told.find(" never saw this pit open and falls into it, onto 60 critters!\n"), std::string::npos) << told;

    // A party comes in.
    world.arrival_countdown = 0;
    live.key("5");
    said = message_line(live);
    EXPECT_TRUE(said.find("An adventurer comes into the cave.") != std::string::npos ||
                said.find(" adventurers comes into the cave.") != std::string::npos)
        << said;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Adventurer) unit->x = 58, unit->y = 1;

    // An adventurer kills the selected kobold: the next one is selected.
    const int32_t killer = stage.new_adventurer();
    const std::string killer_name = world.find_adventurer(killer)->name;
    stage.put(UnitKind::Adventurer, killer, 11, 11);
    world.selected_kobold = first;
    live.key("5");
    said = message_line(live);
    EXPECT_NE(said.find(killer_name), std::string::npos) << said;
    EXPECT_NE(said.find(" kills Kobold #1!"), std::string::npos) << said;
    EXPECT_NE(said.find("Kobold #1 is dead; Kobold #2 is selected."), std::string::npos) << said;
    EXPECT_EQ(world.selected_kobold, second);
    EXPECT_NE(live.row(23).find("Selected: Kobold #2"), std::string::npos);
    EXPECT_EQ(live.row(23).find("No Kobold Selected"), std::string::npos);

    // The history, with turn numbers, newest last; it scrolls.
    live.key("M");
    EXPECT_NE(live.row(0).find("Messages"), std::string::npos);
    std::string shown;
    for (int r = 1; r <= 22; ++r) shown += live.row(r) + "\n";
    EXPECT_NE(shown.find("Kobold #1 is dead; Kobold #2 is selected."), std::string::npos) << shown;
    for (int page = 0; page < 5; ++page) live.key("9");
    std::string earlier;
    for (int r = 1; r <= 22; ++r) earlier += live.row(r) + "\n";
    EXPECT_NE(earlier, shown);
    EXPECT_NE(earlier.find("     0  Kobold #2 is selected."), std::string::npos) << earlier;
    live.key("ESCAPE", 3);
    EXPECT_NE(live.row(23).find("Selected: Kobold #2"), std::string::npos);

    // The last kobold dies: the end of the game, then its summary.
    while (!world.kobolds.empty()) world.kobolds.pop_back();
    live.send("frames 3\n");
    EXPECT_FALSE(fs::exists(bm::SAVE_PATH));
    EXPECT_TRUE(fs::exists(bm::SCORE_PATH));
    EXPECT_NE(live.row(0).find("The Last Kobold Has Fallen"), std::string::npos);
    EXPECT_EQ(live.row(3).substr(0, 28), "    My kobolds lived in Ash.");
    EXPECT_NE(live.row(4).find("It held out "), std::string::npos);
    EXPECT_EQ(live.row(6).find("thrown critters: 0"), std::string::npos) << live.row(6);
    EXPECT_NE(live.row(6).find("thrown critters: "), std::string::npos) << live.row(6);
    EXPECT_NE(live.row(7).find("in pits:            1"), std::string::npos) << live.row(7);
    EXPECT_EQ(live.row(8).find("promotions:                    0"), std::string::npos) << live.row(8);
    EXPECT_NE(live.row(10).find("Adventurers who killed kobolds:"), std::string::npos);
    EXPECT_NE(live.row(11).find(killer_name), std::string::npos) << live.row(11);
    EXPECT_NE(live.row(11).find(": 1 kobold"), std::string::npos);
    live.key("ENTER", 3);
    EXPECT_EQ(live.row(0).substr(0, 11), "High Scores");
    live.key("ESCAPE", 3);
    EXPECT_EQ(live.row(18).substr(38, 4), "Play");
}

TEST(GuidedGame, HelpListsTheKeysAsBound) {
    GameSandbox game;
    game.set_guided_interface(true);
    std::string bindings = game.dir().read("data/init/interface.txt");
    game.dir().write("data/init/interface.txt", bindings + "\n[HELP:H]\n[PICK_UP_CRITTER:G]\n");
    auto run = game.run(
        "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n"
        "key H\nframes 2\ndump\ndump-attrs\nkey ESCAPE\nframes 3\ndump\n"
        "key F1\nframes 2\ndump\nkey SHIFT+KEYBF\nframes 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 12, 0).substr(36, 6), "  Help");
    std::string help;
    for (int r = 0; r < 25; ++r) help += line(run.out, 12, r) + "\n";
    EXPECT_NE(help.find("h            this help"), std::string::npos) << help;
    EXPECT_NE(help.find("g            pick up a critter"), std::string::npos);
    EXPECT_NE(help.find("m            message history"), std::string::npos);
    EXPECT_NE(help.find("Tab          select the next kobold"), std::string::npos);
    EXPECT_NE(help.find("Shift + Tab  select the previous kobold"), std::string::npos);
    EXPECT_NE(help.find("k a kobold"), std::string::npos);
    EXPECT_NE(help.find("k the selected kobold"), std::string::npos);
    EXPECT_NE(help.find("o an open pit"), std::string::npos);
    EXPECT_NE(help.find("+ a covered pit"), std::string::npos);
    EXPECT_EQ(attr(run.out, 12, 4, 48), "06");                                       // the selected kobold's look
    EXPECT_NE(line(run.out, 15, 23).find("Selected: Kobold #"), std::string::npos);  // back in the game
    EXPECT_EQ(line(run.out, 17, 0).find("Help"), std::string::npos);  // F1 was the help key until H took its place
    EXPECT_EQ(line(run.out, 19, 0).substr(36, 6), "  Help");          // '?' opens it too
}

TEST(GuidedMenus, TitleByKeysAndItsResumeLine) {
    GameSandbox game;
    game.set_guided_interface(true);
    auto run = game.run(
        "frames 1\ndump-attrs\nkey 2\nframes 2\ndump-attrs\nkey ENTER\nframes 2\ndump\n"      // View High Scores
        "key ESCAPE\nframes 2\nkey 8\nframes 2\nkey 8\nframes 2\ndump-attrs\n"                // round to Quit
        "key 2\nframes 1\nkey ENTER\nframes 3\ntext Deepwell\nkey ENTER\nframes 12\n"         // Play
        "key F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\ndump\n");  // Save/Quit
    ASSERT_EQ(run.status, 0) << run.err;
    // The lit entry: black on light grey, none of it bright.
    EXPECT_EQ(attr(run.out, 1, 18, 38), "07");
    EXPECT_EQ(attr(run.out, 3, 18, 38), "70");
    EXPECT_EQ(attr(run.out, 3, 20, 32), "07");
    EXPECT_EQ(line(run.out, 5, 0), "High Scores");
    EXPECT_EQ(attr(run.out, 11, bm::GuidedTitleScreen::QUIT_ROW, 38), "07");
    EXPECT_EQ(line(run.out, last_dump(run.out), 16), "                     Play resumes your kobolds in Deepwell.");
    EXPECT_TRUE(fs::exists(game.dir().path() / "data/save/save.dat"));
}

TEST(GuidedMenus, CloseDuringAGameSavesItAndPlayResumesIt) {
    GameSandbox game;
    game.set_guided_interface(true);
    auto run = game.run(
        "frames 1\nclick 38 18\nframes 2\ntext Deepwell\nkey ENTER\nframes 12\nkey TAB\nframes 2\n"
        "close\nframes 5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "the program ended at the close request";
    ASSERT_TRUE(fs::exists(game.dir().path() / "data/save/save.dat"));
    auto again = game.run("frames 1\ndump\nkey ENTER\nframes 3\ndump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(line(again.out, 1, 16), "                     Play resumes your kobolds in Deepwell.");
    EXPECT_EQ(line(again.out, 4, 23).find("Name your cave"), std::string::npos);
    // The last kobold made starts selected; Tab went round to the first.
    EXPECT_NE(line(again.out, 4, 23).find("Selected: Kobold #1"), std::string::npos) << line(again.out, 4, 23);

    // Elsewhere the close button is Escape, as ever: the high-score roll closes.
    auto elsewhere = game.run("frames 1\nclick 32 20\nframes 2\nclose\nframes 3\ndump\n");
    ASSERT_EQ(elsewhere.status, 0);
    EXPECT_NE(line(elsewhere.out, 7, 18).find("Play"), std::string::npos) << elsewhere.out;
}

TEST(GuidedMenus, OptionsKeyBindingsAndHighScoresAnswerTheMouse) {
    GameSandbox game;
    game.set_guided_interface(true);
    ASSERT_TRUE(test_support::write_sample_roll(game, {"Brom", "Ilse"}, true));
    auto run = game.run(
        "frames 1\nkey F10\nframes 2\npointer 31 3\nframes 1\ndump-attrs\n"  // 4: Key Bindings lit
        "click 31 3\nframes 2\ndump\n"                                       // 7: the key-binding screen
        "pointer 5 5\nframes 1\nclick 5 5\nframes 1\ndump-attrs\n"           // 10: line 5 waits for a key
        "key Z\nframes 1\nkey 3\nframes 2\nkey 3\nframes 2\ndump\n"          // 15: the typing page
        "key 3\nframes 2\ndump\n"                                            // 17: a page further
        "key ESCAPE\nframes 2\nkey ESCAPE\nframes 2\n"
        "click 32 20\nframes 2\npointer 5 4\nframes 2\ndump-attrs\n"  // 26: Ilse lit
        "click 5 4\nframes 2\ndump\nclick 5 4\nframes 2\ndump\n");    // 29: her kills; 32: the list
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(attr(run.out, 4, 3, 30), "07");
    EXPECT_EQ(attr(run.out, 4, 2, 30), "70");
    EXPECT_EQ(line(run.out, 7, 0).substr(27, 23), "  Options: Key Bindings");
    // The game's commands come first, help and the history at the top.
    EXPECT_EQ(line(run.out, 7, 2).substr(1, 7), "Playing");
    EXPECT_EQ(line(run.out, 7, 3).substr(0, 8), " \u25baHelp");  // lit from the start
    EXPECT_EQ(line(run.out, 7, 3).substr(42, 2), "F1");
    EXPECT_EQ(line(run.out, 7, 4).substr(2, 17), "Help (second key)");
    EXPECT_EQ(line(run.out, 7, 4).substr(40, 1), "?");
    EXPECT_EQ(line(run.out, 7, 5).substr(2, 15), "Message History");
    EXPECT_EQ(line(run.out, 7, 6).substr(2, 24), "Move kobold or cursor up");
    EXPECT_EQ(attr(run.out, 10, 5, 2), "03");  // waiting for the key
    // Typing comes last, every key of it on one page, then the reset.
    EXPECT_EQ(line(run.out, 15, 2).substr(0, 14), " Typing a name");
    EXPECT_EQ(line(run.out, 15, 3).substr(0, 51), "  a     a          s     s          K     Shift + k");
    EXPECT_EQ(line(run.out, 15, 20).substr(36, 15), "erase Backspace");
    EXPECT_EQ(line(run.out, 15, 12).substr(55, 11), "Page 3 of 3");
    EXPECT_EQ(line(run.out, 15, 21).substr(0, 19), "  Reset to defaults");
    const size_t further = run.out.find("=== frame 17 ===");
    EXPECT_NE(run.out.substr(further, run.out.find("=== frame", further + 1) - further).find("\u25ba"),
              std::string::npos)
        << "a key lit a page on";
    EXPECT_EQ(attr(run.out, 26, 4, 1), "07");  // the roll's entries start a column in
    EXPECT_EQ(attr(run.out, 26, 2, 1), "70");
    EXPECT_EQ(line(run.out, 29, 0).substr(0, 18), "High Scores: Ilse,");
    EXPECT_EQ(line(run.out, 32, 0), "High Scores");
}

// The guard: a long game played by one script both ways. Without the
// setting the dumps are the committed ones to the byte; with it the same
// game is played (the same random draws, the same roll written), told in
// messages and summed up at its end.
TEST(GuidedGuard, ALongGameBothWays) {
    const fs::path replays = fs::path(BURROWMIRE_SOURCE_DIR) / "tests/e2e/replays";
    const std::string script = read_whole(replays / "to_the_end.script");
    std::string out[2];
    std::string roll[2];
    for (int guided = 0; guided < 2; ++guided) {
        GameSandbox game;
        game.pin_replay_settings();
        game.set_guided_interface(guided == 1);
        auto run = game.run(script, "--seed 11");
        ASSERT_EQ(run.status, 0) << run.err;
        out[guided] = run.out;
        roll[guided] = read_whole(game.dir().path() / "data/save/score.dat");
    }
    EXPECT_TRUE(out[0] == read_whole(replays / "to_the_end.expected")) << "the classic screens moved";
    EXPECT_EQ(roll[0], read_whole(replays / "to_the_end.score.dat"));
    EXPECT_TRUE(roll[1] == roll[0]) << "the guided interface changed the game";
    EXPECT_NE(out[1], out[0]);
    EXPECT_NE(out[1].find("Selected: Kobold #"), std::string::npos) << "the guided screens played it";
}

}  // namespace
