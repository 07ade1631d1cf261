#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal/half_block_picture.h"
#include "platform/terminal/terminal_graphics.h"
#include "render/display.h"
#include "render/screen_buffer.h"

namespace {

// The game's own renderer drawing the title screen's picture onto the
// terminal's device: what the device keeps is the picture, where the title
// screen puts it, and nothing of the glyphs.
TEST(TerminalGraphics, KeepsThePicturesTheRendererDraws) {
    platform::TerminalGraphics graphics;
    bm::Display display(graphics);
    const int32_t font = display.add_font("data/art/curses.bmp", 16, 16);
    const int32_t window = display.create_tile_window(font, 80, 25);
    const int32_t title = display.add_picture("data/art/title.bmp", true, true);
    display.rebuild_textures();

    const std::vector<platform::Cell> cells(80 * 25, platform::Cell{'x', 7, 0, 0});
    display.load_tile_window_cells(window, platform::CellGrid{cells.data(), 80, 25});
    display.begin_draw_frame();
    display.set_draw_origin(1280 / 2 - 128, 0, 0);
    display.draw_picture(title);
    ASSERT_TRUE(display.render_frame(1280, 600));

    ASSERT_EQ(graphics.pictures().size(), 1u);
    const platform::PictureDraw& draw = graphics.pictures()[0];
    const platform::TextureImage* image = graphics.image(draw.texture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 192);
    EXPECT_EQ(draw.corners[0].x, 512.0f);
    EXPECT_EQ(draw.corners[0].y, 0.0f);
    EXPECT_EQ(draw.corners[2].x, 768.0f);
    EXPECT_EQ(draw.corners[2].y, 192.0f);

    // On the title's grid (blank down to the menu at row 18) it takes rows 0
    // to 16, centred on column 40, with see-through pixels left alone.
    std::vector<platform::Cell> title_grid(80 * 25, platform::Cell{0, 0, 0, 0});
    title_grid[38 * 25 + 18].glyph = 'P';
    const platform::HalfBlockPicture picture =
        platform::lay_out_picture(*image, draw, 1280, 600, platform::CellGrid{title_grid.data(), 80, 25});
    EXPECT_EQ(picture.row, 0);
    EXPECT_EQ(picture.rows, 17);
    EXPECT_EQ(picture.column + picture.columns / 2, 40);
    int see_through = 0, shown = 0;
    for (const platform::HalfBlock& cell : picture.cells) (cell.has_top ? shown : see_through)++;
    EXPECT_GT(shown, 100);
    EXPECT_GT(see_through, 100);

    // The next frame, without the picture, leaves none behind.
    display.begin_draw_frame();
    ASSERT_TRUE(display.render_frame(1280, 600));
    EXPECT_TRUE(graphics.pictures().empty());

    display.release_textures();
    EXPECT_EQ(graphics.image(draw.texture), nullptr);
}

}  // namespace
