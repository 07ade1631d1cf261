#include "interface/menu_hover.h"

#include <gtest/gtest.h>

namespace {

// The selection follows the pointer onto a new row, but a key that moved it
// away is not undone while the pointer rests; rows without an entry leave it.
TEST(MenuHover, FollowsThePointerOnlyWhenItComesOntoAnEntry) {
    bm::MenuHover hover;
    int32_t selection = 0;
    EXPECT_TRUE(hover.follow(3, 1, selection));
    EXPECT_EQ(selection, 1);
    selection = 2;  // a key moved it
    EXPECT_TRUE(hover.follow(3, 1, selection));
    EXPECT_EQ(selection, 2);
    EXPECT_FALSE(hover.follow(7, -1, selection));
    EXPECT_EQ(selection, 2);
    EXPECT_TRUE(hover.follow(3, 1, selection));  // back onto the entry
    EXPECT_EQ(selection, 1);
}

}  // namespace
