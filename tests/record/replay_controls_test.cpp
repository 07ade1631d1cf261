// The viewer's keys: each sequence of presses against what it asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/replay_controls.h"

namespace {

using bm::record::ReplayControls;

constexpr int ENTER = 13, ESCAPE = 27, SPACE = 32, END = 35, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40,
              BACKSPACE = 8, G = 71, NUMPAD3 = 99;

TEST(ReplayControls, KeysAskForWhatTheStatusLineSays) {
    const struct {
        const char* name;
        std::vector<int> keys;
        bool paused;
        int64_t target;
        const char* status_starts;
    } cases[] = {
        {"nothing", {}, false, ReplayControls::NO_TARGET, " Turn 40 x1  "},
        {"pause and go on", {SPACE, SPACE}, false, ReplayControls::NO_TARGET, " Turn 40 x1  "},
        {"slowest is a quarter", {DOWN, DOWN, DOWN, SPACE}, true, ReplayControls::NO_TARGET, " Turn 40 x1/4 PAUSED"},
        {"fastest is 64", std::vector<int>(12, UP), false, ReplayControls::NO_TARGET, " Turn 40 x64  "},
        {"one turn on", {RIGHT}, false, 41, " Turn 40 x1  "},
        {"one turn back", {LEFT}, false, 39, " Turn 40 x1  "},
        {"to the end", {END}, false, ReplayControls::END_TARGET, " Turn 40 x1  "},
        {"to a typed turn", {G, '1', NUMPAD3, '7', BACKSPACE, ENTER}, false, 13, " Turn 40 x1  "},
        {"typing shows", {G, '1', '2'}, false, ReplayControls::NO_TARGET, " Go to turn: 12_"},
        {"typing given up", {G, '1', ESCAPE}, false, ReplayControls::NO_TARGET, " Turn 40 x1  "},
        {"nothing typed goes nowhere", {G, ENTER}, false, ReplayControls::NO_TARGET, " Turn 40 x1  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayControls controls;
        for (int key : c.keys) controls.press(key, 40);
        EXPECT_EQ(controls.paused(), c.paused);
        EXPECT_EQ(controls.target(), c.target);
        EXPECT_FALSE(controls.leaving());
        const std::string status = controls.status_line(40, false, 0);
        EXPECT_EQ(status.size(), 80u);
        EXPECT_EQ(status.rfind(c.status_starts, 0), 0u) << status;
    }
}

TEST(ReplayControls, TheFirstTurnHasNoneBeforeItAndEscapeLeaves) {
    ReplayControls controls;
    controls.press(LEFT, 0);
    EXPECT_EQ(controls.target(), ReplayControls::NO_TARGET);
    EXPECT_EQ(controls.status_line(7, false, 8).rfind(" Out of step at turn 8", 0), 0u);
    EXPECT_NE(controls.status_line(7, true, 0).find(" End of the recording "), std::string::npos);
    controls.press(ESCAPE, 0);
    EXPECT_TRUE(controls.leaving());
}

}  // namespace
