// The options menu over a game in progress.

#include <gtest/gtest.h>

#include "support/live_player.h"

namespace {

using test_support::LivePlayer;

// Starts a new game from the title: Play is clicked at column 38, row 18, the cave is named and
// confirmed, and six frames pass before TAB, so each test begins inside a running game.
void start_game(LivePlayer& live) {
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    live.key("TAB");
}

// Only rows 0 to 22, so the bottom rows of the 25-row screen are left out of the comparison.
std::vector<std::string> cave_rows(LivePlayer& live) {
    std::vector<std::string> rows;
    for (int r = 0; r < 23; ++r) rows.push_back(live.row(r));
    return rows;
}

TEST(OptionsOverAGame, ReturnToGameLeavesTheGameAsItWas) {
    LivePlayer live(777001);
    start_game(live);
    bm::World& world = live.game().world;
    const auto before = cave_rows(live);
    const int32_t countdown = world.arrival_countdown;
    const int32_t selected = world.selected_kobold;

    live.key("F10", 3);
    EXPECT_EQ(live.row(0).substr(34, 11), "  Options  ");
    // Enter takes the first entry, Return to Game.
    live.key("ENTER", 3);
    EXPECT_EQ(cave_rows(live), before);
    EXPECT_EQ(world.arrival_countdown, countdown);  // no turn passed
    EXPECT_EQ(world.selected_kobold, selected);
}

TEST(OptionsOverAGame, ANewBindingWorksAtOnceInTheGame) {
    LivePlayer live(777002);
    start_game(live);
    bm::World& world = live.game().world;

    // Options, Key Bindings, down to "Wait" (line 10), change it to Shift+5.
    live.key("F10", 3);
    live.key("2", 3);
    live.key("ENTER", 3);
    for (int i = 0; i < 10; ++i) live.key("2", 1);
    live.key("ENTER", 1);
    live.key("SHIFT+5", 2);
    EXPECT_EQ(live.row(12).substr(2, 4), "Wait");
    EXPECT_EQ(live.row(12).substr(40, 9), "Shift + 5");
    // The first Escape leaves the bindings screen, the second leaves Options for the game.
    live.key("ESCAPE", 3);
    live.key("ESCAPE", 3);

    // A waited turn lowers arrival_countdown by one, so it shows whether a key passed a turn.
    const int32_t countdown = world.arrival_countdown;
    live.key("5");
    EXPECT_EQ(world.arrival_countdown, countdown);  // plain 5 no longer waits
    live.key("SHIFT+5");
    EXPECT_EQ(world.arrival_countdown, countdown - 1);
}

TEST(OptionsOverAGame, SaveQuitEndsTheGameAndReturnsToTheTitle) {
    LivePlayer live(777003);
    start_game(live);
    live.key("F10", 3);
    // Two presses of 2 move the selection from Return to Game down to Save/Quit.
    live.key("2", 1);
    live.key("2", 1);
    live.key("ENTER", 3);
    EXPECT_EQ(live.row(18).substr(38, 4), "Play");
    EXPECT_TRUE(live.game().world.kobolds.empty());  // the world was left
}

}  // namespace
