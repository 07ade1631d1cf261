/*
 * Shows a picture on a character grid as half-block cells. picture_place turns the picture's pixel
 * position into a top row, a run of blank rows below it and a centre column. lay_out_in_rows
 * scales the image into those rows and the grid's width, averaging each output pixel from the
 * texels it covers. lay_out_titled_picture also finds a band of lettering at the image's top and
 * puts the name there, in block letters or plain text coloured from the band, with the rest of the
 * image laid out under it.
 */
#include "platform/terminal/half_block_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/terminal/block_letters.h"

namespace platform {

namespace {

// grid.cells is column-major, indexed column * rows + row; a cell counts as blank when its glyph
// is 0 or a space and its background is 0.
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
    // The 1e-4 nudges keep float error from reaching into a neighbouring texel, and the clamps
    // keep every span inside the image and at least one texel long: a = 0.25 and b = 0.5 with size
    // 10 give low 2.5 and high 5, so texels 2 to 4.
    begin = std::clamp(static_cast<int>(std::floor(low + 1e-4f)), 0, size - 1);
    end = std::clamp(static_cast<int>(std::ceil(high - 1e-4f)), begin + 1, size);
}

}  // namespace

// The picture scaled into `free_rows` rows from `top_row` down, centred on
// the column `centre` (in columns, fractional).
static HalfBlockPicture lay_out_in_rows(const ImageView& image, int top_row, int free_rows, float centre,
                                        int grid_columns) {
    HalfBlockPicture picture;
    if (image.empty() || free_rows <= 0 || grid_columns <= 0) return picture;
    const float width = static_cast<float>(image.width), height = static_cast<float>(image.height);
    // Each cell stacks two pixels, so the free rows give twice as many pixel rows, and the width
    // follows the image's proportions: a 200 x 100 image in 10 rows gets 20 pixel rows and 40
    // pixel columns.
    int pixel_rows = 2 * free_rows;
    int pixel_columns = static_cast<int>(std::lround(width * static_cast<float>(pixel_rows) / height));
    // When that is too wide for the grid, the width is capped at the grid's columns and the height
    // recomputed, never below one pixel row.
    if (pixel_columns > grid_columns) {
        pixel_columns = grid_columns;
        pixel_rows = std::max(1, static_cast<int>(std::lround(height * static_cast<float>(pixel_columns) / width)));
    }
    if (pixel_columns <= 0) return picture;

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
            // A pixel whose texels average under half opacity stays see-through, which also keeps
            // alpha above zero for the divisions below; four texels need an alpha total of at
            // least 510.
            if (alpha < count * 255 / 2) continue;
            const Rgb colour{channel(red / alpha), channel(green / alpha), channel(blue / alpha)};
            // py / 2 picks the cell's row and py % 2 its half: even pixel rows fill top halves and
            // odd ones bottom halves, so an odd pixel row count leaves the last row's bottom
            // halves empty.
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

namespace {

// Where a picture at (x, y) lands: its top row, the blank rows it may take
// and the column of its centre; false when there is no room.
bool picture_place(const ImageView& image, int x, int y, int viewport_width, int viewport_height, const CellGrid& grid,
                   int& top_row, int& free_rows, float& centre) {
    if (image.empty() || viewport_width <= 0 || viewport_height <= 0 || grid.count() == 0) return false;
    const float left = static_cast<float>(x), top = static_cast<float>(y);
    // y is scaled from viewport pixels to grid rows; a top outside the grid leaves no place.
    top_row = static_cast<int>(std::floor(top * static_cast<float>(grid.rows) / static_cast<float>(viewport_height)));
    if (top_row < 0 || top_row >= grid.rows) return false;
    free_rows = 0;
    while (top_row + free_rows < grid.rows && row_is_blank(grid, top_row + free_rows)) ++free_rows;
    // The gap row is given back only when more than one blank row was found and the run stopped at
    // a row with content rather than at the grid's bottom.
    if (top_row + free_rows < grid.rows && free_rows > 1) --free_rows;  // a blank row above the text
    // This is the midpoint of the image's pixel span, scaled from viewport width to columns: a
    // 100-pixel-wide image at x = 50 in an 800-pixel viewport of 80 columns centres on column 10.
    centre = (left + left + static_cast<float>(image.width)) / 2 * static_cast<float>(grid.columns) /
             static_cast<float>(viewport_width);
    return free_rows > 0;
}

bool row_is_see_through(const ImageView& image, int y) {
    const uint8_t* row = &image.rgba[static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4];
    for (int x = 0; x < image.width; ++x)
        if (row[x * 4 + 3] >= 128) return false;
    return true;
}

// The weights sum to 1000, so this is brightness scaled by 1000, from 0 to 255000.
int luminance(const uint8_t* texel) { return 299 * texel[0] + 587 * texel[1] + 114 * texel[2]; }

// The colour of the lettering in image rows [begin, end): the brighter half
// of its opaque texels (the letters), leaving out the dark outline round them.
Rgb lettering_colour(const ImageView& image, int begin, int end) {
    int64_t total = 0, count = 0;
    for (int y = begin; y < end; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (texel[3] < 128) continue;
            total += luminance(texel);
            ++count;
        }
    if (count == 0) return {255, 255, 255};
    // Texels at or above the mean brightness are taken as the letters; the brightest opaque texel
    // always reaches the mean, so bright is never zero below.
    const int64_t mean = total / count;
    int64_t red = 0, green = 0, blue = 0, bright = 0;
    for (int y = begin; y < end; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* texel = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (texel[3] < 128 || luminance(texel) < mean) continue;
            red += texel[0];
            green += texel[1];
            blue += texel[2];
            ++bright;
        }
    return {static_cast<uint8_t>(red / bright), static_cast<uint8_t>(green / bright),
            static_cast<uint8_t>(blue / bright)};
}

}  // namespace

HalfBlockPicture lay_out_picture(const ImageView& image, int x, int y, int viewport_width, int viewport_height,
                                 const CellGrid& grid) {
    int top_row = 0, free_rows = 0;
    float centre = 0;
    if (!picture_place(image, x, y, viewport_width, viewport_height, grid, top_row, free_rows, centre)) return {};
    return lay_out_in_rows(image, top_row, free_rows, centre, grid.columns);
}

int lettering_rows(const ImageView& image) {
    if (image.empty()) return 0;
    const int half = image.height / 2;
    // Skips clear rows, then an opaque band, then the clear gap under it; the band must both start
    // and end in the top half. In a 40-row image with rows 0-1 clear, 2-9 opaque and 10-12 clear,
    // the result is 13.
    int y = 0;
    while (y < half && row_is_see_through(image, y)) ++y;
    if (y >= half) return 0;
    while (y < half && !row_is_see_through(image, y)) ++y;
    if (y >= half) return 0;
    while (y < image.height && row_is_see_through(image, y)) ++y;
    return y;
}

TitledPicture lay_out_titled_picture(const ImageView& image, int x, int y, int viewport_width, int viewport_height,
                                     const CellGrid& grid, const std::string& name) {
    TitledPicture titled;
    int top_row = 0, free_rows = 0;
    float centre = 0;
    if (!picture_place(image, x, y, viewport_width, viewport_height, grid, top_row, free_rows, centre)) return titled;
    const int lettering = name.empty() ? 0 : lettering_rows(image);
    if (lettering == 0) {
        titled.picture = lay_out_in_rows(image, top_row, free_rows, centre, grid.columns);
        return titled;
    }

    // Block letters where they fit, a blank row above them when there is
    // room and one under them before the rest of the picture; else the
    // name as it is on the top row.
    std::vector<std::string> letters = block_letters(name);
    // Block letters need their joined width to fit the grid's columns and need five free rows;
    // otherwise the name is cut to the grid's width on one row.
    const bool block =
        !letters.empty() && static_cast<int>(letters[0].size()) <= grid.columns && free_rows >= BLOCK_LETTER_ROWS;
    if (block) {
        titled.name = std::move(letters);
        titled.block = true;
    } else {
        titled.name = {name.substr(0, static_cast<size_t>(grid.columns))};
    }
    const int width = static_cast<int>(titled.name[0].size()), height = static_cast<int>(titled.name.size());
    // The blank row above the block letters is taken only when at least nine rows are free.
    const int lead = block && free_rows >= BLOCK_LETTER_ROWS + 4 ? 1 : 0;
    titled.name_row = top_row + lead;
    titled.name_column = std::clamp(static_cast<int>(std::lround(centre - static_cast<float>(width) / 2)), 0,
                                    std::max(0, grid.columns - width));
    // The lettering's colours, top to bottom, a band of it to each row.
    int first = 0;
    while (first < lettering && row_is_see_through(image, first)) ++first;
    // first to last is the opaque band, and each name row takes an even share of it for its
    // colour, at least one image row. A band of rows 2 to 10 over five name rows gives row 0 image
    // row 2 and row 1 image rows 3 and 4.
    int last = first;
    while (last < lettering && !row_is_see_through(image, last)) ++last;
    for (int row = 0; row < height; ++row) {
        const int begin = first + (last - first) * row / height;
        const int end = std::max(begin + 1, first + (last - first) * (row + 1) / height);
        titled.name_colours.push_back(lettering_colour(image, begin, end));
    }

    const int below = top_row + lead + height + 1;
    const int rows_left = top_row + free_rows - below;
    // Nothing is laid out below when the lettering fills the image or no rows remain after the
    // name and its gap.
    if (lettering < image.height && rows_left > 0) {
        const ImageView rest{image.id, image.version, image.width, image.height - lettering,
                             image.rgba + static_cast<size_t>(lettering) * static_cast<size_t>(image.width) * 4};
        titled.picture = lay_out_in_rows(rest, below, rows_left, centre, grid.columns);
    }
    return titled;
}

}  // namespace platform
