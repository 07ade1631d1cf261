#pragma once
// The 80 × 25 character grid every screen prints into. Screens move the
// cursor, set a colour and print; `present` hands the cells to the display
// once per frame.

#include <climits>
#include <cstdint>
#include <string>

#include "platform/cells.h"

namespace bm {

using ScreenCell = platform::Cell;

// Receives the presented grid (the shell: tile window plus render flag). The
// view is valid only during the call.
class CellPresenter {
public:
    virtual ~CellPresenter() = default;
    virtual void present_cells(const platform::CellGrid& grid) = 0;
};

class ScreenBuffer {
public:
    static constexpr int32_t COLUMNS = platform::GRID_COLUMNS;
    static constexpr int32_t ROWS = platform::GRID_ROWS;
    static constexpr int32_t CELL_COUNT = COLUMNS * ROWS;

    ScreenBuffer() = default;
    explicit ScreenBuffer(CellPresenter* presenter) : presenter_(presenter) {}
    void set_presenter(CellPresenter* presenter) { presenter_ = presenter; }

    // Row first, as every caller passes it; off-screen positions go to the
    // middle. These three are here, inline, as every screen calls them for
    // each cell of every frame.
    void move_cursor(int32_t row, int32_t column);
    void set_colour(int16_t fg, int16_t bg, uint8_t bright);
    void put_char(uint8_t glyph);
    void print(const char* text, size_t length);
    void print(const char* text);
    void print(const std::string& text) { print(text.data(), text.size()); }
    void clear_screen();
    void clear_clip();
    void set_clip(int32_t x_min, int32_t x_max, int32_t y_min, int32_t y_max);
    void present();
    void print_centred_title(const std::string& text);

    const ScreenCell& cell(int32_t column, int32_t row) const { return screen_cells[column * ROWS + row]; }
    platform::CellGrid grid() const { return {screen_cells, COLUMNS, ROWS}; }
    // The cells of one row as plain text (glyph 0 as a space), for tests and tools.
    std::string row_text(int32_t row) const;

    int32_t cursor_x = 0;
    int32_t cursor_y = 0;
    int16_t fg = 0;
    int16_t bg = 0;
    uint8_t bright = 0;
    ScreenCell screen_cells[CELL_COUNT] = {};  // column-major: x × 25 + y
    int32_t clip_x_min = 0, clip_x_max = 0, clip_y_min = 0, clip_y_max = 0;

private:
    CellPresenter* presenter_ = nullptr;
};

inline void ScreenBuffer::move_cursor(int32_t row, int32_t column) {
    if (column >= 0 && column < COLUMNS && row >= 0 && row < ROWS) {
        cursor_x = column;
        cursor_y = row;
    } else {
        cursor_x = 40;
        cursor_y = 12;
    }
}

inline void ScreenBuffer::set_colour(int16_t new_fg, int16_t new_bg, uint8_t new_bright) {
    fg = new_fg;
    bg = new_bg;
    bright = new_bright;
}

inline void ScreenBuffer::put_char(uint8_t glyph) {
    if (clip_x_min <= cursor_x && cursor_x <= clip_x_max && clip_y_min <= cursor_y && cursor_y <= clip_y_max) {
        // The clip rectangle never reaches outside the grid, so the cell exists.
        screen_cells[cursor_x * ROWS + cursor_y] = {glyph, static_cast<uint8_t>(fg & 0xFF),
                                                    static_cast<uint8_t>(bg & 0xFF), bright};
    }
    // No wrap and no scrolling: a long line simply runs off the right edge.
    if (cursor_x < INT32_MAX) ++cursor_x;
}

}  // namespace bm
