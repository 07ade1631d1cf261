#include <gtest/gtest.h>

#include "support/run_game.h"

namespace {

using test_support::dump_rows;
using test_support::GameSandbox;

// Each key gets three frames: the screen acts on it, a state change takes
// effect, and the next screen draws.
std::string keys(std::initializer_list<const char*> tokens) {
    std::string script;
    for (const char* token : tokens) script += std::string("key ") + token + "\nframes 3\n";
    return script;
}

std::string line(const std::string& out, int frame, int row) {
    auto rows = dump_rows(out, "=== frame " + std::to_string(frame) + " ===");
    return rows.size() == 25 ? rows[row] : std::string();
}

TEST(OptionsScreen, OpensOverTheTitleAndReturns) {
    GameSandbox game;
    auto run = game.run("frames 1\n" + keys({"F10"}) + "dump\n" + keys({"ENTER"}) + "dump\n" + keys({"F10", "F10"}) +
                        "dump\n" + keys({"ESCAPE"}) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 4, 0).substr(34, 11), "  Options  ");
    EXPECT_EQ(line(run.out, 4, 2).substr(30, 14), "Return to Game");
    EXPECT_EQ(line(run.out, 4, 3).substr(30, 12), "Key Bindings");
    EXPECT_EQ(line(run.out, 4, 4).substr(30, 9), "Save/Quit");
    EXPECT_EQ(line(run.out, 7, 18).substr(38, 4), "Play");             // back on the title
    EXPECT_EQ(line(run.out, 13, 2).substr(30, 14), "Return to Game");  // OPTIONS again: no change
    EXPECT_EQ(line(run.out, 16, 18).substr(38, 4), "Play");
}

TEST(OptionsScreen, SaveQuitWithNoGameReturnsToTheTitle) {
    GameSandbox game;
    auto run = game.run(keys({"F10", "2", "2", "ENTER"}) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 12, 18).substr(38, 4), "Play");
    EXPECT_FALSE(std::filesystem::exists(game.dir().path() / "data/save/save.dat"));
}

TEST(KeyBindingScreen, PagesRebindsAndExports) {
    GameSandbox game;
    std::string script = keys({"F10", "2", "ENTER"}) + "dump\n" +  // frame 9: line 0
                         keys({"3"}) + "dump\n" +                  // 12: page down to line 21
                         keys({"8", "9", "9"}) + "dump\n" +        // 21: 20, clamped to 0, wrapped to 82
                         keys({"3"}) + "dump\n" +                  // 24: page down from 82 wraps to 0
                         "key ENTER\nframes 1\nkey F11\nframes 1\ndump-attrs\n" + keys({"SHIFT+5"}) + "dump\n" +
                         keys({"S"});
    auto run = game.run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 9, 0).substr(27, 25), "  Options: Key Bindings  ");
    EXPECT_EQ(line(run.out, 9, 2).substr(2, 6), "Select");
    EXPECT_EQ(line(run.out, 9, 2).substr(40, 5), "Enter");
    EXPECT_EQ(line(run.out, 9, 2).substr(55, 17), "s - Export to txt");
    EXPECT_EQ(line(run.out, 9, 4).substr(55, 21), "Press Enter and a key");
    EXPECT_EQ(line(run.out, 9, 5).substr(55, 24), "to change a key binding.");
    EXPECT_EQ(line(run.out, 12, 2).substr(2, 19), "Move view/cursor up");  // line 21 heads page 2
    EXPECT_EQ(line(run.out, 12, 22).substr(2, 10), "String: m ");          // line 41 ends it
    EXPECT_EQ(line(run.out, 21, 21).substr(2, 17), "String: Backspace");   // line 82, the last page
    EXPECT_EQ(line(run.out, 24, 2).substr(2, 6), "Select");                // wrapped to 0
    // Awaiting a key the selected line turns bright cyan; F11 toggles the
    // display instead of being taken, and Shift+5 then becomes the binding.
    auto attrs = dump_rows(run.out, "=== attrs 26 ===");
    ASSERT_EQ(attrs.size(), 25u);
    EXPECT_EQ(attrs[2].substr(4, 2), "b0");
    EXPECT_EQ(line(run.out, 29, 2).substr(40, 9), "Shift + 5");
    std::string file = game.dir().read("data/init/interface.txt");
    EXPECT_NE(file.find(test_support::native_lines("\n[SELECT:SHIFT+5]\n")), std::string::npos) << file;
    EXPECT_NE(file.find(test_support::native_lines("\n[TOGGLE_FULLSCREEN:F11]\n")), std::string::npos);
}

TEST(KeyBindingScreen, OptionsKeyGoesBackToTheOptionsScreen) {
    GameSandbox game;
    auto run = game.run(keys({"F10", "2", "ENTER", "ENTER", "F10"}) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 15, 0).substr(34, 11), "  Options  ");
    EXPECT_EQ(line(run.out, 15, 3).substr(30, 12), "Key Bindings");
}

}  // namespace
