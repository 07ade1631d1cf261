// The help offers only keys that work where the game runs, each as bound.

#include "screens/help_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/virtual_keys.h"
#include "interface/keys.h"
#include "support/screen_fixture.h"

namespace {

// Joins every row, each ending in a newline, so one search covers the whole screen and the line
// after a found entry can be cut out.
std::string whole_screen(const bm::ScreenBuffer& screen) {
    std::string text;
    for (int32_t row = 0; row < bm::ScreenBuffer::ROWS; ++row) text += screen.row_text(row) + "\n";
    return text;
}

TEST(HelpScreen, NamesTheFullScreenKeyOnlyWhereSwitchingWorks) {
    for (bool switches : {true, false}) {
        SCOPED_TRACE(switches ? "a window" : "a terminal");
        test_support::ScreenFixture f;
        // Only this platform flag differs between the two runs, and it decides whether the F11
        // line is offered.
        f.platform.fullscreen_switches = switches;
        f.bind(bm::OPTIONS, core::VKEY_F1 + 9);
        f.bind(bm::TOGGLE_FULLSCREEN, core::VKEY_F1 + 10);
        f.bind(bm::LEAVESCREEN, core::VKEY_ESCAPE);
        bm::open_help_screen(f.context, bm::OnTop, nullptr);
        f.interface.run_interface_frame();

        const std::string shown = whole_screen(f.screen);
        EXPECT_EQ(shown.find("F11") != std::string::npos, switches) << shown;
        EXPECT_EQ(shown.find("window or full screen") != std::string::npos, switches) << shown;
        // The list closes up: leaving a screen follows the options at once.
        const size_t options = shown.find(" F10          options: keys, save and quit");
        ASSERT_NE(options, std::string::npos) << shown;
        // Takes up to 30 characters from the start of the row below the options entry; its first 7
        // name the next key, which is F11 with switching and Escape without, so no blank row is
        // left where F11 would be.
        const std::string next = shown.substr(shown.find('\n', options) + 1, 30);
        EXPECT_EQ(next.substr(0, 7), switches ? " F11   " : " Escape") << shown;
    }
}

}  // namespace
