// The settings screen through the running program: opened from the guided
// title and options menus, changed with keys and mouse, each change kept in
// the player's settings file with its comments, and read back at the next
// start. A replay of a game that changed a setting writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "screens/guided_title_screen.h"
#include "shell/settings.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameSandbox;
using test_support::native_lines;

constexpr int COLOURS_ROW = 20;  // the tenth line, two rows apart from row 2

// Each key gets three frames: the screen acts on it, a state change takes
// effect, and the next screen draws.
std::string keys(std::initializer_list<const char*> tokens) {
    std::string script;
    for (const char* token : tokens) script += std::string("key ") + token + "\nframes 3\n";
    return script;
}

// Every dump of a run, in order, each its 25 rows with trailing spaces cut.
std::vector<std::vector<std::string>> dumps(const std::string& out, const char* kind = "frame") {
    std::vector<std::vector<std::string>> all;
    const std::string header = std::string("=== ") + kind + " ";
    for (size_t at = out.find(header); at != std::string::npos; at = out.find(header, at + 1)) {
        std::vector<std::string> rows = test_support::dump_rows(out, out.substr(at, out.find('\n', at) - at));
        for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
        all.push_back(rows);
    }
    return all;
}

// No game is recorded in the sandbox, so Watch the Last Game is not on the title.
const std::string TO_SETTINGS_FROM_TITLE = "frames 1\n" + keys({"2", "2", "ENTER"});
const std::string TO_SETTINGS_FROM_OPTIONS = keys({"F10", "2", "2", "2", "ENTER"});

class SettingsScreenTest : public testing::Test {
protected:
    SettingsScreenTest() {
        game.set_guided_interface(true);
        shipped = game.dir().read("data/init/init.txt");
    }
    std::string file() const { return game.dir().read("data/init/init.txt"); }
    GameSandbox game;
    std::string shipped;
};

TEST_F(SettingsScreenTest, FromTitleAndOptionsAChangeIsKeptWithTheFilesCommentsAndReadBack) {
    auto run =
        game.run(TO_SETTINGS_FROM_TITLE + "dump\n" + keys({"8", "6", "8", "8", "8", "8", "8", "8", "8", "4"}) +
                 "dump\n" +  // colours, effects
                 keys({"ESCAPE"}) + "dump\n" + TO_SETTINGS_FROM_OPTIONS + "dump\n" + keys({"ESCAPE"}) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto screens = dumps(run.out);
    ASSERT_EQ(screens.size(), 5u) << run.out;
    EXPECT_EQ(screens[0][0], "                                    Settings");
    EXPECT_EQ(screens[0][2], "  \u25ba Sound                         < On >");
    // The guided interface draws with the readable colours when the file names none.
    EXPECT_EQ(screens[0][COLOURS_ROW], "    Colours                       < Readable (the guided default) >");
    // The headless run stands in for a window without a size of its own and without held keys.
    EXPECT_EQ(screens[0][10], "    Window size                   not available here");
    EXPECT_EQ(screens[0][16], "    Key repeat delay              not available here");
    EXPECT_EQ(screens[1][6], "  \u25ba Effects volume                < 90% >");
    EXPECT_EQ(screens[1][COLOURS_ROW], "    Colours                       < Deuteranopia (green-blind) >");
    EXPECT_EQ(screens[2][18].substr(38), "Play");  // Escape: back on the title
    // Opened again, from the options menu, it shows what was chosen.
    EXPECT_EQ(screens[3][6], "    Effects volume                < 90% >");
    EXPECT_EQ(screens[3][COLOURS_ROW], "    Colours                       < Deuteranopia (green-blind) >");
    EXPECT_EQ(screens[4][0].substr(34), "  Options");

    // Every line of the file as it was, the two new settings at its end.
    EXPECT_EQ(file(), native_lines(shipped + "[PALETTE:DEUTERANOPIA]\n[EFFECTS_VOLUME:90]\n"));
    bm::InitSettings settings;
    bm::DisplaySettings display;
    bm::read_init_file((game.dir().path() / "data/init/init.txt").string(), settings, display);
    EXPECT_EQ(settings.palette, bm::PaletteChoice::Deuteranopia);
    EXPECT_EQ(settings.effects_volume, 90);
    EXPECT_EQ(settings.music_volume, 100);
}

TEST_F(SettingsScreenTest, ASettingChangedTwiceAndFullScreenReplaceTheirLinesInPlace) {
    auto run = game.run(TO_SETTINGS_FROM_TITLE + keys({"8", "6", "6", "4"}) +  // colours: on two, back one
                        keys({"2", "2", "2", "2", "6"}) + "dump\n");           // full screen on
    ASSERT_EQ(run.status, 0) << run.err;
    const auto screens = dumps(run.out);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0][8], "  \u25ba Full screen                   < On >");
    std::string expected = shipped;
    const std::string windowed = "[WINDOWED:YES]";
    ASSERT_NE(expected.find(windowed), std::string::npos);
    expected.replace(expected.find(windowed), windowed.size(), "[WINDOWED:NO]");
    EXPECT_EQ(file(), native_lines(expected + "[PALETTE:DEUTERANOPIA]\n"));
}

TEST_F(SettingsScreenTest, ThePointerLightsALineAndClicksStepItsValue) {
    const std::string row = std::to_string(COLOURS_ROW);
    auto run = game.run(TO_SETTINGS_FROM_TITLE + "pointer 10 " + row + "\nframes 1\ndump-attrs\n" + "click 10 " + row +
                        "\nframes 2\ndump\n" +                               // on the line: the next value
                        "click 34 " + row + "\nframes 2\ndump\n" +           // on its "<": the one before
                        "pointer 10 2\nframes 1\nkey 8\nframes 3\ndump\n");  // resting pointer: keys still move
    ASSERT_EQ(run.status, 0) << run.err;
    const auto attrs = dumps(run.out, "attrs");
    ASSERT_EQ(attrs.size(), 1u);
    EXPECT_EQ(attrs[0][COLOURS_ROW].substr(8, 2), "07");  // black on light grey
    EXPECT_EQ(attrs[0][2].substr(8, 2), "70");            // Sound no longer lit
    const auto screens = dumps(run.out);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0][COLOURS_ROW], "  \u25ba Colours                       < Deuteranopia (green-blind) >");
    EXPECT_EQ(screens[1][COLOURS_ROW], "  \u25ba Colours                       < Readable (the guided default) >");
    EXPECT_EQ(screens[2][COLOURS_ROW], "  \u25ba Colours                       < Readable (the guided default) >");
    EXPECT_EQ(file(), native_lines(shipped + "[PALETTE:READABLE]\n"));
}

TEST_F(SettingsScreenTest, TheGuidedInterfaceChangesFromTheNextStartAndSaysSo) {
    auto run = game.run(TO_SETTINGS_FROM_TITLE + keys({"2", "2", "2", "2", "2", "2", "6"}) + "dump\n" +
                        keys({"ESCAPE"}) + "dump\n" + keys({"ENTER"}) + "dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto screens = dumps(run.out);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0][14], "  \u25ba Guided interface              < Off from the next start >");
    EXPECT_EQ(screens[0][22], "               The guided interface changes from the next start.");
    // This run's title is still the guided one, Settings lit.
    EXPECT_EQ(screens[1][bm::GuidedTitleScreen::SETTINGS_ROW], std::string(35, ' ') + "\u25baSettings");
    // Opened again, the line says what the file holds, not what this run shows.
    EXPECT_EQ(screens[2][14], "    Guided interface              < Off from the next start >");
    // The next start is the classic one: its title has no Settings.
    run = game.run("frames 2\ndump\n");
    screens = dumps(run.out);
    ASSERT_EQ(screens.size(), 1u);
    for (const std::string& row : screens[0]) EXPECT_EQ(row.find("Settings"), std::string::npos) << row;
    EXPECT_EQ(screens[0][18].substr(38), "Play");
}

TEST_F(SettingsScreenTest, SoundGoesOffAndOnAtOnce) {
    // Back on the title its song plays, or does not; Settings is still lit there.
    auto run = game.run("frames 2\nsounds\n" + keys({"2", "2", "ENTER", "6", "ESCAPE"}) + "sounds\n" +
                        keys({"ENTER", "6"}) + "sounds\n" + keys({"ESCAPE"}) + "sounds\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> heard;
    for (size_t at = run.out.find("=== sounds"); at != std::string::npos; at = run.out.find("=== sounds", at + 1)) {
        const size_t body = run.out.find('\n', at) + 1;
        const size_t end = run.out.find("===", body);
        heard.push_back(run.out.substr(body, end == std::string::npos ? std::string::npos : end - body));
    }
    ASSERT_EQ(heard.size(), 4u) << run.out;
    EXPECT_EQ(heard[0], "song 0\n");
    EXPECT_EQ(heard[1].find("song"), std::string::npos) << heard[1];  // off: only the clicks before it
    EXPECT_EQ(heard[2].find("song 0\n"), 0u) << "on again, the title's song at once: " << heard[2];
    EXPECT_EQ(heard[3].find("song"), std::string::npos) << "and not again: " << heard[3];
    EXPECT_EQ(file(), native_lines(shipped));  // off and on again: the line reads as it did
}

TEST_F(SettingsScreenTest, AReplayOfAGameThatChangedASettingWritesNone) {
    const std::string script = "frames 1\nkey ENTER\nframes 2\ntext Ash\nkey ENTER\nframes 6\n" + keys({"5"}) +
                               TO_SETTINGS_FROM_OPTIONS + keys({"8", "6", "ESCAPE", "ESCAPE"}) + keys({"5"});
    auto recorded = game.run(script, "--record game.bmrec");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_TRUE(fs::exists(game.dir().path() / "game.bmrec"));
    EXPECT_EQ(file(), native_lines(shipped + "[PALETTE:DEUTERANOPIA]\n"));
    // The settings the recorded game started with, as the replay needs them.
    game.dir().write("data/init/init.txt", shipped);
    const std::string command = test_support::game_command("--headless --replay game.bmrec >out.txt 2>err.txt");
    EXPECT_EQ(test_support::exit_status(test_support::run_shell_command(command)), 0) << game.dir().read("err.txt");
    EXPECT_EQ(file(), shipped);
}

}  // namespace
