// The shipped art: what the game and its screens rely on in each file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "render/bitmap.h"

namespace {

// Run from the repository root.
const std::string ART = "data/art/";

bool opaque(const bm::Bitmap& b, int x, int y_from_top) {
    return b.pixels[(size_t(b.height - 1 - y_from_top) * b.width + x) * 4 + 3] != 0;
}

// Rows of one 8 x 12 glyph of the font as text, '#' for ink.
std::vector<std::string> glyph(const bm::Bitmap& font, int code) {
    std::vector<std::string> rows(12, std::string(8, '.'));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            if (opaque(font, (code % 16) * 8 + x, (code / 16) * 12 + y)) rows[y][x] = '#';
    return rows;
}

int ink(const std::vector<std::string>& rows) {
    int count = 0;
    for (const std::string& row : rows) count += int(std::count(row.begin(), row.end(), '#'));
    return count;
}

TEST(ArtFiles, TheFontIsA16By16TableOfWhite8By12GlyphsOnMagenta) {
    std::optional<bm::Bitmap> rgb = bm::read_bmp_rgb(ART + "curses.bmp");
    std::optional<bm::Bitmap> font = bm::read_bmp_rgba(ART + "curses.bmp");
    ASSERT_TRUE(rgb && font);
    ASSERT_EQ(font->width, 128);
    ASSERT_EQ(font->height, 192);
    for (size_t i = 0; i < rgb->pixels.size(); i += 3) {
        const uint8_t* p = &rgb->pixels[i];
        ASSERT_TRUE((p[0] == 255 && p[1] == 255 && p[2] == 255) || (p[0] == 255 && p[1] == 0 && p[2] == 255));
    }
    for (int blank : {0, 32, 255}) EXPECT_EQ(ink(glyph(*font, blank)), 0) << blank;
    for (int code = 1; code < 256; ++code) {
        if (code != 32 && code != 255) {
            EXPECT_GT(ink(glyph(*font, code)), 0) << code;
        }
    }
    EXPECT_EQ(ink(glyph(*font, 219)), 96);  // full block
    const std::vector<std::string> lower = glyph(*font, 220), upper = glyph(*font, 223);
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(lower[y], std::string(8, y >= 6 ? '#' : '.')) << y;
        EXPECT_EQ(upper[y], std::string(8, y < 6 ? '#' : '.')) << y;
    }
    // Box lines reach the cell's edges so that they join up.
    const std::vector<std::string> cross = glyph(*font, 197);  // ┼
    EXPECT_NE(cross[0].find('#'), std::string::npos);
    EXPECT_NE(cross[11].find('#'), std::string::npos);
    EXPECT_TRUE(
        std::any_of(cross.begin(), cross.end(), [](const std::string& r) { return r[0] == '#' && r[7] == '#'; }));
    // The shades get darker, the middle dot is a dot.
    EXPECT_LT(ink(glyph(*font, 176)), ink(glyph(*font, 177)));
    EXPECT_LT(ink(glyph(*font, 177)), ink(glyph(*font, 178)));
    EXPECT_LE(ink(glyph(*font, 250)), 4);
}

TEST(ArtFiles, TheTitleFitsAboveTheMenuAndThePointersHotSpotIsItsTopLeftPixel) {
    std::optional<bm::Bitmap> title = bm::read_bmp_rgba(ART + "title.bmp");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->width, 256);   // centred by a half width of 128
    EXPECT_LE(title->height, 216);  // the menu starts on row 18 at 12 pixels a row
    int clear = 0;
    for (size_t i = 3; i < title->pixels.size(); i += 4) clear += title->pixels[i] == 0;
    EXPECT_GT(clear, 0);
    EXPECT_LT(size_t(clear), title->pixels.size() / 4);

    std::optional<bm::Bitmap> pointer = bm::read_bmp_rgba(ART + "mouse.bmp");
    ASSERT_TRUE(pointer);
    EXPECT_TRUE(opaque(*pointer, 0, 0));
    EXPECT_FALSE(opaque(*pointer, pointer->width - 1, 0));

    for (const char* name : {"curses.bmp", "title.bmp", "mouse.bmp"}) {
        std::optional<bm::Bitmap> b = bm::read_bmp_rgb(ART + name);
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->width * 3 % 4, 0) << name << ": rows must need no padding";
    }
    EXPECT_TRUE(std::filesystem::exists(ART + "curses-font-LICENSE.txt"));
}

}  // namespace
