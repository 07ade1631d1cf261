#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/grid_dump.h"

namespace {

using platform::Cell;
using platform::CellGrid;

// Rows of a dump after its heading.
std::vector<std::string> rows_of(const std::string& dump) {
    std::vector<std::string> rows;
    size_t at = dump.find('\n') + 1;
    for (size_t end; (end = dump.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(dump.substr(at, end - at));
    return rows;
}

// A grid of 2 columns by 3 rows, stored column by column: each cell lands
// at its own column and row, and everything past the grid is blank.
TEST(GridDump, CellsLandWhereTheyAreAndThePastIsBlank) {
    std::vector<Cell> cells(6, Cell{' ', 7, 0, 0});
    cells[0 * 3 + 2] = {'A', 4, 1, 1};    // column 0, row 2: bright red on blue
    cells[1 * 3 + 0] = {1, 15, 0xFF, 0};  // column 1, row 0: a face, no palette background
    cells[1 * 3 + 1] = {0, 0x80, 0, 0};   // column 1, row 1: glyph 0 as a space, no palette foreground
    const CellGrid grid{cells.data(), 2, 3};

    const std::string glyphs = platform::glyph_dump(grid, 7);
    EXPECT_EQ(glyphs.rfind("=== frame 7 ===\n", 0), 0u);
    const auto glyph_rows = rows_of(glyphs);
    ASSERT_EQ(glyph_rows.size(), 25u);
    EXPECT_EQ(glyph_rows[0], " \u263A" + std::string(78, ' '));
    EXPECT_EQ(glyph_rows[1], std::string(80, ' '));
    EXPECT_EQ(glyph_rows[2], "A" + std::string(79, ' '));
    EXPECT_EQ(glyph_rows[24], std::string(80, ' '));

    const auto attr_rows = rows_of(platform::attrs_dump(grid, 7));
    ASSERT_EQ(attr_rows.size(), 25u);
    EXPECT_EQ(attr_rows[0], "70f?" + std::string(156, '0'));
    EXPECT_EQ(attr_rows[1], "70?0" + std::string(156, '0'));
    EXPECT_EQ(attr_rows[2], "c170" + std::string(156, '0'));

    // Before the first frame there is no grid: all blank.
    EXPECT_EQ(rows_of(platform::glyph_dump(CellGrid{}, 0))[0], std::string(80, ' '));
}

}  // namespace
