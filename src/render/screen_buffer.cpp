#include "render/screen_buffer.h"

#include <algorithm>
#include <cstring>

namespace bm {

void ScreenBuffer::print(const char* text, size_t length) {
    size_t i = 0;
    if (length == 0) return;
    while (true) {
        if (cursor_x >= COLUMNS) return;
        if (cursor_x < 0) {
            // Characters left of the screen are skipped, not drawn at column 0.
            i += static_cast<size_t>(-static_cast<int64_t>(cursor_x));
            cursor_x = 0;
            if (i >= length) return;
        }
        put_char(static_cast<uint8_t>(text[i]));
        ++i;
        if (i >= length) return;
    }
}

void ScreenBuffer::print(const char* text) {
    if (text) print(text, std::strlen(text));
}

void ScreenBuffer::clear_screen() {
    for (ScreenCell& cell : screen_cells) cell = {32, 0, 0, 0};
}

void ScreenBuffer::clear_clip() {
    for (int32_t x = clip_x_min; x <= clip_x_max; ++x)
        for (int32_t y = clip_y_min; y <= clip_y_max; ++y) screen_cells[x * ROWS + y] = {32, 0, 0, 0};
}

void ScreenBuffer::set_clip(int32_t x_min, int32_t x_max, int32_t y_min, int32_t y_max) {
    // Only the outer bounds are checked: a rectangle that is empty or starts
    // past the edge writes nothing, which is what callers rely on.
    clip_x_min = std::max(x_min, 0);
    clip_x_max = std::min(x_max, COLUMNS - 1);
    clip_y_min = std::max(y_min, 0);
    clip_y_max = std::min(y_max, ROWS - 1);
}

void ScreenBuffer::present() {
    if (presenter_) presenter_->present_cells(grid());
}

void ScreenBuffer::print_centred_title(const std::string& title) {
    clear_screen();
    if (title.empty()) return;
    std::string text = title;
    if (text.size() > 78) {
        text.resize(78);
        // A title padded with spaces stays padded on the right when cut.
        if (text[0] == ' ') text[77] = ' ';
        if (text[1] == ' ') text[76] = ' ';
    }
    int32_t length = static_cast<int32_t>(text.size());
    move_cursor(0, 39 - (length - 1) / 2);
    set_colour(7, 0, 1);
    print(text);
}

std::string ScreenBuffer::row_text(int32_t row) const {
    std::string text;
    for (int32_t x = 0; x < COLUMNS; ++x) {
        uint8_t glyph = cell(x, row).glyph;
        text += glyph == 0 ? ' ' : static_cast<char>(glyph);
    }
    return text;
}

}  // namespace bm
