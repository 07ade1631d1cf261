// The look box stands beside its cell: never over it, always inside the
// cave's rows and the screen's columns, wherever the cell is.

#include "screens/look_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LookBox, NeverCoversItsCellAndStaysInTheCave) {
    for (int lines = 1; lines <= 6; ++lines) {
        for (int width : {1, 30, 60}) {
            const std::vector<std::string> text(static_cast<size_t>(lines),
                                                std::string(static_cast<size_t>(width), 'x'));
            for (int y = 0; y < 23; ++y) {
                for (int x = 0; x < 80; ++x) {
                    const bm::BoxPlace box = bm::place_look_box(x, y, text);
                    SCOPED_TRACE(std::to_string(lines) + " lines of " + std::to_string(width) + " at " +
                                 std::to_string(x) + "," + std::to_string(y));
                    ASSERT_TRUE(y < box.row || y >= box.row + box.height) << "over its cell's row";
                    ASSERT_GE(box.row, 0);
                    ASSERT_LE(box.row + box.height, 23);
                    ASSERT_GE(box.column, 0);
                    ASSERT_LE(box.column + box.width, 80);
                }
            }
        }
    }
}

}  // namespace
