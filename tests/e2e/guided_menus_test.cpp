// The guided menus through the running program: a key binding changed on
// the screen is kept in the player's file, comments and all, and read back
// at the next start; Enter acts on the lit entry, never on the one under a
// pointer that rests where a menu opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "support/run_game.h"
#include "support/sample_roll.h"

namespace {

namespace fs = std::filesystem;
using test_support::dump_rows;
using test_support::GameSandbox;

std::string row_of(const std::string& out, const std::string& header, int row) {
    auto rows = dump_rows(out, header);
    return rows.size() == 25 ? rows[row] : std::string("(no dump)");
}
std::string line(const std::string& out, int frame, int row) {
    return row_of(out, "=== frame " + std::to_string(frame) + " ===", row);
}
std::string attr(const std::string& out, int frame, int row, int column) {
    const std::string cells = row_of(out, "=== attrs " + std::to_string(frame) + " ===", row);
    return cells.size() == 160 ? cells.substr(static_cast<size_t>(column) * 2, 2) : cells;
}
std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

const std::string MARKER = "\u25ba";  // glyph 16 as a dump writes it

TEST(GuidedKeyBindings, AChangeIsSavedAtOnceKeepingTheFileAndReadBackNextStart) {
    GameSandbox game;
    game.set_guided_interface(true);
    const std::string shipped = game.dir().read("data/init/interface.txt");
    ASSERT_NE(shipped.find("[HELP:F1]"), std::string::npos);
    game.dir().write("data/init/interface.txt", shipped + "My own note.\n[MYSTERY_TOKEN:Q]\n");
    // Options, Key Bindings; Help is lit first: Enter, then F2.
    auto run = game.run(
        "frames 1\nkey F10\nframes 2\nkey 2\nframes 1\nkey ENTER\nframes 2\ndump\n"    // 6
        "key ENTER\nframes 2\ndump\ndump-attrs\nkey F2\nframes 2\ndump\ndump-attrs\n"  // 8, 10
        "key ESCAPE\nframes 2\nkey ESCAPE\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 6, 3).substr(0, 8), " " + MARKER + "Help");
    EXPECT_EQ(trimmed(line(run.out, 6, 24)), "");  // nothing said before a change
    EXPECT_EQ(trimmed(line(run.out, 8, 24)), "Press the new key for \"Help\".");
    EXPECT_EQ(attr(run.out, 8, 3, 2), "03");
    EXPECT_EQ(line(run.out, 10, 3).substr(42, 2), "F2");
    const std::string said = trimmed(line(run.out, 10, 24));
    EXPECT_EQ(said.rfind("Saved to ", 0), 0u) << said;
    EXPECT_EQ(fs::path(said.substr(said.size() - 23)), fs::path("data/init/interface.txt")) << said;
    EXPECT_EQ(attr(run.out, 10, 24, 9), "a0");  // told in green

    // The entry changed in its place; every other byte of the file stayed.
    const std::string file = game.dir().read("data/init/interface.txt");
    std::string expected = test_support::native_lines(shipped + "My own note.\n[MYSTERY_TOKEN:Q]\n");
    const std::string help = test_support::native_lines("[HELP:F1]");
    expected.replace(expected.find(help), help.size(), "[HELP:F2]");
    EXPECT_EQ(file.substr(0, expected.size()), expected);
    // After it only the commands the file did not know yet.
    for (size_t at = expected.size(); at < file.size(); at = file.find('\n', at) + 1) {
        const std::string entry = file.substr(at, file.find(':', at) + 1 - at);
        EXPECT_EQ(shipped.find(entry), std::string::npos) << entry;
    }

    auto again = game.run("frames 1\nkey F10\nframes 2\nkey 2\nframes 1\nkey ENTER\nframes 2\ndump\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(line(again.out, 6, 3).substr(42, 2), "F2");
}

// A file the screen cannot merge into is left as it is, and the screen and
// a message box say so.
TEST(GuidedKeyBindings, AFailedSaveIsToldAndTheFileKept) {
    GameSandbox game;
    game.set_guided_interface(true);
    // Its bindings work, but behind them lies more than any bindings file holds.
    const std::string huge = game.dir().read("data/init/interface.txt") + std::string(size_t{2} << 20, '#');
    game.dir().write("data/init/interface.txt", huge);
    auto run = game.run(
        "frames 1\nkey F10\nframes 2\nkey 2\nframes 1\nkey ENTER\nframes 2\n"
        "key ENTER\nframes 2\nkey F2\nframes 2\ndump\ndump-attrs\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Told on the screen's last two rows, the reason and the file named.
    const std::string said = trimmed(line(run.out, 10, 23)) + " " + trimmed(line(run.out, 10, 24));
    EXPECT_EQ(said.rfind("Not saved (larger than 1048576 bytes); the last file is unchanged: ", 0), 0u) << said;
    EXPECT_EQ(fs::path(said.substr(said.size() - 23)), fs::path("data/init/interface.txt")) << said;
    EXPECT_EQ(attr(run.out, 10, 23, 0), "c0");  // in red
    EXPECT_NE(run.err.find("Not saved: The key bindings were not saved to "), std::string::npos) << run.err;
    EXPECT_TRUE(game.dir().read("data/init/interface.txt") == huge);
}

// The pointer rests where each menu opens, over another entry: Enter still
// takes the entry the keys lit.
TEST(GuidedMenus, EnterActsOnTheLitEntryWhateverThePointerRestsOn) {
    GameSandbox game;
    game.set_guided_interface(true);
    ASSERT_TRUE(test_support::write_sample_roll(game, {"Brom", "Ilse"}, true));
    // Options open under a pointer on "Key Bindings": Enter returns.
    auto options =
        game.run("frames 1\npointer 31 3\nframes 1\nkey F10\nframes 2\ndump-attrs\nkey ENTER\nframes 3\ndump\n");
    ASSERT_EQ(options.status, 0) << options.err;
    EXPECT_EQ(attr(options.out, 4, 2, 30), "07");
    EXPECT_EQ(attr(options.out, 4, 3, 30), "70");
    EXPECT_EQ(line(options.out, 7, 18).substr(40, 4), "Play");  // after the title's marker

    // The roll opens under a pointer on its second entry.
    auto roll = game.run(
        "frames 1\npointer 5 4\nframes 1\nkey 2\nframes 2\nkey ENTER\nframes 2\ndump\ndump-attrs\n"  // 6
        "key ENTER\nframes 2\ndump\nkey ESCAPE\nframes 2\n"                                          // 8
        "key 2\nframes 2\ndump-attrs\nkey ENTER\nframes 2\ndump\nkey ESCAPE\nframes 2\n"             // 12, 14
        "click 5 2\nframes 2\ndump\n");                                                              // 19
    ASSERT_EQ(roll.status, 0) << roll.err;
    // Brom's 30 XP rank him first; the marker takes column 0.
    EXPECT_EQ(line(roll.out, 6, 2).rfind(MARKER + "Brom still adventuring", 0), 0u) << line(roll.out, 6, 2);
    EXPECT_EQ(line(roll.out, 6, 4).rfind(" Ilse still adventuring", 0), 0u) << line(roll.out, 6, 4);
    EXPECT_EQ(attr(roll.out, 6, 2, 1), "07");
    EXPECT_EQ(attr(roll.out, 6, 4, 1), "70");
    EXPECT_EQ(line(roll.out, 8, 0).rfind("High Scores: Brom,", 0), 0u) << line(roll.out, 8, 0);
    EXPECT_EQ(attr(roll.out, 12, 4, 1), "07");  // the key moved it; the pointer still rests
    EXPECT_EQ(line(roll.out, 14, 0).rfind("High Scores: Ilse,", 0), 0u) << line(roll.out, 14, 0);
    // A click takes the entry under the pointer, lit or not.
    EXPECT_EQ(line(roll.out, 19, 0).rfind("High Scores: Brom,", 0), 0u) << line(roll.out, 19, 0);
}

}  // namespace

namespace {

// The guided title offers How to Play on its key and by a click: the goal
// and the cave's glyphs in their own colours, then the rules in full, then
// back on the title.
TEST(GuidedTitle, HowToPlayShowsTheGlyphsThenTheRules) {
    GameSandbox game;
    game.set_guided_interface(true);
    auto run = game.run(
        "frames 1\ndump\nkey F1\nframes 3\ndump\ndump-attrs\nkey ENTER\nframes 3\ndump\n"  // 1, 4, 7
        "key ESCAPE\nframes 3\ndump\nclick 40 19\nframes 3\ndump\n");                      // 10, 14
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(trimmed(line(run.out, 1, 19)).substr(32), "How to Play: F1");
    EXPECT_NE(line(run.out, 4, 0).find("How to Play"), std::string::npos);
    EXPECT_EQ(line(run.out, 4, 2).substr(3, 1), "k");
    EXPECT_EQ(attr(run.out, 4, 2, 3), "60");  // a kobold's brown
    EXPECT_NE(line(run.out, 4, 2).find("Keep them alive"), std::string::npos) << line(run.out, 4, 2);
    EXPECT_NE(run.out.find("Covered pits"), std::string::npos) << "the rules page";
    EXPECT_EQ(trimmed(line(run.out, 10, 19)).substr(32), "How to Play: F1") << "back on the title";
    EXPECT_NE(line(run.out, 14, 0).find("How to Play"), std::string::npos) << "a click opens it too";
}

}  // namespace
