/*
 * Checks GridImage, which turns a column-major grid of cells into RGBA pixels. Each cell takes a
 * glyph from a 16 x 16 font table, with inked pixels in the foreground entry (plus 8 when bright)
 * and the rest in the background entry, and pictures are mixed over the result. Fonts are built in
 * memory by font_bitmap, and pixel() reads the composed image back. Most tests call set_font and
 * then compose again and again. Each compose returns the rectangle it changed, which must bound
 * every changed pixel and is empty on a quiet frame.
 */
#include "render/grid_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using bm::GridImage;
using bm::PixelRect;

// One RGBA font pixel, in the byte order font_bitmap writes it.
struct Texel {
    uint8_t red, green, blue, alpha;
};

// A 16 x 16 table of glyph_width x glyph_height glyphs as read_bmp_rgba
// gives it (bottom row first); `texel` answers for glyph g's pixel (x, y),
// y from the glyph's top.
bm::Bitmap font_bitmap(int glyph_width, int glyph_height, const std::function<Texel(int, int, int)>& texel) {
    // The table is 16 glyphs wide and 16 high, so a 3 x 4 glyph gives a 48 x 64 bitmap; the next
    // line sizes the buffer at four bytes a pixel.
    bm::Bitmap font{16 * glyph_width, 16 * glyph_height, {}};
    font.pixels.resize(size_t(font.width) * font.height * 4);
    for (int g = 0; g < 256; ++g) {
        for (int y = 0; y < glyph_height; ++y) {
            for (int x = 0; x < glyph_width; ++x) {
                // Glyph g sits in table row g / 16 and column g % 16; for glyph 17 at 3 x 4, its
                // pixel (1, 2) lies in row 1 x 4 + 2 = 6 from the top and column 1 x 3 + 1 = 4.
                const int row_from_top = (g / 16) * glyph_height + y;
                const int column = (g % 16) * glyph_width + x;
                const Texel t = texel(g, x, y);
                // Rows are stored bottom first, so row 6 from the top of a 64-row bitmap is stored
                // as row 64 - 1 - 6 = 57.
                uint8_t* p = &font.pixels[(size_t(font.height - 1 - row_from_top) * font.width + column) * 4];
                p[0] = t.red, p[1] = t.green, p[2] = t.blue, p[3] = t.alpha;
            }
        }
    }
    return font;
}

// Glyph g of the test font inks pixel (x, y) when bit (x + 3y) mod 8 of g is set.
bool inked(int g, int x, int y) { return (g >> ((x + 3 * y) % 8)) & 1; }
bm::Bitmap test_font() {
    return font_bitmap(3, 4, [](int g, int x, int y) {
        // Ink is opaque white, so tinting leaves the foreground unchanged; the rest is magenta
        // with alpha 0, which must show only the background.
        return inked(g, x, y) ? Texel{255, 255, 255, 255} : Texel{255, 0, 255, 0};
    });
}

// The default palette as bytes; entry(i) reads its red, green and blue.
const bm::PaletteBytes PALETTE = bm::palette_bytes(bm::default_palette());

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& p) {
    return out << "(" << p.red << ", " << p.green << ", " << p.blue << ")";
}
// Reads pixel (x, y), rows from the top, four bytes a pixel; every composed pixel must be opaque.
Rgb pixel(const GridImage& image, int x, int y) {
    const uint8_t* p = image.pixels() + (size_t(y) * image.width() + x) * 4;
    EXPECT_EQ(p[3], 255);
    return {p[0], p[1], p[2]};
}
Rgb entry(int i) { return {PALETTE[i][0], PALETTE[i][1], PALETTE[i][2]}; }

struct Grid {
    // 80 x 25 blank cells: glyph ' ', foreground 7, background 0, not bright.
    std::vector<platform::Cell> cells = std::vector<platform::Cell>(80 * 25, platform::Cell{' ', 7, 0, 0});
    // Cells are column-major, so (79, 24) is the last of 2000, at 79 x 25 + 24 = 1999.
    platform::Cell& at(int column, int row) { return cells[size_t(column) * 25 + row]; }
    platform::CellGrid view() const { return {cells.data(), 80, 25}; }
};

// Copies the whole RGBA image so frames can be compared byte by byte.
std::vector<uint8_t> bytes_of(const GridImage& image) {
    return {image.pixels(), image.pixels() + size_t(image.width()) * image.height() * 4};
}

TEST(GridImage, EveryPixelIsTheGlyphInkInTheForegroundOrTheBackground) {
    const bm::Bitmap font = test_font();
    GridImage image;
    ASSERT_TRUE(image.set_font(&font, 16, 16));
    // The image is 80 glyph widths by 25 glyph heights: 240 x 100.
    ASSERT_EQ(image.width(), 240);
    ASSERT_EQ(image.height(), 100);
    Grid grid;
    std::mt19937 random(3);
    // Foregrounds and backgrounds of 0..7 keep every colour a good entry, brightened foregrounds
    // landing on 8..15.
    for (platform::Cell& cell : grid.cells)
        cell = {uint8_t(random()), uint8_t(random() % 8), uint8_t(random() % 8), uint8_t(random() % 2)};
    // The first compose reports the whole image as changed.
    EXPECT_EQ(image.compose(grid.view(), PALETTE), (PixelRect{0, 0, 240, 100}));

    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Pixel (x, y) is glyph pixel (x % 3, y % 4) of cell (x / 3, y / 4); for example (100,
            // 50) is glyph pixel (1, 2) of cell (33, 12).
            const platform::Cell& cell = grid.at(x / 3, y / 4);
            const Rgb expected =
                inked(cell.glyph, x % 3, y % 4) ? entry(cell.fg + (cell.bright ? 8 : 0)) : entry(cell.bg);
            ASSERT_EQ(pixel(image, x, y), expected) << x << ", " << y;
        }
    }
}

TEST(GridImage, AColourThatIsNoPaletteEntryKeepsTheCellsColourBefore) {
    // Only glyph 219 has ink, in its top two rows, so pixel (15, 20) of cell (5, 5) shows the
    // foreground and (15, 23) the background.
    const bm::Bitmap font = font_bitmap(3, 4, [](int g, int, int y) {
        return g == 219 && y < 2 ? Texel{255, 255, 255, 255} : Texel{255, 0, 255, 0};  // ink on top, none below
    });
    GridImage image;
    image.set_font(&font, 16, 16);
    Grid grid;
    grid.at(5, 5) = {219, 4, 1, 1};
    image.compose(grid.view(), PALETTE);
    // Foreground 4, bright, gives entry 12; the background is entry 1.
    ASSERT_EQ(pixel(image, 15, 20), entry(12));
    ASSERT_EQ(pixel(image, 15, 23), entry(1));
    grid.at(5, 5) = {219, 9, 0x80, 1};  // 17 and -128
    image.compose(grid.view(), PALETTE);
    // Neither side is good, so the cell keeps entry 12 and entry 1 from the frame before.
    EXPECT_EQ(pixel(image, 15, 20), entry(12));
    EXPECT_EQ(pixel(image, 15, 23), entry(1));
    grid.at(5, 5) = {219, 2, 16, 0};  // a good foreground, a bad background
    image.compose(grid.view(), PALETTE);
    // Each side is judged on its own: the good foreground is taken while the bad background keeps
    // entry 1.
    EXPECT_EQ(pixel(image, 15, 20), entry(2));
    EXPECT_EQ(pixel(image, 15, 23), entry(1));
}

TEST(GridImage, AColouredFontTintsItsInkByTheForeground) {
    const bm::Bitmap font = font_bitmap(3, 4, [](int, int x, int) {
        return x == 0 ? Texel{128, 255, 0, 255} : Texel{0, 0, 0, 0};
    });
    GridImage image;
    image.set_font(&font, 16, 16);
    bm::PaletteBytes palette = PALETTE;
    // Ink (128, 255, 0) times foreground (255, 128, 51), channel by channel over 255, gives (128,
    // 128, 0).
    palette[7] = {255, 128, 51};
    Grid grid;  // every cell light grey on black
    image.compose(grid.view(), palette);
    EXPECT_EQ(pixel(image, 0, 0), (Rgb{128, 128, 0}));
    // Glyph columns 1 and 2 carry alpha 0 and show background 0.
    EXPECT_EQ(pixel(image, 1, 0), entry(0));
}

TEST(GridImage, StepByStepItEndsAsAFreshComposeAndNamesEveryPixelItChanged) {
    const bm::Bitmap font = test_font();
    bm::Bitmap pointer_bitmap{5, 7, std::vector<uint8_t>(5 * 7 * 4)};
    for (size_t i = 0; i < pointer_bitmap.pixels.size(); i += 4)
        pointer_bitmap.pixels[i] = 200, pointer_bitmap.pixels[i + 3] = i % 12 == 0 ? 0 : (i % 8 == 0 ? 128 : 255);
    const bm::PictureImage pointer = bm::picture_image(pointer_bitmap, true);
    bm::Bitmap title_bitmap{30, 9, std::vector<uint8_t>(30 * 9 * 3, 90)};
    const bm::PictureImage title = bm::picture_image(title_bitmap, false);

    GridImage image;
    image.set_font(&font, 16, 16);
    Grid grid;
    bm::PaletteBytes palette = PALETTE;
    std::vector<bm::PicturePlacement> pictures = {{&title, 100, 0}, {&pointer, 20, 30}};
    image.compose(grid.view(), palette, pictures);
    std::mt19937 random(5);
    for (int step = 0; step < 300; ++step) {
        const std::vector<uint8_t> before = bytes_of(image);
        const int what = int(random() % 6);
        if (what <= 2) {
            // Foregrounds up to 19, with the bright flag, run past entry 15, so some cells get
            // colours that are no palette entry.
            grid.cells[random() % grid.cells.size()] = {uint8_t(random()), uint8_t(random() % 20),
                                                        uint8_t(random() % 9), uint8_t(random() % 2)};
        } else if (what == 3) {
            // Places the pointer from 10 pixels off the top left to 9 past the right and bottom
            // edges, so it is often cut.
            pictures[1].x = int(random() % 260) - 10, pictures[1].y = int(random() % 120) - 10;
        } else if (what == 4) {
            // Takes the title away or puts it back at the front, so the pointer always stays the
            // last placement.
            if (pictures.size() == 2) pictures.erase(pictures.begin());
            else pictures.insert(pictures.begin(), {&title, int(random() % 240), int(random() % 100)});
        } else {
            // Changes one channel of one palette entry, which recolours every pixel drawn in that
            // entry.
            palette[random() % 16][random() % 3] = uint8_t(random());
        }
        const PixelRect changed = image.compose(grid.view(), palette, pictures);

        GridImage fresh;
        fresh.set_font(&font, 16, 16);
        // The fresh image starts from the same colours for cells whose
        // number was never good: only good numbers are drawn into both.
        Grid good = grid;
        for (platform::Cell& cell : good.cells) {
            const auto [fg, bg] = platform::cell_colours(cell);
            if (!platform::is_palette_entry(fg) || !platform::is_palette_entry(bg)) cell = {' ', 0, 0, 0};
        }
        fresh.compose(good.view(), palette, pictures);
        const std::vector<uint8_t> after = bytes_of(image), expected = bytes_of(fresh);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const size_t at = (size_t(y) * image.width() + x) * 4;
                const platform::Cell& cell = good.at(x / 3, y / 4);
                // Blank cells are not compared, since the stepped image may still hold colours a
                // bad cell left there.
                if (cell.glyph != ' ' || cell.fg || cell.bg) {
                    ASSERT_TRUE(std::equal(&after[at], &after[at] + 4, &expected[at]))
                        << "step " << step << " at " << x << ", " << y;
                }
                // Outside the returned rectangle the bytes must equal the frame before, so the
                // rectangle may never leave out a change.
                const bool inside =
                    x >= changed.x && x < changed.x + changed.width && y >= changed.y && y < changed.y + changed.height;
                if (!inside) {
                    ASSERT_TRUE(std::equal(&after[at], &after[at] + 4, &before[at]))
                        << "step " << step << ": changed outside " << changed.x << ", " << changed.y << " "
                        << changed.width << " x " << changed.height << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_TRUE(image.compose(grid.view(), palette, pictures).empty()) << "a quiet frame changes nothing";
    }
}

TEST(GridImage, OneChangedCellIsAllThatIsComposedAgain) {
    const bm::Bitmap font = test_font();
    GridImage image;
    image.set_font(&font, 16, 16);
    Grid grid;
    image.compose(grid.view(), PALETTE);
    grid.at(79, 24) = {'x', 15, 0, 0};
    // Cell (79, 24) covers pixels 237..239 across and 96..99 down, so only that 3 x 4 rectangle is
    // reported.
    EXPECT_EQ(image.compose(grid.view(), PALETTE), (PixelRect{237, 96, 3, 4}));
    // Drawn the same, though the bytes differ: entry 15 reached with and without the bright flag.
    grid.at(79, 24) = {'x', 7, 0, 1};
    EXPECT_TRUE(image.compose(grid.view(), PALETTE).empty());
    // After invalidate the next compose reports the whole image, though no cell changed.
    image.invalidate();
    EXPECT_EQ(image.compose(grid.view(), PALETTE), (PixelRect{0, 0, 240, 100}));
}

TEST(GridImage, PicturesAreMixedOverTheGridAsTheDrawingDeviceMixesThem) {
    GridImage image;  // no font: 8 x 12 cells of background
    Grid grid;
    for (platform::Cell& cell : grid.cells) cell = {' ', 0, 1, 0};  // blue (0, 0, 128)
    // One row of a see-through picture: magenta gone, half, whole.
    bm::Bitmap row{3, 1, {255, 0, 255, 0, 200, 100, 50, 128, 200, 100, 50, 255}};
    const bm::PictureImage see_through = bm::picture_image(row, true);
    bm::Bitmap opaque_row{2, 1, {255, 0, 255, 10, 20, 30}};
    const bm::PictureImage opaque = bm::picture_image(opaque_row, false);
    // The third placement starts two pixels left of the image, so only its opaque last pixel lands
    // at (0, 0); the fourth starts on the last pixel, so only its magenta is drawn.
    const std::vector<bm::PicturePlacement> pictures = {{&see_through, 10, 5},
                                                        {&opaque, 20, 5},
                                                        {&see_through, -2, 0},
                                                        {&opaque, 639, 299},
                                                        {&see_through, 30, 5, 1, 1, 1, 0.5f}};
    image.compose(grid.view(), PALETTE, pictures);
    // Alpha 0 lets the blue cell show through.
    EXPECT_EQ(pixel(image, 10, 5), (Rgb{0, 0, 128}));
    // Each side rounded on its own: 200 x 128 / 255 = 100.4, 128 x 127 / 255 = 63.75.
    EXPECT_EQ(pixel(image, 11, 5), (Rgb{100, 50, 89}));
    EXPECT_EQ(pixel(image, 12, 5), (Rgb{200, 100, 50}));
    EXPECT_EQ(pixel(image, 20, 5), (Rgb{255, 0, 255})) << "an opaque picture keeps its magenta";
    EXPECT_EQ(pixel(image, 21, 5), (Rgb{10, 20, 30}));
    EXPECT_EQ(pixel(image, 0, 0), (Rgb{200, 100, 50})) << "cut at the left edge";
    EXPECT_EQ(pixel(image, 639, 299), (Rgb{255, 0, 255})) << "cut at the bottom right";
    // Drawn half see-through, alphas multiply: 255 weighs 128, 128 weighs 64.
    EXPECT_EQ(pixel(image, 32, 5), (Rgb{100, 50, 89}));
    // Alpha 128 halved weighs 64: 200 x 64 / 255 = 50.2, 100 x 64 / 255 = 25.1, 50 x 64 / 255 =
    // 12.5 rounding to 13, and 128 x 191 / 255 = 95.9 rounding to 96, so 13 + 96 = 109.
    EXPECT_EQ(pixel(image, 31, 5), (Rgb{50, 25, 109}));
}

// A refused font also drops the good one set before it: the image falls back to 640 x 300 without
// glyphs, so glyph 219 shows only background 2.
TEST(GridImage, AFontItCannotUseLeavesBackgroundsInCellsOfEightByTwelve) {
    const bm::Bitmap good = test_font();
    bm::Bitmap short_pixels = good;
    // Far fewer than the 48 x 64 x 4 bytes the table needs.
    short_pixels.pixels.resize(100);
    const bm::Bitmap tiny{15, 15, std::vector<uint8_t>(15 * 15 * 4, 255)};                    // glyphs of 0 x 0
    const bm::Bitmap huge{16 * 60, 16, std::vector<uint8_t>(size_t(16) * 60 * 16 * 4, 255)};  // 80 x 60 > 4096
    struct Case {
        const char* name;
        const bm::Bitmap* font;
        int columns, rows;
    };
    const Case cases[] = {{"none", nullptr, 16, 16},        {"short pixels", &short_pixels, 16, 16},
                          {"no glyph size", &tiny, 16, 16}, {"too wide", &huge, 16, 1},
                          {"no columns", &good, 0, 16},     {"negative rows", &good, 16, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridImage image;
        image.set_font(&good, 16, 16);
        EXPECT_FALSE(image.set_font(c.font, c.columns, c.rows));
        EXPECT_EQ(image.width(), 640);
        EXPECT_EQ(image.height(), 300);
        Grid grid;
        for (platform::Cell& cell : grid.cells) cell = {219, 7, 2, 1};
        image.compose(grid.view(), PALETTE);
        EXPECT_EQ(pixel(image, 0, 0), entry(2));
        EXPECT_EQ(pixel(image, 639, 299), entry(2));
    }
}

}  // namespace
