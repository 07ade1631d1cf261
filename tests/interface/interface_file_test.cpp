/*
 * Tests reading, exporting, merging and saving the key-binding file against an Interface built on
 * a fake platform, an input record and a recording display. The fixture writes text into a
 * temporary folder and reads it with read_interface_file, whose complaints land in errorlog.txt
 * there. Export tests turn bindings into text and read it into a second Interface to compare.
 * Merge tests check that only the keys of known commands change in an existing file. Save tests
 * point the game folders into the temporary folder and check where the player's copy goes and when
 * a save is refused.
 */
#include "interface/interface_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "interface/commands.h"
#include "interface/interface.h"
#include "support/fake_platform.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"
#include "system/paths.h"

namespace bm {
namespace {

// The members are declared so that the folder, platform, input and display are all built before
// the Interface that is given them in the constructor.
class InterfaceFileTest : public ::testing::Test {
protected:
    InterfaceFileTest() : interface(input, platform, display) {}

    void read(const std::string& text) {
        dir.write("interface.txt", text);
        read_interface_file(interface, "interface.txt");
    }
    std::string error_log() const { return dir.read("errorlog.txt"); }

    test_support::TempDir dir;
    test_support::FakePlatform platform;
    InputRecord input;
    test_support::RecordingDisplay display;
    Interface interface;
};

TEST_F(InterfaceFileTest, EntriesBindCommandsAndOverrideNames) {
    // The file mixes CRLF and LF lines, two entries on one line, a lowercase token, unknown
    // tokens, an entry with no key, and two DISPLAY_STRING entries for SHIFT+9. The last of those
    // lacks its closing bracket, yet its text is still the one that ends up set.
    read(
        "comment [SELECT:ENTER] between [LEAVESCREEN:SHIFT+ESCAPE] after\r\n"
        "[WAIT:5][DISPLAY_STRING:8:Up Arrow]\n"
        "[select:ENTER]\n"
        "[NO_SUCH_COMMAND:A] [OTHER:B]\n"
        "[CURSOR_UP:UP]\n"
        "[WAIT_FOR_ADVENTURER]\n"
        "[DISPLAY_STRING:SHIFT+9:]\n"
        "[DISPLAY_STRING:SHIFT+9:Shifted nine\n");
    // ENTER reads as key code 13 and ESCAPE as 27, and a SHIFT+ prefix sets shift to 1.
    EXPECT_EQ(interface.bindings[SELECT].key, 13);
    EXPECT_EQ(interface.bindings[SELECT].shift, 0);
    EXPECT_EQ(interface.bindings[LEAVESCREEN].key, 27);
    EXPECT_EQ(interface.bindings[LEAVESCREEN].shift, 1);
    EXPECT_EQ(interface.bindings[WAIT].key, '5');
    EXPECT_EQ(interface.bindings[CURSOR_UP].key, 38);  // read as written; folding makes it dead
    // The entry without a key ends on SHIFT+F10, the same value every binding holds when no file
    // has bound it.
    EXPECT_EQ(interface.bindings[WAIT_FOR_ADVENTURER].key, core::VKEY_F10);
    EXPECT_EQ(interface.bindings[WAIT_FOR_ADVENTURER].shift, 1);
    // The override text is indexed first by key code and then by shift: [0] plain, [1] shifted.
    EXPECT_EQ(interface.key_display_overrides.text['8'][0], "Up Arrow");
    EXPECT_EQ(interface.key_display_overrides.text['9'][1], "Shifted nine");
    // Only unknown tokens are logged, once each and in file order; the lowercase select counts as
    // unknown because tokens are matched by case.
    EXPECT_EQ(error_log(), test_support::native_lines("Unknown Interface Token: select\n"
                                                      "Unknown Interface Token: NO_SUCH_COMMAND\n"
                                                      "Unknown Interface Token: OTHER\n"));
}

TEST_F(InterfaceFileTest, MissingFileChangesNothing) {
    read_interface_file(interface, "no-such-file.txt");
    // With no file, every binding keeps the unbound value SHIFT+F10.
    for (const KeyBinding& binding : interface.bindings) {
        EXPECT_EQ(binding.key, core::VKEY_F10);
        EXPECT_EQ(binding.shift, 1);
    }
}

// The guided interface's commands came after the classic ones: a file
// written before them still loads, and they take their default keys unless
// the file binds them or a game-screen command already has that key.
TEST_F(InterfaceFileTest, GuidedCommandsTakeDefaultsAnOlderFileLeftFree) {
    struct Case {
        const char* file;
        int16_t command;
        uint8_t key, shift;
    };
    // The defaults are HELP on F1, HELP_ALTERNATE on SHIFT plus the slash key, and MESSAGE_HISTORY
    // on M. A default falls back to SHIFT+F10 when a game-screen command such as WAIT or CURSOR_UP
    // already holds its key, but a typing command such as STRING_M does not block it. A command
    // the file binds keeps that key, and it may take a key another command's default would have
    // used, as MESSAGE_HISTORY does with F1 once HELP sits on H.
    const Case cases[] = {
        {"[SELECT:ENTER]", HELP, core::VKEY_F1, 0},
        {"[SELECT:ENTER]", HELP_ALTERNATE, core::VKEY_SLASH, 1},
        {"[SELECT:ENTER]", MESSAGE_HISTORY, 'M', 0},
        {"[STRING_M:M]", MESSAGE_HISTORY, 'M', 0},         // typing keys do not count
        {"[WAIT:M]", MESSAGE_HISTORY, core::VKEY_F10, 1},  // taken on the game screen
        {"[CURSOR_UP:F1]", HELP, core::VKEY_F10, 1},
        {"[HELP:H]", HELP, 'H', 0},  // the file's own word
        {"[HELP:H][MESSAGE_HISTORY:F1]", MESSAGE_HISTORY, core::VKEY_F1, 0},
    };
    // Each case reads its file into a fresh Interface, so no earlier case's bindings carry over.
    for (const Case& c : cases) {
        test_support::FakePlatform fresh_platform;
        InputRecord fresh_input;
        test_support::RecordingDisplay fresh_display;
        Interface fresh(fresh_input, fresh_platform, fresh_display);
        dir.write("interface.txt", c.file);
        read_interface_file(fresh, "interface.txt");
        EXPECT_EQ(fresh.bindings[c.command].key, c.key) << c.file << " " << command_token(c.command);
        EXPECT_EQ(fresh.bindings[c.command].shift, c.shift) << c.file << " " << command_token(c.command);
    }
}

// With the guided interface off, an export is the classic file: the new
// commands appear only when the player bound them somewhere of their own.
TEST_F(InterfaceFileTest, ClassicExportLeavesOutGuidedCommandsOnTheirDefaults) {
    read("[SELECT:ENTER]");
    EXPECT_EQ(interface_file_text(interface).find("HELP"), std::string::npos);
    EXPECT_EQ(interface_file_text(interface).find("MESSAGE_HISTORY"), std::string::npos);
    // Moving MESSAGE_HISTORY off its default makes it appear in the export, on a line of its own.
    interface.bindings[MESSAGE_HISTORY] = {'H', 0, 0, 0};
    EXPECT_NE(interface_file_text(interface).find("\n[MESSAGE_HISTORY:H]\n"), std::string::npos);
    // With guided on, the guided commands are written in table order even on their defaults, and
    // HELP_ALTERNATE's SHIFT plus slash is written as SHIFT+KEYBF.
    interface.guided = true;
    const std::string guided = interface_file_text(interface);
    EXPECT_NE(guided.find("\n[HELP:F1]\n[HELP_ALTERNATE:SHIFT+KEYBF]\n[MESSAGE_HISTORY:H]\n"), std::string::npos)
        << guided;
}

TEST_F(InterfaceFileTest, HostileFilesEndWithoutHarm) {
    // The inputs are a one-megabyte line ending in a real entry, 4096 bytes cycling through every
    // byte value (37 shares no factor with 256), 200000 open brackets, and entries cut off before
    // their end.
    std::string huge_line(1 << 20, 'x');
    huge_line += "[SELECT:ENTER]";
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
    std::string brackets(200000, '[');
    for (const std::string& text : {huge_line, binary, brackets, std::string("[DISPLAY_STRING"), std::string("[")}) {
        read(text);
    }
    // Reading does not reset the bindings first: none of the later files binds SELECT, so it keeps
    // ENTER from the entry at the end of the huge line.
    EXPECT_EQ(interface.bindings[SELECT].key, 13);
}

TEST_F(InterfaceFileTest, ExportReadsBackToTheSameBindings) {
    std::vector<uint8_t> supported;
    for (int code = 0; code < 256; ++code)
        if (is_supported_key(code)) supported.push_back(static_cast<uint8_t>(code));
    // Stepping by 7 through the supported keys spreads the commands over many key codes, and the
    // shift alternates from one command to the next.
    for (int16_t k = 0; k < command_count(); ++k) {
        interface.bindings[k].key = supported[(k * 7) % supported.size()];
        interface.bindings[k].shift = k % 2;
    }
    interface.bindings[OPTIONS] = {17, 0, 0, 0};  // unsupported: written as NOT_SUPPORTED
    interface.bindings[WAIT].key = core::VKEY_F10;
    interface.bindings[WAIT].shift = 1;
    interface.key_display_overrides.text[13][1] = "Big Enter";
    interface.key_display_overrides.text[17][0] = "Control";  // unsupported: not exported
    ASSERT_TRUE(export_interface_file(interface, "out.txt"));
    std::string text = dir.read("out.txt");
    // The export opens with the display overrides, then a blank line, then the commands, with
    // SELECT on the first command line.
    EXPECT_EQ(
        text.rfind(test_support::native_lines("[DISPLAY_STRING:SHIFT+ENTER:Big Enter]\n\n[SELECT:BACKSPACE]\n"), 0), 0u)
        << text;
    EXPECT_NE(text.find(test_support::native_lines("[WAIT:SHIFT+F10]\n")), std::string::npos);
    EXPECT_NE(text.find(test_support::native_lines("[OPTIONS:NOT_SUPPORTED]\n")), std::string::npos);

    test_support::FakePlatform other_platform;
    InputRecord other_input;
    test_support::RecordingDisplay other_display;
    Interface other(other_input, other_platform, other_display);
    read_interface_file(other, "out.txt");
    for (int16_t k = 0; k < command_count(); ++k) {
        if (k == OPTIONS) continue;
        EXPECT_EQ(other.bindings[k].key, interface.bindings[k].key) << k;
        EXPECT_EQ(other.bindings[k].shift, interface.bindings[k].shift) << k;
    }
    // An entry written as NOT_SUPPORTED reads back as key 27 rather than 17, so OPTIONS is left
    // out of the loop and checked here instead.
    EXPECT_EQ(other.bindings[OPTIONS].key, 27);
    EXPECT_EQ(other.key_display_overrides.text[13][1], "Big Enter");
    // The override on the unsupported key 17 was never exported, so the reader has nothing to set
    // for it.
    EXPECT_TRUE(other.key_display_overrides.text[17][0].empty());
}

#ifndef _WIN32
// Not on Windows: a folder's read-only mark there does not stop new files.
TEST_F(InterfaceFileTest, FailedExportLeavesTheOldFile) {
    dir.write("locked/interface.txt", "old");
    // With only owner read and execute, the folder can be listed and entered, but no new file can
    // be created in it.
    std::filesystem::permissions(dir.path() / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool wrote = export_interface_file(interface, "locked/interface.txt");
    // The permissions are restored before any check, so the folder and its file can still be
    // removed even when the test is skipped or fails.
    std::filesystem::permissions(dir.path() / "locked", std::filesystem::perms::owner_all);
    if (getuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    EXPECT_FALSE(wrote);
    EXPECT_EQ(dir.read("locked/interface.txt"), "old");
}
#endif

// A file in place of the settings folder: the export fails, says why, and
// the error log keeps it.
TEST_F(InterfaceFileTest, AFailedExportIsToldAndLogged) {
    // A plain file named settings stands where the export needs a folder.
    dir.write("settings", "a file");
    std::string problem;
    EXPECT_FALSE(export_interface_file(interface, "settings/interface.txt", &problem));
    // The message quotes the path as it was given and wraps the system's reason in parentheses;
    // the log keeps the same text after Not saved:.
    EXPECT_EQ(problem.rfind("The key bindings were not exported to settings/interface.txt (", 0), 0u) << problem;
    EXPECT_NE(problem.find("). The last file is unchanged."), std::string::npos) << problem;
    EXPECT_NE(error_log().find("Not saved: " + problem), std::string::npos) << error_log();
}

TEST_F(InterfaceFileTest, ShippedFileBindsEveryCommandToAFiringKey) {
    read_interface_file(interface, std::string(BURROWMIRE_SOURCE_DIR) + "/data/init/interface.txt");
    EXPECT_TRUE(error_log().empty()) << error_log();
    for (int16_t k = 0; k < command_count(); ++k) {
        const KeyBinding& binding = interface.bindings[k];
        EXPECT_TRUE(is_supported_key(binding.key)) << command_token(k);
        // A key that fold_key changes into another key never reaches a binding, as with CURSOR_UP
        // on UP (38) earlier.
        EXPECT_EQ(fold_key(binding.key), binding.key) << command_token(k) << " would never fire";
        // SHIFT+F10 is the value a command keeps when the file does not bind it.
        EXPECT_FALSE(binding.key == core::VKEY_F10 && binding.shift == 1) << command_token(k) << " left unbound";
        // The table's defaults are the shipped keys: a reset gives these back.
        const KeyChoice shipped = command_row(k).classic_key;
        EXPECT_TRUE(binding.key == shipped.key && binding.shift == shipped.shift) << command_token(k);
    }
    EXPECT_EQ(interface.bindings[TOGGLE_FULLSCREEN].key, 122);  // the start-up question promises F11
    // Game commands must not collide with each other on the game screen.
    for (int16_t a = SELECT_KOBOLD_UP; a <= WAIT_FOR_ADVENTURER; ++a)
        for (int16_t b = a + 1; b <= WAIT_FOR_ADVENTURER; ++b)
            EXPECT_FALSE(interface.bindings[a].key == interface.bindings[b].key &&
                         interface.bindings[a].shift == interface.bindings[b].shift)
                << command_token(a) << " and " << command_token(b);
}

// The guided screen's writer changes only the keys of the commands' entries:
// every comment, override, unknown entry and odd line stays to the byte.
TEST_F(InterfaceFileTest, MergeSetsOnlyTheCommandsKeys) {
    interface.guided = true;
    read_interface_file(interface, std::string(BURROWMIRE_SOURCE_DIR) + "/data/init/interface.txt");
    // WAIT moves to 7 and SELECT to F2 with shift (F1 plus one code, the fourth field being the
    // shift); every case checks these two changes.
    interface.bindings[WAIT] = {'7', 0, 0, 0};
    interface.bindings[SELECT] = {core::VKEY_F1 + 1, 0, 0, 1};
    struct Case {
        const char* name;
        std::string existing, merged;
    };
    // In the bracketless case, the key is replaced up to the end of the line, so the note and the
    // carriage return are dropped. In the last-line case, the file's own carriage return is kept
    // and a line end is added before the new entries.
    const Case cases[] = {
        {"comments and the entry in its place", "My keys.\n[WAIT:5] do nothing\nbye",
         "My keys.\n[WAIT:7] do nothing\nbye"},
        {"every copy of a command", "[WAIT:5][WAIT:SHIFT+5]", "[WAIT:7][WAIT:7]"},
        {"fields after the key", "[WAIT:5:more]", "[WAIT:7:more]"},
        {"overrides and unknown entries", "[DISPLAY_STRING:5:Five][MYSTERY:Q][wait:5]\n[[]\n",
         "[DISPLAY_STRING:5:Five][MYSTERY:Q][wait:5]\n[[]\n"},
        {"an entry the reader takes without its bracket", "[WAIT:5 note\r\nnext", "[WAIT:7\nnext"},
        {"an entry without its colon stays, the command is added", "[WAIT] [SELECT:ENTER]", "[WAIT] [SELECT:ENTER]"},
        {"a last line ending in a return keeps it", "[STRING_X:X]\n[STRING_X\r", "[STRING_X:X]\n[STRING_X\r\r\n"},
        {"Shift in a key", "[SELECT:ENTER]", "[SELECT:SHIFT+F2]"},
    };
    // Read back, a merged file binds every command as the screen showed it.
    auto reads_back = [&](const std::string& text) {
        dir.write("merged.txt", text);
        InputRecord other_input;
        Interface other(other_input, platform, display);
        read_interface_file(other, "merged.txt");
        // Returns the token of the first command whose read-back key or shift differs from the
        // interface's, or an empty string when every command matches.
        for (int16_t k = 0; k < command_count(); ++k)
            if (other.bindings[k].key != interface.bindings[k].key ||
                other.bindings[k].shift != interface.bindings[k].shift)
                return command_token(k);
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string merged = merged_interface_file_text(c.existing, interface);
        // What the file did not bind is added after it, one entry a line.
        const size_t added = merged.find("[LEAVESCREEN:");
        ASSERT_NE(added, std::string::npos) << merged;
        // Cuts the merged text at the start of the line that holds the first added entry,
        // LEAVESCREEN, which no case binds, and compares the opening of what remains with the
        // expected text.
        EXPECT_EQ(merged.substr(0, merged.rfind('\n', added) + 1).substr(0, c.merged.size()), c.merged);
        EXPECT_EQ(reads_back(merged), "") << merged;
    }
    // With nothing to merge into, the result is exactly the plain export.
    EXPECT_EQ(merged_interface_file_text("", interface), interface_file_text(interface));
    const std::string shipped = dir.read(std::string(BURROWMIRE_SOURCE_DIR) + "/data/init/interface.txt");
    const std::string merged = merged_interface_file_text(shipped, interface);
    EXPECT_EQ(reads_back(merged), "");
    // A command the shipped file does not know yet is added at its end.
    std::string added;
    for (int16_t k = 0; k < command_count(); ++k)
        if (shipped.find("[" + command_token(k) + ":") == std::string::npos)
            added += "[" + command_token(k) + ":" + key_token(interface.bindings[k].key, interface.bindings[k].shift) +
                     "]\n";
    // ENTER has five letters and SHIFT+F2 has eight, which gives the 3, while 5 to 7 keeps the
    // same length. The sizes can only match if the shipped file holds one SELECT on ENTER.
    EXPECT_EQ(merged.size(), shipped.size() + 3 + added.size()) << "only 5 became 7 and ENTER SHIFT+F2";
    EXPECT_EQ(merged.substr(0, 200), shipped.substr(0, 200)) << "the comments stay";
}

// The player's own copy in an installed game: its folder is made, the first
// save starts from the shipped file's comments, later ones keep the copy's.
TEST_F(InterfaceFileTest, SaveGoesToThePlayersCopyMadeWhenNeeded) {
    // The shipped file under shipped/init must stay untouched; the player's copy goes under the
    // settings folder.
    dir.write("shipped/init/interface.txt", "Shipped words.\n[WAIT:5]\n");
    platform::GameFolders folders;
    folders.data = "shipped";
    folders.settings = "home/config/burrowmire";
    platform::use_game_folders(folders);
    interface.bindings[WAIT] = {'6', 0, 0, 0};
    // There is no copy in the settings folder yet, so the first save creates
    // home/config/burrowmire and merges into the shipped text, putting Shipped words. at the top
    // of the copy.
    const InterfaceSave first = save_interface_file(interface);
    std::string mine = dir.read("home/config/burrowmire/interface.txt");
    // The prepended line stands for the player's own edit; the second save must merge into this
    // copy and not into the shipped file.
    dir.write("home/config/burrowmire/interface.txt", "My own words.\n" + mine);
    interface.bindings[WAIT] = {'4', 0, 0, 0};
    const bool again = save_interface_file(interface).saved;
    const std::string second = dir.read("home/config/burrowmire/interface.txt");
    // The folders are put back before the assertions, because an ASSERT_TRUE that returns early
    // would leave them pointing into this test's temporary folder for later tests.
    platform::use_game_folders(platform::GameFolders{});
    ASSERT_TRUE(first.saved) << first.problem;
    EXPECT_EQ(first.path, platform::shown_path("home/config/burrowmire/interface.txt"));
    EXPECT_EQ(mine.rfind(test_support::native_lines("Shipped words.\n[WAIT:6]\n"), 0), 0u) << mine;
    EXPECT_TRUE(again);
    EXPECT_EQ(second.rfind(test_support::native_lines("My own words.\nShipped words.\n[WAIT:4]\n"), 0), 0u) << second;
    EXPECT_EQ(dir.read("shipped/init/interface.txt"), "Shipped words.\n[WAIT:5]\n");
}

// What cannot be merged into is not replaced: the player's file stays, and
// the refusal says why and where.
TEST_F(InterfaceFileTest, SaveRefusesWhatItCannotMergeInto) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each case puts something that cannot be merged into at data/init/interface.txt: a folder, a
    // two-megabyte file (2 << 20 bytes), or a file named data where the folder should be.
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(dir.path() / "data/init/interface.txt"); }},
        {"a huge file", [&] { dir.write("data/init/interface.txt", std::string(size_t{2} << 20, '#')); }},
        {"a file for its folder", [&] { dir.write("data", "a file"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case so that the previous case's folder or file is gone.
        std::filesystem::remove_all(dir.path() / "data");
        c.make();
        // The size is taken only for a regular file; zero leaves nothing to compare afterwards.
        const auto before = std::filesystem::is_regular_file(dir.path() / "data/init/interface.txt")
                                ? std::filesystem::file_size(dir.path() / "data/init/interface.txt")
                                : 0;
        const InterfaceSave result = save_interface_file(interface);
        EXPECT_FALSE(result.saved);
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(result.problem, "The key bindings were not saved to " + result.path + " (" + result.reason +
                                      "). The last file is unchanged.");
        EXPECT_NE(error_log().find("Not saved: " + result.problem), std::string::npos);
        if (before) {
            EXPECT_EQ(std::filesystem::file_size(dir.path() / "data/init/interface.txt"), before);
        }
    }
    std::filesystem::remove_all(dir.path() / "data");
}

}  // namespace
}  // namespace bm
