#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/block_letters.h"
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

namespace {

constexpr Rgb GOLD{250, 200, 90}, OUTLINE{40, 20, 5}, GREEN{40, 140, 40};

// 40 × 40 pixels: rows 2 to 9 a band of lettering (gold strokes in a dark
// outline), rows 10 to 19 see-through, green below; or, without the band,
// green from row 10 down alone.
Image lettered_picture(bool lettering) {
    const int width = 40, height = 40;
    Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* texel = &image.rgba[(size_t(y) * width + x) * 4];
            Rgb colour{};
            bool opaque = false;
            if (lettering && y >= 2 && y < 10) {
                opaque = true;
                colour = x % 3 == 0 ? OUTLINE : GOLD;
            } else if (y >= 20) {
                opaque = true;
                colour = GREEN;
            }
            texel[0] = colour.red;
            texel[1] = colour.green;
            texel[2] = colour.blue;
            texel[3] = opaque ? 255 : 0;
        }
    }
    return image;
}

TEST(TitledPicture, TheLetteringBandIsFoundBelowItsGap) {
    EXPECT_EQ(platform::lettering_rows(lettered_picture(true).view()), 20);
    // Opaque from the top down with no gap in the top half: no lettering.
    EXPECT_EQ(platform::lettering_rows(two_colour_picture(10, 10).view()), 0);
    EXPECT_EQ(platform::lettering_rows(lettered_picture(false).view()), 0);
    // A see-through picture, and one that is only a band.
    Image clear{8, 8, std::vector<uint8_t>(8 * 8 * 4, 0)};
    EXPECT_EQ(platform::lettering_rows(clear.view()), 0);
}

TEST(TitledPicture, TheNameTakesTheLetteringsPlaceInItsColours) {
    const struct {
        const char* name;
        int text_row;     // the first row of text under the picture
        int name_row;     // where the name starts
        bool block;       // in block letters
        int picture_row;  // where the picture below starts; -1: none
    } cases[] = {
        // Room for block letters with a blank row round them: name on rows
        // 1 to 5, the picture from row 7 to the row above the blank one.
        {"Burrowmire", 17, 1, true, 7},
        // Just room for the letters and one blank row under them.
        {"Burrowmire", 7, 0, true, -1},
        // No room for block letters: the name as it is on the top row.
        {"Burrowmire", 5, 0, false, 2},
        // Letters the block font lacks: the name as it is.
        {"Burrow~mire", 17, 0, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " over text at " + std::to_string(c.text_row));
        const Image image = lettered_picture(true);
        const std::vector<platform::Cell> cells = grid_with_text_at(c.text_row);
        const platform::TitledPicture titled =
            platform::lay_out_titled_picture(image.view(), 300, 0, 640, 300, grid(cells), c.name);
        ASSERT_FALSE(titled.name.empty());
        EXPECT_EQ(titled.block, c.block);
        EXPECT_EQ(titled.name_row, c.name_row);
        ASSERT_EQ(titled.name_colours.size(), titled.name.size());
        // The strokes' colour, not the outline's.
        for (const Rgb& colour : titled.name_colours) EXPECT_EQ(colour, GOLD);
        if (c.block) {
            EXPECT_EQ(titled.name, platform::block_letters(c.name));
        } else {
            EXPECT_EQ(titled.name, std::vector<std::string>{c.name});
        }
        // Centred on the picture's centre, column 40.
        const int width = static_cast<int>(titled.name[0].size());
        EXPECT_NEAR(titled.name_column + width / 2.0, 40, 1);
        if (c.picture_row < 0) {
            EXPECT_EQ(titled.picture.rows, 0);
            continue;
        }
        // Only the picture under the lettering and its gap: green throughout.
        ASSERT_GT(titled.picture.rows, 0);
        EXPECT_EQ(titled.picture.row, c.picture_row);
        EXPECT_LT(titled.picture.row + titled.picture.rows, c.text_row);
        for (const platform::HalfBlock& half : titled.picture.cells) {
            ASSERT_TRUE(half.has_top);
            EXPECT_EQ(half.top, GREEN);
        }
    }
}

TEST(TitledPicture, WithoutLetteringOrANameTheWholePictureShows) {
    const std::vector<platform::Cell> cells = grid_with_text_at(17);
    for (const auto& [image, name] : {std::pair{lettered_picture(false), std::string("Burrowmire")},
                                      std::pair{lettered_picture(true), std::string()}}) {
        const platform::TitledPicture titled =
            platform::lay_out_titled_picture(image.view(), 300, 0, 640, 300, grid(cells), name);
        EXPECT_TRUE(titled.name.empty());
        const HalfBlockPicture whole = platform::lay_out_picture(image.view(), 300, 0, 640, 300, grid(cells));
        EXPECT_EQ(titled.picture.row, whole.row);
        EXPECT_EQ(titled.picture.rows, whole.rows);
        EXPECT_EQ(titled.picture.columns, whole.columns);
    }
}

TEST(BlockLetters, SetsTheNameInFiveRowsOfWholeCells) {
    const std::vector<std::string> rows = platform::block_letters("Hi 1");
    ASSERT_EQ(rows.size(), 5u);
    // H, a column apart, I, a column apart, the two-column space, a column apart, 1.
    EXPECT_EQ(rows[0], "#   # ###     # ");
    EXPECT_EQ(rows[2], "#####  #      # ");
    EXPECT_EQ(rows[4], "#   # ###    ###");
    EXPECT_TRUE(platform::block_letters("").empty());
    EXPECT_TRUE(platform::block_letters("caf\xc3\xa9").empty());
}

}  // namespace
