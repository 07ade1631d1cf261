/*
 * Runs scripted title-screen sessions in a sandbox and checks the dumped text, the dumped colours
 * and the exit status. It covers the menu as drawn, the item lit under the pointer, and the three
 * ways of quitting: a click on Quit, a window close and Escape. Each quit must end the program
 * before any later dump in the script runs.
 */
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace {

using test_support::dump_rows;
using test_support::GameSandbox;

// fg then bg palette entry of one cell in a dump-attrs row.
std::string attr(const std::vector<std::string>& rows, int row, int column) {
    // Each cell takes two characters in a dump-attrs row, so column 32 starts at character 64; the
    // first is the foreground entry and the second the background.
    return rows.at(row).substr(column * 2, 2);
}

TEST(TitleScreen, ShowsTheMenuAndLightsTheItemUnderThePointer) {
    GameSandbox game;
    auto run = game.run(
        "frames 1\ndump\ndump-attrs\npointer 0 18\nframes 1\ndump-attrs\npointer 70 20\nframes 1\ndump-attrs\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto text = dump_rows(run.out, "=== frame 1 ===");
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(text[24].substr(0, 12), "Version 1.02");
    EXPECT_EQ(text[18].substr(38, 4), "Play");
    EXPECT_EQ(text[20].substr(32, 16), "View High Scores");
    EXPECT_EQ(text[22].substr(38, 4), "Quit");

    // The attrs dumps are numbered in script order: 1 before any pointer, 2 with the pointer on
    // row 18, 3 with it on row 20.
    auto plain = dump_rows(run.out, "=== attrs 1 ===");
    EXPECT_EQ(attr(plain, 24, 0), "80");  // black made bright: dark grey
    EXPECT_EQ(attr(plain, 18, 38), "70");
    EXPECT_EQ(attr(plain, 20, 32), "70");
    auto play_lit = dump_rows(run.out, "=== attrs 2 ===");
    EXPECT_EQ(attr(play_lit, 18, 38), "f0");  // the row counts, not the column
    EXPECT_EQ(attr(play_lit, 20, 32), "70");
    auto scores_lit = dump_rows(run.out, "=== attrs 3 ===");
    EXPECT_EQ(attr(scores_lit, 18, 38), "70");
    // Column 47 is the last letter of View High Scores (32 plus 15), so the whole label is lit,
    // not only its start.
    EXPECT_EQ(attr(scores_lit, 20, 47), "f0");
}

TEST(TitleScreen, QuitEndsTheProgramAndSkipsTheRestOfTheScript) {
    GameSandbox game;
    for (const char* script : {"frames 1\nclick 38 22\nframes 5\ndump\n", "frames 1\nclose\nframes 5\ndump\n",
                               "key ESCAPE\nframes 5\ndump\n"}) {
        auto run = game.run(script);
        EXPECT_EQ(run.status, 0) << script << run.err;
        // An empty output means the dump after the five frames never ran, because the program had
        // already ended.
        EXPECT_TRUE(run.out.empty()) << script;
    }
}

TEST(TitleScreen, ButtonOutsideTheWindowOrOffTheItemsDoesNothing) {
    GameSandbox game;
    auto run = game.run("pointer off\npress\nframes 2\nclick 10 3\nframes 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Finding this dump's header shows that neither the press off the window nor the click at 10 3
    // ended the game.
    EXPECT_NE(run.out.find("=== frame 5 ==="), std::string::npos);
}

TEST(TitleScreen, HeldButtonChoosesAnItemAsSoonAsThePointerReachesIt) {
    GameSandbox game;
    auto run = game.run("pointer 10 5\npress\nframes 2\npointer 38 22\nframes 1\nframes 3\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Nothing is dumped because the held press chose Quit on row 22 as soon as the pointer got
    // there, with no release in the script.
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
