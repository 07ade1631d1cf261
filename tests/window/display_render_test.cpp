// The display drawn through the real windowed back end under an X server,
// checked by reading the pixels back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/bitmap.h"
#include "render/display.h"
#include "support/temp_dir.h"
#include "window/window_pixels.h"

namespace {

using namespace window_pixels;

// What the grid must look like with cells of cw × ch whole pixels, worked
// out exactly: a pixel takes the font pixel under its centre (a centre on a
// font pixel's edge takes the one to the right or below), ink in the
// foreground colour, the rest in the background colour.
Frame expected_grid(const std::vector<uint8_t>& cells, const bm::Bitmap& font, int cw, int ch) {
    Frame frame{80 * cw, 25 * ch, std::vector<uint8_t>(size_t(80 * cw) * 25 * ch * 4)};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* cell = &cells[(size_t(x / cw) * 25 + y / ch) * 4];
            const int glyph = cell[0];
            const int gx = (2 * (x % cw) + 1) * 8 / (2 * cw), gy = (2 * (y % ch) + 1) * 12 / (2 * ch);
            const int fx = (glyph % 16) * 8 + gx, fy_from_top = (glyph / 16) * 12 + gy;
            const bool ink = font.pixels[(size_t(font.height - 1 - fy_from_top) * font.width + fx) * 4 + 3] != 0;
            const Pixel p = ink ? PALETTE[cell[1] + (cell[3] ? 8 : 0)] : PALETTE[cell[2]];
            uint8_t* out = &frame.rgba[(size_t(y) * frame.width + x) * 4];
            out[0] = uint8_t(p.red), out[1] = uint8_t(p.green), out[2] = uint8_t(p.blue), out[3] = 255;
        }
    }
    return frame;
}

TEST_F(WindowFixture, TheGridShowsOurFontInPaletteColoursAtEitherSize) {
    open_window(1280, 600);
    make_display(ART + "curses.bmp");
    display_->rebuild_textures();
    std::optional<bm::Bitmap> font = bm::read_bmp_rgba(ART + "curses.bmp");
    ASSERT_TRUE(font);
    std::vector<uint8_t> cells = busy_cells(7);
    // A few cells to name: a space on blue, a full block, an 'A' in bright red.
    auto set = [&](int column, int row, uint8_t glyph, uint8_t fg, uint8_t bg, uint8_t bright) {
        uint8_t* cell = &cells[(size_t(column) * 25 + row) * 4];
        cell[0] = glyph, cell[1] = fg, cell[2] = bg, cell[3] = bright;
    };
    set(40, 12, ' ', 7, 1, 0);
    set(41, 12, 219, 6, 0, 0);
    set(42, 12, 'A', 4, 2, 1);

    // 640 x 300 shows the font pixel for pixel; 1280 x 600 doubles it; at
    // 800 x 600 pixel centres fall on the font's pixel edges.
    for (const auto& [cw, ch] : {std::pair{8, 12}, std::pair{16, 24}, std::pair{10, 24}}) {
        SCOPED_TRACE(testing::Message() << cw << " x " << ch << " cells");
        for (bm::GlyphDrawing drawing : {bm::GlyphDrawing::Batched, bm::GlyphDrawing::PerGlyph}) {
            const Frame frame = render(cells, 80 * cw, 25 * ch, drawing);
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x) {
                    ASSERT_EQ(frame.at(40 * cw + x, 12 * ch + y), PALETTE[1]);  // the background quad
                    ASSERT_EQ(frame.at(41 * cw + x, 12 * ch + y), PALETTE[6]);  // all ink
                    const Pixel a = frame.at(42 * cw + x, 12 * ch + y);
                    ASSERT_TRUE(a == PALETTE[12] || a == PALETTE[2]) << a << " magenta never shows";
                }
            }
            std::string first;
            EXPECT_EQ(differing_pixels(frame, expected_grid(cells, *font, cw, ch), first), 0) << first;
        }
    }
}

TEST_F(WindowFixture, BatchedAndPerGlyphDrawingGiveTheSamePixelsAtAnySize) {
    open_window(1400, 800);
    make_display(ART + "curses.bmp");
    display_->rebuild_textures();
    const std::vector<uint8_t> cells = busy_cells(11);
    // Whole, fractional and texel-edge cell sizes: 8 x 12, 10 x 24, 16 x 24,
    // 12.5 x 28, 17.075 x 30.72, 9 x 16, 12.8 x 30.72, 7.3 x 10.6.
    const int sizes[][2] = {{640, 300},  {800, 600}, {1280, 600}, {1000, 700},
                            {1366, 768}, {720, 400}, {1024, 768}, {584, 265}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        const Frame per_glyph = render(cells, size[0], size[1], bm::GlyphDrawing::PerGlyph);
        const Frame batched = render(cells, size[0], size[1], bm::GlyphDrawing::Batched);
        std::string first;
        EXPECT_EQ(differing_pixels(per_glyph, batched, first), 0) << first;
    }
}

TEST_F(WindowFixture, PicturesDropMagentaSoftenTheirEdgeAndSurviveADisplayToggle) {
    test_support::TempDir dir;
    // A 12 x 12 picture: an orange 8 x 8 square on magenta with one green
    // pixel near its top to show which way up it is drawn.
    std::vector<uint8_t> file = {'B', 'M', 0, 0,  0, 0, 0, 0,  0, 0, 54, 0, 0, 0,  40,
                                 0,   0,   0, 12, 0, 0, 0, 12, 0, 0, 0,  1, 0, 24, 0};
    file.resize(54, 0);
    for (int row = 11; row >= 0; --row) {
        for (int x = 0; x < 12; ++x) {
            const bool square = x >= 2 && x <= 9 && row >= 2 && row <= 9;
            Pixel p = square ? Pixel{200, 100, 0} : Pixel{255, 0, 255};
            if (x == 4 && row == 3) p = {0, 200, 0};
            file.insert(file.end(), {uint8_t(p.blue), uint8_t(p.green), uint8_t(p.red)});
        }
    }
    std::FILE* out = std::fopen("square.bmp", "wb");
    ASSERT_TRUE(out);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    open_window(640, 300);
    make_display(ART + "curses.bmp");
    const int32_t square = display_->add_picture("square.bmp", true, true);
    const int32_t title = display_->add_picture(ART + "title.bmp", true, true);
    const int32_t pointer = display_->add_picture(ART + "mouse.bmp", true, true);
    display_->rebuild_textures();
    std::vector<uint8_t> cells(2000 * 4);
    for (size_t i = 0; i < 2000; ++i) cells[i * 4] = ' ', cells[i * 4 + 2] = 1;  // blue

    auto frame_with_pictures = [&] {
        display_->begin_draw_frame();
        display_->set_draw_colour(1, 1, 1, 1);
        display_->set_draw_origin(640 / 2 - 128, 0, 0);
        display_->draw_picture(title);
        display_->set_draw_origin(100, 240, 0);
        display_->draw_picture(square);
        display_->set_draw_origin(300, 250, 0);
        display_->draw_picture(pointer);
        return render(cells, 640, 300);
    };
    const Frame before = frame_with_pictures();

    EXPECT_EQ(before.at(100, 240), PALETTE[1]) << "magenta is dropped";
    EXPECT_EQ(before.at(106, 246), (Pixel{200, 100, 0})) << "inside the square";
    EXPECT_EQ(before.at(104, 243), (Pixel{0, 200, 0})) << "drawn upright";
    // The square's outermost pixels are blended half and half with the blue.
    for (const auto& [x, y] : {std::pair{102, 246}, std::pair{109, 246}, std::pair{106, 242}, std::pair{106, 249}}) {
        const Pixel p = before.at(x, y);
        EXPECT_NEAR(p.red, 100, 1) << x << "," << y;
        EXPECT_NEAR(p.green, 50, 1);
        EXPECT_NEAR(p.blue, 64, 1);
    }
    // The pointer's hot spot is its top-left pixel: the tip is drawn there.
    EXPECT_NE(before.at(300, 250), PALETTE[1]);
    EXPECT_EQ(before.at(299, 250), PALETTE[1]);
    EXPECT_EQ(before.at(300, 249), PALETTE[1]);
    // The title stays above the menu (row 18 starts at pixel 216).
    EXPECT_GT(display_->picture(title)->height, 0);
    EXPECT_LE(display_->picture(title)->height, 216);
    EXPECT_EQ(display_->picture(title)->width, 256);

    // Toggle: textures go with the window, a new window and context get them
    // back from the files.
    display_->release_textures();
    platform_->destroy_window();
    open_window(640, 300);
    display_->rebuild_textures();
    const Frame after = frame_with_pictures();
    std::string first;
    EXPECT_EQ(differing_pixels(before, after, first), 0) << first;
}

}  // namespace
