#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/half_block_picture.h"

namespace {

using platform::HalfBlockPicture;
using platform::Rgb;

constexpr int COLUMNS = 80, ROWS = 25;
constexpr Rgb RED{200, 0, 0}, BLUE{0, 0, 200};

// A grid of blank cells with an X at column 5 of `row`.
std::vector<platform::Cell> grid_with_text_at(int row) {
    std::vector<platform::Cell> cells(COLUMNS * ROWS, platform::Cell{0, 0, 0, 0});
    if (row >= 0) cells[5 * ROWS + row].glyph = 'X';
    return cells;
}

platform::CellGrid grid(const std::vector<platform::Cell>& cells) { return {cells.data(), COLUMNS, ROWS}; }

// `width` × `height` pixels, rows from the top: the top half red, the bottom
// half blue, the last column see-through.
struct Image {
    int width, height;
    std::vector<uint8_t> rgba;
    platform::ImageView view() const { return {1, 1, width, height, rgba.data()}; }
};
Image two_colour_picture(int width, int height) {
    Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = &image.rgba[(size_t(y) * width + x) * 4];
            const Rgb colour = y < height / 2 ? RED : BLUE;
            texel[0] = colour.red;
            texel[1] = colour.green;
            texel[2] = colour.blue;
            texel[3] = x == width - 1 ? 0 : 255;
        }
    }
    return image;
}

HalfBlockPicture lay_out(const Image& image, int x, int y, const std::vector<platform::Cell>& cells) {
    return platform::lay_out_picture(image.view(), x, y, 640, 300, grid(cells));
}

TEST(HalfBlockPicture, FillsTheBlankRowsAboveTheTextKeepingItsShape) {
    const std::vector<platform::Cell> cells = grid_with_text_at(10);
    // A square picture centred on the 640-pixel viewport (column 40).
    const HalfBlockPicture picture = lay_out(two_colour_picture(4, 4), 318, 0, cells);
    // Rows 0 to 9 are blank; one stays blank above the text: 9 rows, 18
    // pixels high and so 18 wide.
    EXPECT_EQ(picture.row, 0);
    EXPECT_EQ(picture.rows, 9);
    EXPECT_EQ(picture.columns, 18);
    EXPECT_EQ(picture.column, 31);
    ASSERT_EQ(picture.cells.size(), 18u * 9u);

    // The picture is upright: red over blue, the middle row split between them.
    for (int row = 0; row < 9; ++row) {
        const platform::HalfBlock& cell = picture.at(0, row);
        ASSERT_TRUE(cell.has_top && cell.has_bottom) << row;
        EXPECT_EQ(cell.top, row <= 4 ? RED : BLUE) << row;
        EXPECT_EQ(cell.bottom, row < 4 ? RED : BLUE) << row;
        // The see-through column stays see-through.
        EXPECT_FALSE(picture.at(17, row).has_top || picture.at(17, row).has_bottom) << row;
    }
}

TEST(HalfBlockPicture, WidePictureIsNarrowedToTheGrid) {
    const std::vector<platform::Cell> cells = grid_with_text_at(-1);
    // 400 × 20 pixels over a grid with no text at all: all 25 rows are free,
    // but 80 columns hold only 4 pixel rows of it.
    const HalfBlockPicture picture = lay_out(two_colour_picture(400, 20), 120, 0, cells);
    EXPECT_EQ(picture.columns, 80);
    EXPECT_EQ(picture.rows, 2);
    EXPECT_EQ(picture.column, 0);
}

TEST(HalfBlockPicture, NoRoomNoPicture) {
    const Image image = two_colour_picture(4, 4);
    // Text in the picture's top row.
    std::vector<platform::Cell> cells = grid_with_text_at(0);
    EXPECT_TRUE(lay_out(image, 318, 0, cells).cells.empty());
    // A coloured background counts as something on the row.
    cells = grid_with_text_at(-1);
    cells[40 * ROWS + 0].bg = 1;
    EXPECT_TRUE(lay_out(image, 318, 0, cells).cells.empty());
    // Below the viewport, or a picture without pixels (one that did not read).
    cells = grid_with_text_at(-1);
    EXPECT_TRUE(lay_out(image, 318, 400, cells).cells.empty());
    EXPECT_TRUE(platform::lay_out_picture({1, 1, 0, 0, nullptr}, 318, 0, 640, 300, grid(cells)).cells.empty());
}

TEST(HalfBlockPicture, StartsAtTheRowOfItsTopEdge) {
    const std::vector<platform::Cell> cells = grid_with_text_at(20);
    const HalfBlockPicture picture = lay_out(two_colour_picture(4, 4), 318, 60, cells);
    EXPECT_EQ(picture.row, 5);
    EXPECT_EQ(picture.rows, 14);  // rows 5 to 19, less the one above the text
}

}  // namespace
