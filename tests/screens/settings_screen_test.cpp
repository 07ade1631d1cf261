// The settings screen with lines of its own: values step and wrap both ways,
// a line the back end cannot honour never changes, and a change that could
// not be kept is said on the screen until the next one.

#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/interface.h"
#include "support/screen_fixture.h"

namespace {

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

struct Lines {
    std::vector<int32_t> changes;  // the values handed to `change`, in order
    bool keep = true;
    std::vector<bm::SettingEntry> make() {
        bm::SettingEntry speed;
        speed.name = "Speed";
        speed.values = {"slow", "fast", "faster"};
        speed.change = [this](int32_t index, std::string& problem) {
            changes.push_back(index);
            if (!keep) problem = "Applied, but not kept.";
            return keep;
        };
        bm::SettingEntry size = speed;
        size.name = "Size";
        size.unavailable = "not available here";
        return {speed, size};
    }
};

constexpr uint8_t LEFT = '4', RIGHT = '6', DOWN = '2', ENTER = 13;

struct SettingsScreenTest : testing::Test {
    SettingsScreenTest() {
        f.bind(bm::SELECT, ENTER);
        f.bind(bm::STANDARDSCROLL_LEFT, LEFT);
        f.bind(bm::STANDARDSCROLL_RIGHT, RIGHT);
        f.bind(bm::STANDARDSCROLL_DOWN, DOWN);
        f.bind(bm::LEAVESCREEN, 27);
        bm::open_settings_screen(f.context, lines.make(), "init.txt", bm::OnTop, nullptr);
        frame();
    }
    void frame(uint8_t key = 0) {
        if (key) f.input.push_key_event(key, 0, 0);
        f.interface.run_interface_frame();
    }
    bm::SettingsScreen& screen() { return *dynamic_cast<bm::SettingsScreen*>(f.interface.top_screen()); }
    std::string row(int r) { return trimmed(f.screen.row_text(r)); }
    test_support::ScreenFixture f;
    Lines lines;
};

TEST_F(SettingsScreenTest, ValuesStepAndWrapBothWays) {
    EXPECT_EQ(row(2), "\x10 Speed                         < slow >");
    for (uint8_t key : {RIGHT, ENTER, RIGHT, LEFT, LEFT}) frame(key);
    frame();  // a frame draws before it takes its key
    EXPECT_EQ(lines.changes, (std::vector<int32_t>{1, 2, 0, 2, 1}));
    EXPECT_EQ(row(2), "\x10 Speed                         < fast >");
    EXPECT_EQ(row(22), "Changes apply at once and are kept in init.txt.");
}

TEST_F(SettingsScreenTest, AnEntryNotAvailableHereNeverChanges) {
    frame(DOWN);
    EXPECT_EQ(screen().selection, 1);
    for (uint8_t key : {RIGHT, LEFT, ENTER}) frame(key);
    frame();
    EXPECT_TRUE(lines.changes.empty());
    EXPECT_EQ(row(4), "\x10 Size                          not available here");
    EXPECT_EQ(f.screen.cell(2, 4).glyph, 16);  // the marker stands before it all the same
}

TEST_F(SettingsScreenTest, AChangeNotKeptIsSaidUntilTheNextMove) {
    lines.keep = false;
    frame(RIGHT);
    frame();
    EXPECT_EQ(row(22), "Applied, but not kept.");
    EXPECT_EQ(row(2), "\x10 Speed                         < fast >");  // it still applies for this run
    frame(DOWN);
    frame();
    EXPECT_EQ(row(22), "Changes apply at once and are kept in init.txt.");
}

// A window made larger moves the cells under a pointer that did not move:
// that is no pointing, so the selection stays; moved, the pointer lights a
// line as before.
TEST_F(SettingsScreenTest, AResizeUnderAStillPointerIsNoPointing) {
    f.input.pointer_inside = 1;
    f.input.pointer_x = 84, f.input.pointer_y = 100;  // row 8 of 640 x 300: no line
    frame();
    frame();
    EXPECT_EQ(screen().selection, 0);
    f.input.viewport_width = 1280, f.input.viewport_height = 600;  // the same pixel is on row 4: Size
    frame();
    frame();
    EXPECT_EQ(screen().selection, 0);
    f.input.pointer_y = 2 * 24 + 12;  // moved onto Speed, then onto Size
    frame();
    f.input.pointer_y = 4 * 24 + 12;
    frame();
    EXPECT_EQ(screen().selection, 1);
}

}  // namespace
