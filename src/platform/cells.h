#pragma once
// The character grid as the game hands it to a back end each frame: cells of
// glyph, foreground, background and brightness, column by column.

#include <cstdint>

namespace platform {

// The game's grid: 80 columns of 25 rows of code-page-437 glyphs.
inline constexpr int GRID_COLUMNS = 80;
inline constexpr int GRID_ROWS = 25;

struct Cell {
    uint8_t glyph;
    uint8_t fg;
    uint8_t bg;
    uint8_t bright;
    bool operator==(const Cell&) const = default;
};

// A view of columns × rows cells; cell (c, r) is cells[c × rows + r].
struct CellGrid {
    const Cell* cells = nullptr;
    int columns = 0;
    int rows = 0;

    int count() const { return cells && columns > 0 && rows > 0 ? columns * rows : 0; }
};

// A cell's colours as palette entries: the foreground takes the bright half
// (+ 8) when the cell is bright, the background never. Colour numbers are
// signed bytes, so an entry may fall outside 0 to 15: no palette colour.
struct CellColours {
    int fg;
    int bg;
};
inline CellColours cell_colours(const Cell& cell) {
    return {static_cast<int8_t>(cell.fg) + (cell.bright != 0 ? 8 : 0), static_cast<int8_t>(cell.bg)};
}
inline bool is_palette_entry(int entry) { return entry >= 0 && entry <= 15; }

}  // namespace platform
