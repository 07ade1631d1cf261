// The guided game's message line below the cave: the cave stands whole above
// it, frame for frame as the classic screen draws it; the turn's messages
// are said whole and in order, with how many more there are; repeats are
// counted; and a long wait says how to stop it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "screens/guided_game_screen.h"
#include "support/live_player.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using bm::Unit;
using bm::UnitKind;
using bm::World;
using test_support::GameSandbox;
using test_support::LivePlayer;

// Every dump of a run by its frame number, its 25 rows each.
std::map<int, std::vector<std::string>> frames_of(const std::string& out) {
    std::map<int, std::vector<std::string>> frames;
    const std::string mark = "=== frame ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1)) {
        const int frame = std::stoi(out.substr(at + mark.size()));
        frames[frame] = test_support::dump_rows(out, mark + std::to_string(frame) + " ===");
    }
    return frames;
}

std::string trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

bm::GuidedGameScreen* guided_of(LivePlayer& live) { return live.guided_screen(); }

// A live guided game past the naming, on one open room with no creature but
// those a test puts there and an entrance walled off out of sight.
class Staged {
public:
    Staged() : live(4242, true), world(live.game().world) {
        live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
        test_support::stage_open_room(world, 70, 10);
        kobold = world.kobolds[0]->id;
        world.selected_kobold = kobold;
        put(UnitKind::Kobold, kobold, 10, 10);
        live.send("frames 2\n");
    }
    Unit& put(UnitKind kind, int32_t link, int x, int y) {
        Unit& unit = world.new_unit(kind, link);
        unit.x = static_cast<int16_t>(x);
        unit.y = static_cast<int16_t>(y);
        return unit;
    }
    std::vector<std::string> history() {
        std::vector<std::string> said;
        if (bm::GuidedGameScreen* guided = guided_of(live))
            for (const bm::LoggedMessage& message : guided->log.history()) said.push_back(message.text);
        return said;
    }

    LivePlayer live;
    World& world;
    int32_t kobold = -1;
};

// Done when: one seed and one script played both ways; in every guided
// frame of the game the cave rows stand as the classic screen draws them a
// frame later (the guided screen shows a key's effect in the frame it
// arrives), and the messages are on the bottom row.
TEST(GuidedMessages, TheCaveStandsWholeAboveTheMessages) {
    std::string script = "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 12\ndump\n";
    for (const char* key : {"8",   "8",      "4", "P", "6",      "6", "2", "C",         "TAB", "3", "3", "P", "T",
                            "TAB", "ESCAPE", "D", "L", "ESCAPE", "9", "1", "SHIFT+TAB", "7",   "5", "5", "C", "W"})
        script += std::string("key ") + key + "\nframes 1\ndump\nframes 1\ndump\n";
    for (int frame = 0; frame < 120; ++frame) script += "frames 1\ndump\n";  // the wait, a turn a frame
    script += "key ESCAPE\nframes 1\ndump\nframes 1\ndump\n";
    std::map<int, std::vector<std::string>> frames[2];
    for (int guided = 0; guided < 2; ++guided) {
        GameSandbox game;
        game.pin_replay_settings();
        game.set_guided_interface(guided == 1);
        auto run = game.run(script, "--seed 23");
        ASSERT_EQ(run.status, 0) << run.err;
        frames[guided] = frames_of(run.out);
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    ASSERT_GT(frames[0].size(), 150u);
    std::string said;
    for (const auto& [frame, guided] : frames[1]) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (!frames[0].count(frame + 1)) continue;
        const std::vector<std::string>& classic = frames[0][frame + 1];
        ASSERT_EQ(classic.size(), 25u);
        ASSERT_EQ(guided.size(), 25u);
        for (int row = 0; row < 23; ++row) ASSERT_EQ(guided[row], classic[row]) << "row " << row;
        said += trimmed(guided[24]) + "\n";
    }
    for (const char* message :
         {"There is nothing here to pick up.", "Kobold #1 is selected.", "The selected kobold holds nothing to drop.",
          "Waiting for an adventurer - Escape stops."})
        EXPECT_NE(said.find(message), std::string::npos) << message << " in\n" << said;
}

// More than a row of messages: the first ones whole, the weightiest first
// (the hunts before the kobold's own step), then how many more and the
// history's key as bound.
TEST(GuidedMessages, ATurnTooLongForTheRowIsMarked) {
    Staged stage;
    World& world = stage.world;
    // Three kobolds, each seen by an adventurer of a long name next to it.
    const int32_t kobolds[] = {stage.kobold, world.kobolds[1]->id, world.kobolds[2]->id};
    const int places[3][2] = {{10, 10}, {10, 19}, {50, 2}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) stage.put(UnitKind::Kobold, kobolds[i], places[i][0], places[i][1]);
        const int32_t hunter = world.new_adventurer().id;
        world.find_adventurer(hunter)->name = "Bartholomew Fitz the " + std::to_string(i + 1);
        stage.put(UnitKind::Adventurer, hunter, places[i][0] + 3, places[i][1]);
    }
    world.map.add_pit(10, 10);
    world.map.set_cell(10, 10, bm::CellKind::OpenPit);
    stage.live.key("C");
    const std::string row = stage.live.row(24);
    const std::vector<std::string> line = guided_of(stage.live)->log.line();
    ASSERT_GE(line.size(), 4u);
    EXPECT_NE(line[0].find(" has seen Kobold #"), std::string::npos) << "a threat first";
    EXPECT_NE(std::find(line.begin(), line.end(), "Kobold #1 covers the pit."), line.end());
    EXPECT_EQ(line.back().rfind("Hint: ", 0), 0u) << "a first-time hint last of all";
    EXPECT_EQ(row.substr(0, line[0].size() + 2), line[0] + "  ") << row;
    const std::string marker = "+" + std::to_string(line.size() - 1) + " more: m";  // the key as the game names it
    EXPECT_EQ(row.substr(80 - marker.size()), marker) << row;
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_EQ(row.find(line[i].substr(0, 25)), std::string::npos) << "only whole messages: " << row;
    EXPECT_EQ(trimmed(row.substr(0, 80 - marker.size())), line[0]) << row;
}

// The same event again in one turn or one wait is said once, counted, in
// the line and in the history alike.
TEST(GuidedMessages, RepeatsAreSaidOnceCounted) {
    Staged stage;
    World& world = stage.world;
    for (int i = 0; i < 3; ++i) stage.put(UnitKind::Adventurer, world.new_adventurer().id, 14 + i, 12);
    stage.live.key("5");
    const std::vector<std::string> history = stage.history();
    const std::string hunted = "Three adventurers have seen Kobold #1 and hunt it.";
    EXPECT_EQ(std::count(history.begin(), history.end(), hunted), 1) << (history.empty() ? "" : history.back());
    EXPECT_NE(stage.live.row(24).find(hunted), std::string::npos) << stage.live.row(24);

    // A wait while parties come in out of sight: one message counts them all.
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Adventurer) unit->x = 58, unit->y = 1;
    world.units.erase(std::remove_if(world.units.begin(), world.units.end(),
                                     [](const auto& unit) { return unit->kind == UnitKind::Adventurer; }),
                      world.units.end());
    world.map.update_visibility(world.units);
    stage.live.send("key W\nframes 1\n");
    for (int turn = 0; turn < 3; ++turn) {
        world.arrival_countdown = 0;
        stage.live.send("frames 1\n");
    }
    stage.live.send("frames 1\n");  // the frame that shows the third
    ASSERT_TRUE(world.waiting()) << "the arrivals stayed out of sight";
    const std::string arrived = "Three adventurers come into the cave.";
    EXPECT_NE(stage.live.row(24).find(arrived), std::string::npos) << stage.live.row(24);
    const std::vector<std::string> later = stage.history();
    EXPECT_EQ(std::count(later.begin(), later.end(), arrived), 1);
    EXPECT_EQ(std::count_if(later.begin(), later.end(),
                            [](const std::string& text) { return text.find("into the cave") != std::string::npos; }),
              1);
    stage.live.key("ESCAPE");
}

// A first-time hint: said the first time a kobold picks up a critter, and
// kept in the player's settings so that it is never said again.
TEST(GuidedMessages, AHintComesOncePerPlayer) {
    const std::string hint = "Hint: t throws it at an adventurer in sight, d drops it.";
    auto hints_told = [&](Staged& stage) {
        bm::Critter& bug = stage.world.new_critter();
        stage.put(UnitKind::Critter, bug.id, 10, 10);
        stage.live.key("P");
        const std::vector<std::string> history = stage.history();
        return std::count(history.begin(), history.end(), hint);
    };
    Staged stage;
    EXPECT_EQ(hints_told(stage), 1) << stage.live.guided_history();
    stage.live.key("D");
    EXPECT_EQ(hints_told(stage), 1) << "once";
    const std::string settings = stage.live.sandbox().dir().read("data/init/init.txt");
    EXPECT_NE(settings.find("[HINTS_SHOWN:PICKED_UP]"), std::string::npos) << settings;
}

// A new game opens on its goal and the help keys, once the cave is named.
TEST(GuidedMessages, ANewGameTellsTheGoalAndTheHelpKeys) {
    LivePlayer live(4242, true);
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    // Whole, with room beside it for the marker of the message after it.
    EXPECT_EQ(live.row(24).substr(0, 70), "Keep kobolds alive: trap adventurers in pits and throw bugs at them.  ")
        << live.row(24);
    const std::string history = live.guided_history();
    EXPECT_NE(history.find("F1 or ?: how to play and the keys.\n"), std::string::npos) << history;
}

// W ends when an adventurer comes into view and names it, in the colour of
// danger; asked again with one in view, it says so as the turn passes.
TEST(GuidedMessages, TheWaitEndsNamingWhoCameIntoView) {
    Staged stage;
    World& world = stage.world;
    world.map.entrance_x = {50};
    world.map.entrance_y = {10};
    world.map.set_cell(50, 10, bm::CellKind::Entrance);
    world.arrival_countdown = 3;
    stage.live.send("key W\nframes 8\n");
    ASSERT_FALSE(world.waiting());
    const std::vector<int32_t> seen = world.adventurers_in_view();
    ASSERT_FALSE(seen.empty());
    std::string who = world.find_adventurer(seen.front())->full_name();
    if (seen.size() > 1) who += " and " + std::string(seen.size() == 2 ? "one" : "two") + " more";
    const std::vector<std::string> history = stage.history();
    const std::string ended = who + (seen.size() > 1 ? " come" : " comes") + " into view: the wait is over.";
    EXPECT_NE(std::find(history.begin(), history.end(), ended), history.end()) << stage.live.guided_history();
    const bm::ScreenCell& first = stage.live.game().screen.screen_cells[0 * bm::ScreenBuffer::ROWS + 24];
    EXPECT_EQ(std::make_pair(int(first.fg), int(first.bright)), std::make_pair(4, 1)) << stage.live.row(24);

    stage.live.key("W");
    const std::string already = who + (seen.size() > 1 ? " are" : " is") + " in view already: one turn passes.";
    EXPECT_NE(stage.live.row(24).find(already), std::string::npos) << stage.live.row(24);
}

// The look names what is on a cell, in a box beside it that leaves the
// cell itself in view: through the look cursor (X and the cursor keys) and
// where the pointer rests.
TEST(GuidedMessages, TheLookNamesAKoboldACoveredPitsCritterAndAnAdventurer) {
    Staged stage;
    World& world = stage.world;
    auto cave_text = [&] {
        std::string text;
        for (int r = 0; r < 23; ++r) text += stage.live.row(r) + "\n";
        return text;
    };
    // The kobold covers a pit with a critter on it, then steps off.
    world.map.add_pit(10, 10);
    world.map.set_cell(10, 10, bm::CellKind::OpenPit);
    bm::Critter& weevil = world.new_critter();
    weevil.name = "ember weevil";
    stage.put(UnitKind::Critter, weevil.id, 10, 10);
    stage.live.key("C");
    stage.live.key("6");
    const int32_t odo = world.new_adventurer().id;
    world.find_adventurer(odo)->name = "Odo";
    world.find_adventurer(odo)->learn_pit(3, 3);
    world.find_adventurer(odo)->learn_pit(4, 4);
    const bm::Unit& odo_unit = stage.put(UnitKind::Adventurer, odo, 30, 12);
    stage.live.key("5");  // it sees the kobold and comes a step nearer
    const std::string odo_name = world.find_adventurer(odo)->full_name();

    stage.live.key("X");  // on the selected kobold
    std::string text = cave_text();
    EXPECT_NE(text.find("Kobold #1, Whelp (1 XP), selected"), std::string::npos) << text;
    EXPECT_NE(text.find("Its hands are empty."), std::string::npos) << text;
    EXPECT_NE(text.find("Seen by " + odo_name + "."), std::string::npos) << text;
    EXPECT_EQ(stage.live.row(10).substr(11, 1), "k") << "the cell stays in view";
    stage.live.key("4");  // the cursor moves; the kobold stays
    text = cave_text();
    EXPECT_NE(text.find("A covered pit, 1 critter shut inside (ember weevil)."), std::string::npos) << text;
    EXPECT_NE(stage.live.row(10).find("k"), std::string::npos);
    stage.live.key("ESCAPE");
    EXPECT_EQ(cave_text().find("covered pit"), std::string::npos) << "the look is over";

    const int odo_x = odo_unit.x, odo_y = odo_unit.y;
    const std::string odo_cell = stage.live.row(odo_y).substr(odo_x, 1);
    // The pointer rests on the adventurer.
    stage.live.send("pointer " + std::to_string(odo_x) + " " + std::to_string(odo_y) + "\nframes 40\n");
    text = cave_text();
    EXPECT_NE(text.find(odo_name), std::string::npos) << text;
    EXPECT_NE(text.find("It has seen 2 pits open: those never catch it."), std::string::npos) << text;
    EXPECT_EQ(stage.live.row(odo_y).substr(odo_x, 1), odo_cell) << "the cell stays in view";
    stage.live.send("pointer off\nframes 2\n");
}

// A click on a cell asks, a second walks the selected kobold there a step
// a turn; it stops as an adventurer comes into view, and a key stops it too.
TEST(GuidedMessages, AClickWalksTheKoboldUntilAnAdventurerComesIntoView) {
    Staged stage;
    World& world = stage.world;
    // A block of rock in the room; the adventurer in its shadow, unseen.
    for (int x = 20; x <= 24; ++x)
        for (int y = 8; y <= 12; ++y) world.map.set_cell(x, y, bm::CellKind::Rock);
    const int32_t odo = world.new_adventurer().id;
    world.find_adventurer(odo)->name = "Odo";
    stage.put(UnitKind::Adventurer, odo, 26, 10);
    world.map.update_visibility(world.units);
    ASSERT_TRUE(world.adventurers_in_view().empty());
    const bm::Unit* kobold = nullptr;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold) kobold = unit.get();

    stage.live.send("click 15 10\nframes 1\n");
    EXPECT_NE(stage.live.row(24).find("Click there again to walk Kobold #1 there."), std::string::npos)
        << stage.live.row(24);
    EXPECT_EQ(kobold->x, 10) << "one click only asks";
    // Paced: a step every few frames, counted frame by frame.
    const int pace = bm::GuidedGameScreen::TRAVEL_STEP_FRAMES;
    stage.live.send("click 15 10\n");
    std::vector<int> stepped_on;  // the frames since the click each step came on
    for (int frame = 1; frame <= 3 * pace; ++frame) {
        const int x = kobold->x;
        stage.live.send("frames 1\n");
        if (kobold->x != x) stepped_on.push_back(frame);
    }
    ASSERT_EQ(stepped_on.size(), 3u);
    for (size_t i = 1; i < stepped_on.size(); ++i) EXPECT_EQ(stepped_on[i] - stepped_on[i - 1], pace);
    EXPECT_EQ(std::make_pair(int(kobold->x), int(kobold->y)), std::make_pair(14, 10)) << "straight";
    EXPECT_NE(stage.live.row(24).find("Walking there - Escape stops."), std::string::npos) << stage.live.row(24);
    stage.live.key("8");  // a key ends the walk and does what it does
    EXPECT_EQ(std::make_pair(int(kobold->x), int(kobold->y)), std::make_pair(14, 9));

    stage.live.send("click 28 20\nframes 1\nclick 28 20\nframes " + std::to_string(30 * pace) + "\n");
    ASSERT_FALSE(world.adventurers_in_view().empty()) << "walked round the rock";
    EXPECT_LT(kobold->x, 28) << "stopped short of the goal";
    const int stopped_at = kobold->x;
    stage.live.send("frames " + std::to_string(5 * pace) + "\n");
    EXPECT_EQ(kobold->x, stopped_at) << "and stays stopped";
    const std::vector<std::string> history = stage.history();
    const std::string told = "Kobold #1 stops: " + world.find_adventurer(odo)->full_name() + " comes into view.";
    EXPECT_NE(std::find(history.begin(), history.end(), told), history.end()) << stage.live.guided_history();

    stage.live.send("click 22 10\nframes 2\n");  // rock: no way there, nothing moves
    EXPECT_EQ(kobold->x, stopped_at);
    EXPECT_NE(stage.live.row(24).find(bm::NO_WAY_THERE), std::string::npos) << stage.live.row(24);
}

// A walk by click, recorded, replays to the very screen it ended on: its
// steps are moves the recording and the rules see as moves.
TEST(GuidedMessages, ARecordedWalkReplaysToTheSameScreen) {
    GameSandbox game;
    game.set_guided_interface(true);
    const std::string start = "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n";
    auto first = game.run(start + "dump\n", "--seed 5");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::string> before = frames_of(first.out).rbegin()->second;
    ASSERT_EQ(before.size(), 25u);
    // A seen floor cell far from every kobold (the dump's rows are UTF-8:
    // column by column through the code points).
    auto cells = [](const std::string& row) {
        std::vector<std::string> glyphs;
        for (size_t i = 0; i < row.size();) {
            size_t n = 1;
            while (i + n < row.size() && (static_cast<unsigned char>(row[i + n]) & 0xC0) == 0x80) ++n;
            glyphs.push_back(row.substr(i, n));
            i += n;
        }
        return glyphs;
    };
    std::vector<std::vector<std::string>> cave;
    for (int r = 0; r < 23; ++r) cave.push_back(cells(before[r]));
    int goal_x = -1, goal_y = -1, best = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < static_cast<int>(cave[y].size()); ++x) {
            if (cave[y][x] != ".") continue;
            int nearest = 1000;
            for (int ky = 0; ky < 23; ++ky)
                for (int kx = 0; kx < static_cast<int>(cave[ky].size()); ++kx)
                    if (cave[ky][kx] == "k") nearest = std::min(nearest, std::max(std::abs(kx - x), std::abs(ky - y)));
            if (nearest < 30 && nearest > best) best = nearest, goal_x = x, goal_y = y;
        }
    ASSERT_GE(best, 4) << "no seen floor away from the kobolds";

    const std::string click = "click " + std::to_string(goal_x) + " " + std::to_string(goal_y) + "\n";
    const std::string walk = start + click + "frames 1\n" + click + "frames " +
                             std::to_string(40 * bm::GuidedGameScreen::TRAVEL_STEP_FRAMES) + "\ndump\n";
    auto recorded = game.run(walk, "--seed 5 --record game.bmrec");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::vector<std::string> after = frames_of(recorded.out).rbegin()->second;
    int moved = 0;
    for (int r = 0; r < 23; ++r) moved += before[r] != after[r];
    EXPECT_GT(moved, 0) << "the kobold walked";
    const std::string command = test_support::game_command("--headless --replay game.bmrec --out final.txt 2>err.txt");
    ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(command)), 0) << game.dir().read("err.txt");
    EXPECT_EQ(game.dir().read("err.txt"), "");
    const std::vector<std::string> replayed = frames_of(game.dir().read("final.txt")).rbegin()->second;
    EXPECT_EQ(replayed, after);
}

// W: the bottom row says the game waits and which key stops it, as bound;
// the key stops it and the notice goes.
TEST(GuidedMessages, TheWaitSaysHowToStopIt) {
    GameSandbox game;
    game.set_guided_interface(true);
    const std::string bindings = game.dir().read("data/init/interface.txt");
    game.dir().write("data/init/interface.txt", bindings + "\n[LEAVESCREEN:Q]\n");
    auto run = game.run(
        "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 12\n"
        "key W\nframes 3\ndump\nkey Q\nframes 3\ndump\n",
        "--seed 5");
    ASSERT_EQ(run.status, 0) << run.err;
    auto frames = frames_of(run.out);
    ASSERT_EQ(frames.size(), 2u);
    const auto waiting = frames.begin()->second, stopped = frames.rbegin()->second;
    EXPECT_EQ(trimmed(waiting[24]), "Waiting for an adventurer - q stops.");
    EXPECT_EQ(stopped[24].find("Waiting"), std::string::npos) << stopped[24];
    EXPECT_NE(trimmed(waiting[23]).find("Selected: Kobold #"), std::string::npos) << waiting[23];
}

// Aiming a throw: the status row names the target, the message row the
// keys; looking at the critter: the key back. Then the status again, folded.
TEST(GuidedMessages, AimingAndLookingShareTheRowsWithTheirKeys) {
    Staged stage;
    World& world = stage.world;
    bm::Critter& bug = world.new_critter();
    bug.name = "ember weevil";
    world.kobolds[0]->carried = bug.id;
    const int32_t target = world.new_adventurer().id;
    stage.put(UnitKind::Adventurer, target, 16, 10);
    for (int i = 0; i < 2; ++i) stage.put(UnitKind::Critter, world.new_critter().id, 10, 10);
    stage.live.key("5");
    // The turn takes its room at the right; the ground count is shortened for it.
    EXPECT_EQ(trimmed(stage.live.row(23)).substr(0, 47), "Whelp, 1 XP  Carrying ember weevil  2 On Ground");
    EXPECT_NE(stage.live.row(23).find("T1  Selected: Kobold #1"), std::string::npos) << stage.live.row(23);
    stage.live.key("T");
    EXPECT_EQ(trimmed(stage.live.row(23)).substr(0, 11 + world.find_adventurer(target)->full_name().size()),
              "Hurling at " + world.find_adventurer(target)->full_name());
    EXPECT_EQ(trimmed(stage.live.row(24)), "Tab, Shift + Tab or a click: target  Enter: throw  Escape: don't throw");
    stage.live.key("ESCAPE");
    stage.live.key("L");
    EXPECT_EQ(trimmed(stage.live.row(24)), "Escape: back to the cave");
    stage.live.key("ESCAPE");
    EXPECT_EQ(trimmed(stage.live.row(24)), "");
}

}  // namespace
