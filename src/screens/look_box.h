#pragma once
// The guided look at one cell: what the kobolds know of it in a few lines,
// drawn in a small box beside the cell, above or below it and never over it.

#include <cstdint>
#include <string>
#include <vector>

namespace bm {

class ScreenBuffer;
class World;
struct CellLook;

// A line each: who stands there, what lies there, the pit, who sees it.
std::vector<std::string> look_words(const World& world, const CellLook& look);

// The box's top row and left column for `lines` beside cell (x, y); the box
// is two wider and two taller than the text, its rows all above the cell's
// or all below, within the cave's rows.
struct BoxPlace {
    int32_t row = 0, column = 0, width = 0, height = 0;
};
BoxPlace place_look_box(int32_t x, int32_t y, const std::vector<std::string>& lines);

void draw_look_box(ScreenBuffer& screen, int32_t x, int32_t y, const std::vector<std::string>& lines);

}  // namespace bm
