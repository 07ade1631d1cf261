// The viewer's keys: each sequence of presses against what it asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/replay_controls.h"

namespace {

using bm::record::ReplayControls;

// Key codes as press receives them. Digits are passed as their own characters, and NUMPAD3 is a
// separate code that the typed-turn case counts as the digit 3.
constexpr int ENTER = 13, ESCAPE = 27, SPACE = 32, END = 35, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, BACKSPACE = 8,
              G = 71, NUMPAD3 = 99;

// Every case starts from fresh controls at turn 40. Speed halves or doubles from x1 and stops at
// each end: three DOWNs give x1/2, x1/4, then x1/4 again, and twelve UPs reach x64 after six. G,
// 1, 3, 7 then Backspace leave 13, which Enter makes the target.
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
        // The second argument is the turn shown now, and one turn on or back is counted from it,
        // so 41 and 39 here.
        for (int key : c.keys) controls.press(key, 40);
        EXPECT_EQ(controls.paused(), c.paused);
        EXPECT_EQ(controls.target(), c.target);
        EXPECT_FALSE(controls.leaving());
        // A third argument of 0 keeps the out-of-step words off the line; the next test shows them
        // with 8.
        const std::string status = controls.status_line(40, false, 0);
        EXPECT_EQ(status.size(), 80u);
        // rfind from position 0 can match only at the start, so this checks that the line begins
        // with the expected words.
        EXPECT_EQ(status.rfind(c.status_starts, 0), 0u) << status;
    }
}

TEST(ReplayControls, TheFirstTurnHasNoneBeforeItAndEscapeLeaves) {
    ReplayControls controls;
    // Turn 0 has no turn before it, so LEFT leaves the target unset instead of asking for turn -1.
    controls.press(LEFT, 0);
    EXPECT_EQ(controls.target(), ReplayControls::NO_TARGET);
    // A nonzero third argument puts the out-of-step turn at the head of the line.
    EXPECT_EQ(controls.status_line(7, false, 8).rfind(" Out of step at turn 8", 0), 0u);
    EXPECT_NE(controls.status_line(7, true, 0).find(" End of the recording "), std::string::npos);
    controls.press(ESCAPE, 0);
    EXPECT_TRUE(controls.leaving());
}

// The bar fits on its row at any turn, speed and state, and always keeps the
// way out and the list of the other keys.
TEST(ReplayControls, TheBarFitsAtEveryTurnAndSpeed) {
    const struct {
        const char* name;
        std::vector<int> keys;
        bool at_end;
    } states[] = {
        {"playing at x1", {}, false},
        {"paused at x1/4", {DOWN, DOWN, SPACE}, false},
        {"paused at x64", {UP, UP, UP, UP, UP, UP, SPACE}, false},
        {"the end at x1/2", {DOWN}, true},
    };
    // Turns 99 and 100 cross a digit boundary, and 4294967295 is the widest uint32_t. The bar must
    // still fit 80 columns with the longest number at the slowest or fastest speed.
    for (const auto& state : states)
        for (uint32_t turn : {0u, 99u, 100u, 10726u, 100000u, 4294967295u}) {
            SCOPED_TRACE(std::string(state.name) + ", turn " + std::to_string(turn));
            ReplayControls controls;
            for (int key : state.keys) controls.press(key, turn);
            const std::string bar = controls.status_line(turn, state.at_end, 0);
            ASSERT_EQ(bar.size(), 80u);
            EXPECT_EQ(bar.rfind(" Turn " + std::to_string(turn) + " ", 0), 0u) << bar;
            EXPECT_NE(bar.find("Esc leave"), std::string::npos) << bar;
            EXPECT_NE(bar.find("H keys"), std::string::npos) << bar;
            // A trailing space shows that nothing was cut off the end to make the bar fit.
            EXPECT_EQ(bar.back(), ' ') << "cut: " << bar;
            EXPECT_EQ(bar.find("End of the recording") != std::string::npos, state.at_end) << bar;
        }
}

// H shows the list of every key, and the next key only puts it away; Tab
// gives the row to the game until the next key.
TEST(ReplayControls, TheListOfKeysAndTheGamesRow) {
    constexpr int H = 72, TAB = 9;
    ReplayControls controls;
    controls.press(H, 5);
    EXPECT_TRUE(controls.showing_keys());
    controls.press(SPACE, 5);
    EXPECT_FALSE(controls.showing_keys());
    EXPECT_FALSE(controls.paused()) << "the key that closes the list does nothing else";
    controls.press(TAB, 5);
    EXPECT_TRUE(controls.game_row_asked());
    // Unlike the list, the game's row is given back by a key that still acts, so this SPACE
    // pauses.
    controls.press(SPACE, 5);
    EXPECT_FALSE(controls.game_row_asked());
    EXPECT_TRUE(controls.paused());
    bool lists_escape = false;
    // Only a line that begins with Esc counts, not one that mentions it further along.
    for (const std::string& line : ReplayControls::key_list()) lists_escape |= line.find("Esc") == 0;
    EXPECT_TRUE(lists_escape);
}

}  // namespace
