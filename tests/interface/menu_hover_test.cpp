/*
 * Drives MenuHover::follow frame by frame to show that the pointer takes over a menu selection
 * only by moving or clicking, not by resting where it was when the menu opened. Each frame may
 * first move the selection as a key would. It then calls follow and checks its return, which here
 * matches whether an entry lies under the pointer, and the selection it leaves. The selection
 * lives in the test and is passed by reference, so key moves and pointer moves compete for the
 * same variable.
 */
#include "interface/menu_hover.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One frame of a menu: where the pointer is, the entry there (-1: none),
// a click, a key that moved the selection first (-1: none), and what the
// selection must be after the frame.
struct Frame {
    int16_t row, column;
    int32_t entry;
    bool clicked;
    int32_t key_moves_to;
    int32_t expected;
};

struct Case {
    const char* name;
    std::vector<Frame> frames;
};

TEST(MenuHover, ThePointerLightsAnEntryOnlyWhenItMovesOrClicks) {
    // A row and column of -1 mean the pointer is off the window. The first frame only records
    // where the pointer is, so a later frame anywhere else counts as movement.
    const Case cases[] = {
        {"a pointer resting where the menu opened takes nothing", {{5, 3, 2, false, -1, 0}, {5, 3, 2, false, -1, 0}}},
        {"moving onto an entry lights it", {{-1, -1, -1, false, -1, 0}, {5, 3, 2, false, -1, 2}}},
        {"moving within an entry lights it again",
         {{-1, -1, -1, false, -1, 0}, {5, 3, 2, false, -1, 2}, {5, 3, 2, false, 1, 1}, {5, 9, 2, false, -1, 2}}},
        {"a key wins while the pointer rests",
         {{-1, -1, -1, false, -1, 0}, {4, 0, 1, false, -1, 1}, {4, 0, 1, false, 3, 3}, {4, 0, 1, false, -1, 3}}},
        {"rows without an entry leave it",
         {{-1, -1, -1, false, -1, 0}, {4, 0, 1, false, -1, 1}, {9, 0, -1, false, -1, 1}, {-1, -1, -1, false, -1, 1}}},
        {"off the window and back lights it",
         {{4, 0, 1, false, -1, 0}, {-1, -1, -1, false, -1, 0}, {4, 0, 1, false, -1, 1}}},
        {"a click chooses the entry under a resting pointer", {{5, 3, 2, false, -1, 0}, {5, 3, 2, true, -1, 2}}},
        {"a click off every entry chooses nothing", {{-1, -1, -1, false, -1, 0}, {9, 3, -1, true, -1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bm::MenuHover hover;
        int32_t selection = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            if (f.key_moves_to >= 0) selection = f.key_moves_to;
            // The return value is true exactly when the frame has an entry under the pointer,
            // whether or not the selection changed.
            EXPECT_EQ(hover.follow(f.row, f.column, f.entry, selection, f.clicked), f.entry >= 0) << "frame " << i;
            EXPECT_EQ(selection, f.expected) << "frame " << i;
        }
    }
}

// Menus that tell only the row: moving to another row counts.
TEST(MenuHover, RowsOnlyFollowTheRow) {
    // This overload takes a row and an entry. The first call at row 3 only records the row; moving
    // to row 4 selects entry 2.
    bm::MenuHover hover;
    int32_t selection = 0;
    EXPECT_TRUE(hover.follow(3, 1, selection));
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(hover.follow(4, 2, selection));
    EXPECT_EQ(selection, 2);
    selection = 0;
    // Staying on row 4 is not movement, so the selection reset to 0 survives.
    EXPECT_TRUE(hover.follow(4, 2, selection));
    EXPECT_EQ(selection, 0);
}

}  // namespace
