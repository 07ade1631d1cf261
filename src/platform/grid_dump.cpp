/*
 * Turns a character grid into dump text. Both dumps walk the fixed GRID_ROWS by GRID_COLUMNS
 * layout row by row and look each cell up through cell_at, so a smaller or empty grid still gives
 * full rows, its missing cells blank. write_dump then puts the text out.
 */
#include "platform/grid_dump.h"

#include "platform/cp437.h"

namespace platform {

namespace {

// The cell at (column, row), or none outside the grid given.
const Cell* cell_at(const CellGrid& grid, int column, int row) {
    if (grid.count() == 0 || column >= grid.columns || row >= grid.rows) return nullptr;
    // Cells lie column by column: with 25 rows, column 2 row 3 is entry 2 × 25 + 3 = 53.
    return &grid.cells[static_cast<size_t>(column) * grid.rows + row];
}

}  // namespace

std::string glyph_dump(const CellGrid& grid, int frame) {
    std::string text = "=== frame " + std::to_string(frame) + " ===\n";
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            const Cell* cell = cell_at(grid, column, row);
            append_cp437_utf8(text, cell ? cell->glyph : 0);
        }
        text += '\n';
    }
    return text;
}

std::string attrs_dump(const CellGrid& grid, int frame) {
    static const char HEX[] = "0123456789abcdef";
    auto entry = [](int value) { return is_palette_entry(value) ? HEX[value] : '?'; };
    std::string text = "=== attrs " + std::to_string(frame) + " ===\n";
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int column = 0; column < GRID_COLUMNS; ++column) {
            const Cell* cell = cell_at(grid, column, row);
            // A missing cell writes its entries as 0 and 0, and foreground 14 on background 1
            // writes "e1".
            const CellColours colours = cell ? cell_colours(*cell) : CellColours{0, 0};
            text += entry(colours.fg);
            text += entry(colours.bg);
        }
        text += '\n';
    }
    return text;
}

void write_dump(std::FILE* out, const std::string& text) {
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

}  // namespace platform
