#pragma once
// A picture the game draws (the title) shown on a character grid: scaled into
// the blank rows below its top edge and drawn as half blocks, two pixels to a
// cell, one above the other.

#include <cstddef>
#include <cstdint>
#include <string>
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

// The image rows of a band of lettering across the top of `image`, counted
// down to where the rest of the picture begins below the see-through gap
// under it; 0 when the picture begins with no such band in its top half.
int lettering_rows(const ImageView& image);

// A picture with a name: the picture's lettering, unreadable in half blocks,
// replaced by the name set as text.
struct TitledPicture {
    HalfBlockPicture picture;  // the picture below the lettering
    int name_column = 0, name_row = 0;
    // The name's rows on the grid: in block letters ('#' inked) when they fit,
    // else the name itself on one row; empty: no name.
    std::vector<std::string> name;
    bool block = false;             // the rows are block letters
    std::vector<Rgb> name_colours;  // one a row: the lettering's own colours
};

// As lay_out_picture; when the picture has a band of lettering and `name`
// is not empty, the name takes the lettering's place and the rest of the
// picture the rows under it. Otherwise the whole picture, and no name.
TitledPicture lay_out_titled_picture(const ImageView& image, int x, int y, int viewport_width, int viewport_height,
                                     const CellGrid& grid, const std::string& name);

}  // namespace platform
