/*
 * Tests how init.txt is read into an InitSettings and a DisplaySettings, how its lines are
 * rewritten, and how start-up decides between full screen and a window. read_init_file takes
 * bracketed tag lines, keeps a default for anything missing or malformed, and logs an impossible
 * window size to errorlog.txt. with_settings and write_settings change the named keys and keep
 * every other line. The files are reached by relative paths, the same ones the TempDir's read and
 * write use.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include "shell/game.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace bm {
namespace {

// Both outputs of read_init_file, so that one case can check either of them.
struct Read {
    InitSettings settings;
    DisplaySettings display;
};

// Each call overwrites the same init.txt and reads it into a fresh Read, so no case in a loop sees
// a value left over from an earlier one.
Read read_text(const test_support::TempDir& dir, const std::string& text) {
    dir.write("init.txt", text);
    Read r;
    read_init_file("init.txt", r.settings, r.display);
    return r;
}

// With no file, every value keeps its default and nothing is logged, so errorlog.txt stays empty.
TEST(Settings, DefaultsWithoutAFile) {
    test_support::TempDir dir;
    Read r;
    read_init_file("missing.txt", r.settings, r.display);
    EXPECT_EQ(r.settings.windowed_mode, 2);
    EXPECT_EQ(r.settings.key_hold_ms, 150);
    EXPECT_FALSE(r.settings.sound_flags.test(SOUND_OFF_FLAG));
    EXPECT_FALSE(r.settings.display_flags.test(MOUSE_PICTURE_FLAG));
    EXPECT_FALSE(r.settings.guided_interface);
    EXPECT_EQ(r.display.windowed_size[0], 640);
    EXPECT_EQ(r.display.font_path, "data/art/curses.bmp");
    EXPECT_TRUE(dir.read("errorlog.txt").empty());
}

TEST(Settings, LinesAreReadAsTheGameReadsThem) {
    test_support::TempDir dir;
    struct Case {
        const char* text;
        std::function<bool(const Read&)> holds;
    };
    // The rules these cases pin down. Values are case-sensitive, so "no" and "whole" leave the
    // default. The last copy of a key wins. For SOUND, any value but exactly ON sets the off flag,
    // even an empty one. KEY_HOLD_MS is raised to at least 100 and saturates at INT32_MAX. A
    // colour channel is value / 255 and is not clamped, so 300 gives 1.1765. LRED is palette entry
    // 12, BLACK 0 and WHITE 15, and an unknown channel letter changes nothing. Font names gain a
    // data/art/ prefix. A line without a bracket, or a lone "[", is ignored.
    const Case cases[] = {
        {"[WINDOWED:NO]", [](const Read& r) { return r.settings.windowed_mode == 1; }},
        {"[WINDOWED:no]", [](const Read& r) { return r.settings.windowed_mode == 2; }},
        {"[WINDOWED:NO]\n[WINDOWED:YES]", [](const Read& r) { return r.settings.windowed_mode == 0; }},
        {"[KEY_HOLD_MS:50]", [](const Read& r) { return r.settings.key_hold_ms == 100; }},
        {"[KEY_HOLD_MS:400]", [](const Read& r) { return r.settings.key_hold_ms == 400; }},
        {"[KEY_HOLD_MS:99999999999999]", [](const Read& r) { return r.settings.key_hold_ms == INT32_MAX; }},
        {"[SOUND:OFF]", [](const Read& r) { return r.settings.sound_flags.test(SOUND_OFF_FLAG); }},
        {"[SOUND:on]", [](const Read& r) { return r.settings.sound_flags.test(SOUND_OFF_FLAG); }},
        {"[SOUND:]", [](const Read& r) { return r.settings.sound_flags.test(SOUND_OFF_FLAG); }},
        {"[SOUND:ON]", [](const Read& r) { return !r.settings.sound_flags.test(SOUND_OFF_FLAG); }},
        {"[MOUSE_PICTURE:YES]", [](const Read& r) { return r.settings.display_flags.test(MOUSE_PICTURE_FLAG); }},
        {"[MOUSE_PICTURE:NO]", [](const Read& r) { return !r.settings.display_flags.test(MOUSE_PICTURE_FLAG); }},
        {"[GUIDED_INTERFACE:YES]", [](const Read& r) { return r.settings.guided_interface; }},
        {"[GUIDED_INTERFACE:yes]", [](const Read& r) { return !r.settings.guided_interface; }},
        {"[GUIDED_INTERFACE:YES]\n[GUIDED_INTERFACE:NO]", [](const Read& r) { return !r.settings.guided_interface; }},
        {"[LRED_R:255]", [](const Read& r) { return r.display.palette[12].red == 1.0f; }},
        {"[LRED_R:128]", [](const Read& r) { return std::abs(r.display.palette[12].red - 0.50196f) < 1e-4f; }},
        {"[LRED_R:300]", [](const Read& r) { return std::abs(r.display.palette[12].red - 1.1765f) < 1e-3f; }},
        {"[BLACK_B:17]", [](const Read& r) { return std::abs(r.display.palette[0].blue - 17 / 255.0f) < 1e-6f; }},
        {"[WHITE_X:17]", [](const Read& r) { return r.display.palette[15].red == 1.0f; }},
        {"[FONT:my fonts/big.bmp]", [](const Read& r) { return r.display.font_path == "data/art/my fonts/big.bmp"; }},
        {"[FULLFONT:f.bmp]", [](const Read& r) { return r.display.fullscreen_font_path == "data/art/f.bmp"; }},
        {"FONT:x.bmp", [](const Read& r) { return r.display.font_path == "data/art/curses.bmp"; }},
        {"[WINDOWEDX:800]trailing[WINDOWEDY:1]", [](const Read& r) { return r.display.windowed_size[0] == 800; }},
        {"[FULLSCREENX:1024]\n[FULLSCREENY:768]",
         [](const Read& r) {
             // Both sides are set from their own lines, which are read separately.
             return r.display.fullscreen_size == std::array<int32_t, 2>{1024, 768};
         }},
        {"[", [](const Read& r) { return r.settings.windowed_mode == 2; }},
        // Without a scaling the window is the classic one.
        {"[WINDOWEDX:800]", [](const Read& r) { return !r.display.scaling && !r.display.placed; }},
        {"[WINDOW_SCALING:WHOLE]", [](const Read& r) { return r.display.scaling == GridScaling::WholeMultiples; }},
        {"[WINDOW_SCALING:FIT]", [](const Read& r) { return r.display.scaling == GridScaling::ShapeTrueFit; }},
        {"[WINDOW_SCALING:STRETCH]", [](const Read& r) { return r.display.scaling == GridScaling::Stretch; }},
        {"[WINDOW_SCALING:whole]", [](const Read& r) { return !r.display.scaling; }},
        // The settings screen's own lines; without them play is as it always was.
        {"",
         [](const Read& r) {
             // With no lines of the Settings screen, the palette stays unset, key_repeat_ms stays
             // 0 and both volumes stay 100.
             return !r.settings.palette && r.settings.key_repeat_ms == 0 && r.settings.music_volume == 100 &&
                    r.settings.effects_volume == 100;
         }},
        {"[PALETTE:PROTANOPIA]", [](const Read& r) { return r.settings.palette == PaletteChoice::Protanopia; }},
        {"[PALETTE:HIGH_CONTRAST]", [](const Read& r) { return r.settings.palette == PaletteChoice::HighContrast; }},
        {"[PALETTE:DEFAULT]", [](const Read& r) { return r.settings.palette == PaletteChoice::Default; }},
        {"[PALETTE:protanopia]", [](const Read& r) { return !r.settings.palette; }},
        {"[PALETTE:TRITANOPIA]\n[PALETTE:NONESUCH]",
         [](const Read& r) { return r.settings.palette == PaletteChoice::Tritanopia; }},
        {"[KEY_REPEAT_MS:60]", [](const Read& r) { return r.settings.key_repeat_ms == 60; }},
        {"[KEY_REPEAT_MS:0]", [](const Read& r) { return r.settings.key_repeat_ms == MIN_KEY_REPEAT_MS; }},
        {"[MUSIC_VOLUME:40]\n[EFFECTS_VOLUME:70]",
         [](const Read& r) { return r.settings.music_volume == 40 && r.settings.effects_volume == 70; }},
        {"[MUSIC_VOLUME:-5]\n[EFFECTS_VOLUME:99999999999]",
         [](const Read& r) { return r.settings.music_volume == 0 && r.settings.effects_volume == 100; }},
        {"[FULLSCREEN_MODE:EXCLUSIVE]", [](const Read& r) { return r.display.exclusive_fullscreen; }},
        {"[WINDOW_DRAWING:GL]", [](const Read& r) { return r.display.window_drawing == platform::WindowDrawing::Gl; }},
        {"[WINDOW_DRAWING:SOFTWARE]",
         [](const Read& r) { return r.display.window_drawing == platform::WindowDrawing::Software; }},
        {"[WINDOW_DRAWING:gl]",
         [](const Read& r) { return r.display.window_drawing == platform::WindowDrawing::Automatic; }},
        {"[FULLSCREEN_MODE:DESKTOP]", [](const Read& r) { return !r.display.exclusive_fullscreen; }},
        {"[WINDOW_LEFT:-20]\n[WINDOW_TOP:35]\n[WINDOW_MAXIMISED:YES]",
         [](const Read& r) {
             // Any placement line marks the window as placed, and a negative left edge is kept as
             // given.
             return r.display.placed && r.display.left == -20 && r.display.top == 35 && r.display.maximised;
         }},
    };
    // The failing text is printed, since a case's lambda alone does not say which line it was.
    for (const Case& c : cases) {
        Read r = read_text(dir, c.text);
        EXPECT_TRUE(c.holds(r)) << c.text;
    }
}

// Every line that begins with a key takes the new value, which is why both WINDOWEDX lines become
// 1400. Text after the tag is dropped. A key that appears only mid-line, as in "not
// [WINDOW_LEFT:1]", does not count as present, so WINDOW_LEFT is appended at the end.
TEST(Settings, WritingKeepsCommentsAndUnknownLinesAndSetsEveryCopyOfAKey) {
    const std::vector<std::string> lines{"Window size.",   "[WINDOWEDX:640]", "[WINDOWEDY:300] trailing", "",
                                         "[MY_OWN:THING]", "[WINDOWEDX:9]",   "not [WINDOW_LEFT:1]"};
    EXPECT_EQ(with_settings(lines, {{"WINDOWEDX", "1400"}, {"WINDOWEDY", "700"}, {"WINDOW_LEFT", "5"}}),
              "Window size.\n[WINDOWEDX:1400]\n[WINDOWEDY:700]\n\n[MY_OWN:THING]\n[WINDOWEDX:1400]\n"
              "not [WINDOW_LEFT:1]\n[WINDOW_LEFT:5]\n");

    // Written whole, and read back as set; a file too large to be anyone's
    // settings is left as it is.
    test_support::TempDir dir;
    dir.write("init.txt", "Comment\n[SOUND:OFF]\n");
    // Reads the first path and writes the second. WINDOW_SCALING is absent from the source, so it
    // is added after the existing lines.
    ASSERT_TRUE(write_settings("init.txt", "out.txt", {{"WINDOW_SCALING", "FIT"}}));
    std::string written = dir.read("out.txt");
    // The written file may use the system's line ends, such as CRLF, so the carriage returns are
    // dropped before comparing.
    std::erase(written, '\r');  // the system's own line ends
    EXPECT_EQ(written, "Comment\n[SOUND:OFF]\n[WINDOW_SCALING:FIT]\n");
    Read r;
    read_init_file("out.txt", r.settings, r.display);
    EXPECT_EQ(r.display.scaling, GridScaling::ShapeTrueFit);
    EXPECT_TRUE(r.settings.sound_flags.test(SOUND_OFF_FLAG));
    // At 3 << 20 = 3145728 bytes the file is refused, and it keeps every byte it had.
    dir.write("huge.txt", std::string(3 << 20, 'x'));
    EXPECT_FALSE(write_settings("huge.txt", "huge.txt", {{"WINDOWEDX", "1"}}));
    EXPECT_EQ(dir.read("huge.txt").size(), size_t(3) << 20);
}

// A bare [WINDOWEDX] reads as 0, so the pair 0 x 600 is impossible and both sides fall back to 640
// x 300. FULLSCREENX:-5, paired with the default height 300, is refused the same way. Each log
// line shows the pair as it was read.
TEST(Settings, ImpossibleWindowSizesFallBackToTheDefaultAndAreLogged) {
    test_support::TempDir dir;
    Read r = read_text(dir, "[WINDOWEDX]\n[WINDOWEDY:600]\n[FULLSCREENX:-5]\n");
    EXPECT_EQ(r.display.windowed_size, (std::array<int32_t, 2>{640, 300}));
    EXPECT_EQ(r.display.fullscreen_size, (std::array<int32_t, 2>{640, 300}));
    // native_lines turns each "\n" into the system's line end, matching how the log is written.
    EXPECT_EQ(dir.read("errorlog.txt"),
              test_support::native_lines("Bad window size in init.txt (0 x 600): using 640 x 300\n"
                                         "Bad full-screen size in init.txt (-5 x 300): using 640 x 300\n"));
}

// A side past any screen would overflow the pixel arithmetic of the back
// ends (the terminal maps its cells into these pixels): refused where read.
TEST(Settings, WindowSizesPastAnyScreenFallBackToTheDefault) {
    // 65536 x 65536 is accepted as given, while 13500000 x 2147483647 is refused, so the limit
    // lies between the two. Only the refused full-screen pair is logged.
    test_support::TempDir dir;
    Read r = read_text(dir, "[WINDOWEDX:65536]\n[WINDOWEDY:65536]\n[FULLSCREENX:13500000]\n[FULLSCREENY:2147483647]\n");
    EXPECT_EQ(r.display.windowed_size, (std::array<int32_t, 2>{65536, 65536}));
    EXPECT_EQ(r.display.fullscreen_size, (std::array<int32_t, 2>{640, 300}));
    EXPECT_EQ(
        dir.read("errorlog.txt"),
        test_support::native_lines("Bad full-screen size in init.txt (13500000 x 2147483647): using 640 x 300\n"));
}

// Three inputs: 1 MiB of one letter, 100000 bytes cycling through every byte value (131 is odd, so
// i * 131 mod 256 reaches all 256), and a width of a million digits. Reading must end, and the
// width must stay positive.
TEST(Settings, HostileFilesEndWithoutHarm) {
    test_support::TempDir dir;
    std::string binary;
    for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 131) % 256);
    for (const std::string& text :
         {std::string(1 << 20, 'k'), binary, "[WINDOWEDX:" + std::string(1 << 20, '9') + "]"}) {
        Read r = read_text(dir, text);
        EXPECT_GT(r.display.windowed_size[0], 0);
    }
}

// The fixture's own platform serves tests that need only one start-up.
class StartUpTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::FakePlatform platform;
};

// The question is asked only when the command line is empty and init.txt has no WINDOWED line, and
// then the answer decides. "-x" gives a window without asking. WINDOWED:NO gives full screen
// without asking, even when the answer would be No.
TEST_F(StartUpTest, AsksForFullScreenOnlyWithoutCommandLineAndPromptSetting) {
    struct Case {
        std::string init, command_line;
        platform::Answer answer;
        bool asked;
        uint8_t fullscreen;
    };
    for (const Case& c :
         {Case{"", "", platform::Answer::Yes, true, 1}, Case{"", "", platform::Answer::No, true, 0},
          Case{"", "-x", platform::Answer::Yes, false, 0}, Case{"[WINDOWED:NO]", "", platform::Answer::No, false, 1},
          Case{"[WINDOWED:YES]", "", platform::Answer::Yes, false, 0}}) {
        dir.write("data/init/init.txt", c.init);
        // A new FakePlatform for each case, so boxes counts only this start-up's questions.
        test_support::FakePlatform fake;
        fake.answer = c.answer;
        Game game(fake, c.command_line);
        ASSERT_TRUE(game.start_up());
        EXPECT_EQ(game.shell.fullscreen, c.fullscreen) << c.init << c.command_line;
        ASSERT_EQ(fake.boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(fake.boxes[0],
                      "Start FullScreen?: Run in Fullscreen Mode?  You can set your preferences in "
                      "data/init/init.txt.\nUnless you've changed your bindings, you can press F11 to "
                      "toggle this setting any time.");
        }
    }
    // Start-up also creates data/save when it is absent.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data" / "save"));
}

// The test name calls this Shift-F10. With no interface file the default bindings apply, and
// Escape is queued in the same frame.
TEST_F(StartUpTest, WithoutAnInterfaceFileShiftF10FiresEverythingAndTogglesFirst) {
    Game game(platform, "-x");
    ASSERT_TRUE(game.start_up());
    game.shell.input.push_key_event(core::VKEY_F10, 1, 0);
    game.shell.input.push_key_event(27, 0, 0);
    game.run_interface_frame();
    // The first frame's last message must be the display toggle, which is the first binding to
    // fire.
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().kind, platform::MessageKind::DisplayToggle);
    // The frame that handles Escape returns false, and the title screen is still the active one on
    // top.
    EXPECT_FALSE(game.run_interface_frame());  // Escape fires nothing: the title stays
    EXPECT_EQ(game.interface.top_screen()->state, Active);
}

}  // namespace
}  // namespace bm
