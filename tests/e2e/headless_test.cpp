/*
 * Runs the game headless from small scripts in a sandbox and checks the command runner itself: the
 * size and alphabet of text and attribute dumps, how a bad script line stops the run with status
 * 2, how frame numbers accumulate across commands, where `--out` sends dumps, and what the
 * start-up log records.
 */
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace {

using test_support::dump_rows;
using test_support::exit_status;
using test_support::game_command;
using test_support::GameSandbox;
using test_support::NULL_DEVICE;
using test_support::run_shell_command;
using test_support::utf8_length;

TEST(Headless, DumpIsTwentyFiveRowsOfEightyCharacters) {
    GameSandbox game;
    auto run = game.run("# three frames\n\nframes 3\ndump\ndump-attrs\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto rows = dump_rows(run.out, "=== frame 3 ===");
    ASSERT_EQ(rows.size(), 25u) << run.out;
    // Counted with utf8_length rather than size, because a cell may hold a glyph of more than one
    // byte.
    for (const auto& row : rows) EXPECT_EQ(utf8_length(row), 80u) << row;
    auto attrs = dump_rows(run.out, "=== attrs 3 ===");
    ASSERT_EQ(attrs.size(), 25u);
    for (const auto& row : attrs) {
        // Two characters per cell: 80 cells give 160, drawn only from lowercase hex digits and
        // '?'.
        EXPECT_EQ(row.size(), 160u);
        EXPECT_EQ(row.find_first_not_of("0123456789abcdef?"), std::string::npos) << row;
    }
}

TEST(Headless, ScriptErrorsExitWithStatusTwoAndNameTheLine) {
    GameSandbox game;
    struct Case {
        std::string script, named;
    };
    // Cells run 0–79 across and 0–24 down, so column 80 or row 25 is out; a negative or huge
    // coordinate gets the same "bad cell" message.
    for (const Case& c :
         {Case{"frames 1\nwiggle 3\ndump\n", "line 2"}, Case{"key PLUS1\n", "line 1"}, Case{"text a,b\n", "line 1"},
          Case{"frames x\n", "line 1"}, Case{"pointer 3\n", "line 1"},
          Case{"frames 1\npointer 80 0\n", "line 2: bad cell"}, Case{"click 0 25\n", "line 1: bad cell"},
          Case{"pointer -1 3\n", "line 1: bad cell"}, Case{"click 1000000000 5\n", "line 1: bad cell"},
          Case{"frames 1\ntext " + std::string(70000, 'a') + "\ndump\n",
               "line 2: line longer than 65536 characters"}}) {
        auto run = game.run(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        // Each case that has a dump puts it after the bad line, so a frame header in the output
        // would mean the runner kept going past the error.
        EXPECT_EQ(run.out.find("=== frame 1"), std::string::npos) << "lines after the error ran";
    }
    // A script file that cannot be opened also exits 2; stderr goes to the null device to keep the
    // test output quiet.
    auto missing =
        run_shell_command(game_command(std::string("--headless --script /nonexistent/s.txt 2>") + NULL_DEVICE));
    EXPECT_EQ(exit_status(missing), 2);
}

TEST(Headless, FramesAreCountedAcrossDumpsAndWindowsLineEndsAreAccepted) {
    GameSandbox game;
    auto run = game.run("frames 2\r\ndump\r\nframes 5\r\ndump\r\nsounds\r\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("=== frame 2 ===\n"), std::string::npos);
    // Frames add up instead of resetting at each dump: 2 then 5 gives frame 7, and the sounds dump
    // carries that same count.
    EXPECT_NE(run.out.find("=== frame 7 ===\n"), std::string::npos);
    EXPECT_NE(run.out.find("=== sounds 7 ===\n"), std::string::npos);
}

TEST(Headless, OutOptionWritesTheDumpsToAFile) {
    GameSandbox game;
    auto run = game.run("frames 1\ndump\n", "--out dumps.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    // rfind at position 0 is a prefix check: the file must start with the frame header.
    EXPECT_EQ(game.dir().read("dumps.txt").rfind("=== frame 1 ===\n", 0), 0u);
}

TEST(Headless, CommandLineIsLoggedAndStartsWindowedWithoutAsking) {
    GameSandbox game;
    auto run = game.run("frames 1\n", "--seed 7");
    ASSERT_EQ(run.status, 0) << run.err;
    // The logged command line includes `--headless --script script.txt`, which the sandbox adds
    // ahead of the test's own `--seed 7`.
    EXPECT_EQ(game.dir().read("gamelog.txt"),
              test_support::native_lines(
                  "*** STARTING NEW GAME ***\nCommand Line: --headless --script script.txt --seed 7\n"));
    EXPECT_EQ(run.err.find("Start FullScreen?"), std::string::npos);
}

}  // namespace
