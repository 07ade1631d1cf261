#include "platform/terminal/half_block_picture.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool row_is_blank(const CellGrid& grid, int row) {
    for (int column = 0; column < grid.columns; ++column) {
        const Cell& cell = grid.cells[column * grid.rows + row];
        if ((cell.glyph != 0 && cell.glyph != ' ') || cell.bg != 0) return false;
    }
    return true;
}

// The texel span [begin, end) a stretch [a, b] of texture coordinates covers.
void texel_span(float a, float b, int size, int& begin, int& end) {
    const float low = std::min(a, b) * static_cast<float>(size);
    const float high = std::max(a, b) * static_cast<float>(size);
    begin = std::clamp(static_cast<int>(std::floor(low + 1e-4f)), 0, size - 1);
    end = std::clamp(static_cast<int>(std::ceil(high - 1e-4f)), begin + 1, size);
}

}  // namespace

HalfBlockPicture lay_out_picture(const ImageView& image, int x, int y, int viewport_width, int viewport_height,
                                 const CellGrid& grid) {
    HalfBlockPicture picture;
    const int grid_columns = grid.columns, grid_rows = grid.rows;
    if (image.empty() || viewport_width <= 0 || viewport_height <= 0 || grid.count() == 0) return picture;
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    const float width = static_cast<float>(image.width), height = static_cast<float>(image.height);

    const int top_row = static_cast<int>(std::floor(top * static_cast<float>(grid_rows) /
                                                    static_cast<float>(viewport_height)));
    if (top_row < 0 || top_row >= grid_rows) return picture;
    int free_rows = 0;
    while (top_row + free_rows < grid_rows && row_is_blank(grid, top_row + free_rows))
        ++free_rows;
    if (top_row + free_rows < grid_rows && free_rows > 1) --free_rows;  // a blank row above the text
    if (free_rows == 0) return picture;

    int pixel_rows = 2 * free_rows;
    int pixel_columns = static_cast<int>(std::lround(width * static_cast<float>(pixel_rows) / height));
    if (pixel_columns > grid_columns) {
        pixel_columns = grid_columns;
        pixel_rows = std::max(1, static_cast<int>(std::lround(height * static_cast<float>(pixel_columns) / width)));
    }
    if (pixel_columns <= 0) return picture;

    const float centre = (left + left + width) / 2 * static_cast<float>(grid_columns) /
                         static_cast<float>(viewport_width);
    picture.columns = pixel_columns;
    picture.rows = (pixel_rows + 1) / 2;
    picture.row = top_row;
    picture.column = std::clamp(static_cast<int>(std::lround(centre - static_cast<float>(pixel_columns) / 2)), 0,
                                grid_columns - pixel_columns);
    picture.cells.assign(static_cast<size_t>(picture.columns) * static_cast<size_t>(picture.rows), HalfBlock{});

    auto channel = [](double value) {
        return static_cast<uint8_t>(std::clamp(std::lround(static_cast<float>(value)), 0L, 255L));
    };
    for (int py = 0; py < pixel_rows; ++py) {
        int row_begin = 0, row_end = 0;
        texel_span(static_cast<float>(py) / static_cast<float>(pixel_rows),
                   static_cast<float>(py + 1) / static_cast<float>(pixel_rows), image.height, row_begin, row_end);
        for (int px = 0; px < pixel_columns; ++px) {
            int column_begin = 0, column_end = 0;
            texel_span(static_cast<float>(px) / static_cast<float>(pixel_columns),
                       static_cast<float>(px + 1) / static_cast<float>(pixel_columns), image.width, column_begin,
                       column_end);
            // Averaged by alpha, so see-through texels lend no colour.
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (int ty = row_begin; ty < row_end; ++ty) {
                for (int tx = column_begin; tx < column_end; ++tx) {
                    const uint8_t* texel = &image.rgba[(static_cast<size_t>(ty) * image.width + tx) * 4];
                    red += texel[0] * texel[3];
                    green += texel[1] * texel[3];
                    blue += texel[2] * texel[3];
                    alpha += texel[3];
                }
            }
            const double count = static_cast<double>(row_end - row_begin) * (column_end - column_begin);
            if (alpha < count * 255 / 2) continue;
            const Rgb colour{channel(red / alpha), channel(green / alpha), channel(blue / alpha)};
            HalfBlock& cell = picture.cells[static_cast<size_t>(py / 2 * picture.columns + px)];
            if (py % 2 == 0) {
                cell.has_top = true;
                cell.top = colour;
            } else {
                cell.has_bottom = true;
                cell.bottom = colour;
            }
        }
    }
    return picture;
}

}  // namespace platform
