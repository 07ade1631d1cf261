#pragma once
// A picture the game draws (the title) shown on a character grid: scaled into
// the blank rows below its top edge and drawn as half blocks, two pixels to a
// cell, one above the other.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/terminal/terminal_colours.h"

namespace platform {

struct HalfBlock {
    bool has_top = false, has_bottom = false;  // false: see-through
    Rgb top, bottom;
};

// Where the picture lands on the grid, row by row.
struct HalfBlockPicture {
    int column = 0, row = 0, columns = 0, rows = 0;
    std::vector<HalfBlock> cells;  // columns × rows, the top row first

    const HalfBlock& at(int c, int r) const { return cells[static_cast<size_t>(r * columns + c)]; }
};

// Lays `image`, its top-left corner at (x, y), out on the grid of the frame,
// shown on a viewport of `viewport_width` × `viewport_height` pixels. The picture
// keeps its top row and its centre; it takes the blank rows from its top down
// to the first row with anything on it, less one to keep apart from it, and
// keeps its proportions (a half block is about square). Pixels mostly
// see-through stay see-through. Empty when there is no room.
HalfBlockPicture lay_out_picture(const ImageView& image, int x, int y, int viewport_width, int viewport_height,
                                 const CellGrid& grid);

}  // namespace platform
