/*
 * Tests Display against NullGraphics, which only takes the calls, and RecordingGraphics, which
 * keeps each texture and quad for inspection. Tile windows take cells of four bytes (glyph,
 * foreground, background and bright flag) in column order, and loading turns the colour numbers
 * into palette colours. Draw requests go into a command list that is reused from the front each
 * frame. render_frame draws the pending requests and the tile windows, either as one quad per
 * glyph or batched, and reports whether anything shown changed. Fonts and pictures get textures
 * only from rebuild_textures and lose them in release_textures; GridScene supplies the shared 80 x
 * 25 setup.
 */
#include "render/display.h"

#include <gtest/gtest.h>

#include "support/cell_bytes.h"

#include <array>
#include <set>

#include "render/bitmap_file_maker.h"
#include "render/recording_graphics.h"
#include "support/temp_dir.h"

namespace {

using test_support::BitmapFile;
using test_support::RecordedQuad;
using test_support::RecordingGraphics;
using test_support::Rgb;

// Colours are flattened to arrays so that a whole triple compares and prints in one expectation.
std::array<float, 3> fg_of(const bm::TileWindow& w, int i) { return {w.fg_red[i], w.fg_green[i], w.fg_blue[i]}; }
std::array<float, 3> bg_of(const bm::TileWindow& w, int i) { return {w.bg_red[i], w.bg_green[i], w.bg_blue[i]}; }
std::array<float, 3> entry(const bm::Palette& p, int i) { return {p[i].red, p[i].green, p[i].blue}; }

TEST(TileWindowCells, ColourNumbersPickPaletteEntriesAndBadOnesKeepThePreviousColour) {
    platform::NullGraphics graphics;
    bm::Display display(graphics);
    // A one-cell window, so every load below writes cell 0.
    const int32_t id = display.create_tile_window(1, 1, 1);
    struct Case {
        uint8_t fg, bg, bright;
        int fg_entry, bg_entry;  // -1: the colour before stays
    };
    // The bright flag adds 8 to the foreground number, which is read as a signed byte, and the
    // result must lie in 0 to 15. The background is checked the same way without the flag. A
    // rejected number leaves the colour from the previous load.
    const Case cases[] = {
        {7, 0, 0, 7, 0},      {7, 0, 1, 15, 0},        {8, 3, 0, 8, 3},  // entry 8 reached without the bright flag
        {0, 9, 1, 8, 9},                                                 // brightness never applies to the background
        {9, 3, 1, -1, 3},                                                // 17: out of range
        {16, 16, 0, -1, -1},  {0x80, 0xFF, 1, -1, -1},                   // signed: -128 + 8 and -1
        {0xF8, 0, 1, 0, 0},                                              // signed: -8 + 8 = entry 0
        {0xFF, 15, 1, 7, 15},                                            // signed: -1 + 8 = entry 7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fg) << "," << int(c.bg) << "," << int(c.bright));
        // Each case first loads foreground 1 and background 2, so a kept colour shows as entry 1
        // or 2 below.
        const uint8_t before[4] = {'a', 1, 2, 0};
        display.load_tile_window_cells(id, test_support::CellBytes(before, 4).grid());
        const uint8_t cell[4] = {'b', c.fg, c.bg, c.bright};
        display.load_tile_window_cells(id, test_support::CellBytes(cell, 4).grid());
        const bm::TileWindow& w = *display.tile_window(id);
        EXPECT_EQ(w.glyphs[0], 'b');
        EXPECT_EQ(fg_of(w, 0), entry(display.palette, c.fg_entry < 0 ? 1 : c.fg_entry));
        EXPECT_EQ(bg_of(w, 0), entry(display.palette, c.bg_entry < 0 ? 2 : c.bg_entry));
    }
}

TEST(TileWindowCells, LoadsCellsInColumnOrderUpToTheWindowOrTheGrid) {
    platform::NullGraphics graphics;
    bm::Display display(graphics);
    display.palette[4] = {0.25f, 0.5f, 0.75f};
    // A 2 x 2 window, whose four cells run down column 0 and then down column 1.
    const int32_t id = display.create_tile_window(1, 2, 2);
    std::vector<uint8_t> cells;
    for (uint8_t i = 0; i < 6; ++i) cells.insert(cells.end(), {uint8_t('A' + i), 4, 4, 0});

    // Eight bytes are two cells. The other two cells stay empty: glyph 0 with background entry 0.
    display.load_tile_window_cells(id, test_support::CellBytes(cells.data(), 8).grid());  // two cells
    const bm::TileWindow& w = *display.tile_window(id);
    EXPECT_EQ(std::string(w.glyphs.begin(), w.glyphs.end()), std::string("AB\0\0", 4));
    EXPECT_EQ(fg_of(w, 1), entry(display.palette, 4));
    EXPECT_EQ(bg_of(w, 2), entry(display.palette, 0));

    display.load_tile_window_cells(
        id, test_support::CellBytes(cells.data(), int32_t(cells.size())).grid());  // more than the grid
    // Six cells are offered, but only the window's four are taken, A to D.
    EXPECT_EQ(std::string(w.glyphs.begin(), w.glyphs.end()), "ABCD");

    // The same cells again under a changed palette take the new colours.
    display.palette[4] = {1, 0, 0};
    // Colours are looked up when cells are loaded, so the changed palette shows only after this
    // reload.
    display.load_tile_window_cells(id, test_support::CellBytes(cells.data(), int32_t(cells.size())).grid());
    EXPECT_EQ(fg_of(w, 3), entry(display.palette, 4));

    // An unknown window id and an empty grid are both ignored, so the cells stay as they were.
    display.load_tile_window_cells(id + 1, test_support::CellBytes(cells.data() + 4, 16).grid());  // no such window
    display.load_tile_window_cells(id, test_support::CellBytes(cells.data(), 0).grid());
    EXPECT_EQ(std::string(w.glyphs.begin(), w.glyphs.end()), "ABCD");
}

TEST(DrawList, CommandsAreReusedFromTheFrontAndOnlyThisFramesRequestsArePending) {
    platform::NullGraphics graphics;
    bm::Display display(graphics);
    auto pictures = [&] {
        std::vector<int32_t> indices;
        // A drawn command shows as -1, so only requests still pending show their picture.
        for (const bm::DrawCommand& c : display.draw_commands()) indices.push_back(c.drawn ? -1 : c.picture);
        return indices;
    };

    // draw_recycle is the index of the next command that a request will overwrite, or -1 when none
    // is left to reuse.
    EXPECT_EQ(display.draw_recycle(), -1);
    display.begin_draw_frame();
    // The origin and colour set here are stored in each command made after them.
    display.set_draw_origin(5, 6, 0);
    display.set_draw_colour(0.5f, 0.25f, 1, 0.75f);
    display.draw_picture(1);
    display.draw_picture(2);
    display.draw_picture(3);
    EXPECT_EQ(pictures(), (std::vector<int32_t>{1, 2, 3}));
    const bm::DrawCommand& first = display.draw_commands()[0];
    EXPECT_EQ(first.x, 5);
    EXPECT_EQ(first.y, 6);
    EXPECT_EQ(first.alpha, 0.75f);

    // A new frame retires the last frame's unrendered requests, so commands 1 and 2 show as drawn
    // while 7 takes slot 0.
    display.begin_draw_frame();
    EXPECT_EQ(display.draw_recycle(), 0);
    display.draw_picture(7);
    EXPECT_EQ(display.draw_recycle(), 1);
    EXPECT_EQ(pictures(), (std::vector<int32_t>{7, -1, -1}));

    display.begin_draw_frame();
    // Four requests outgrow the three commands, so the list grows by one and nothing is left to
    // reuse.
    for (int32_t p : {10, 11, 12, 13}) display.draw_picture(p);
    EXPECT_EQ(display.draw_recycle(), -1);
    EXPECT_EQ(pictures(), (std::vector<int32_t>{10, 11, 12, 13}));

    display.render_frame(640, 300);  // draws the pending ones and restarts the reuse
    EXPECT_EQ(pictures(), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(display.draw_recycle(), 0);
}

// A font bitmap whose every pixel tells which glyph cell and which pixel of it
// it is: red = glyph code, green = column, blue = row from the glyph's top.
void write_coded_font(const std::string& path, int glyph_w, int glyph_h) {
    // 16 x 16 glyph cells. Each pixel's red is its glyph code, its green is its column and its
    // blue is its row from the top, all below 256 for the sizes used.
    BitmapFile{16 * glyph_w, 16 * glyph_h,
               [=](int x, int y) {
                   return Rgb{uint8_t((y / glyph_h) * 16 + x / glyph_w), uint8_t(x % glyph_w), uint8_t(y % glyph_h)};
               }}
        .write(path);
}

// A texture is the glyph size rounded up to powers of two: 8 x 12 gives 8 x 16, 3 x 5 gives 4 x 8,
// and 16 x 16 needs no padding.
TEST(FontTextures, EachGlyphIsCutFromItsCellIntoThePaddedTextureUpright) {
    test_support::TempDir dir;
    struct Case {
        int glyph_w, glyph_h, texture_w, texture_h;
    };
    for (const Case c : {Case{8, 12, 8, 16}, Case{16, 16, 16, 16}, Case{3, 5, 4, 8}}) {
        SCOPED_TRACE(testing::Message() << c.glyph_w << "x" << c.glyph_h);
        write_coded_font("font.bmp", c.glyph_w, c.glyph_h);
        RecordingGraphics graphics;
        bm::Display display(graphics);
        const int32_t font_id = display.add_font("font.bmp", 16, 16);
        // An added font has no textures until rebuild_textures runs.
        display.rebuild_textures();
        const bm::Font& font = *display.font(font_id);
        EXPECT_EQ(font.glyph_width, c.glyph_w);
        EXPECT_EQ(font.glyph_height, c.glyph_h);
        EXPECT_EQ(font.texture_width, c.texture_w);
        EXPECT_EQ(font.texture_height, c.texture_h);
        EXPECT_NE(font.atlas, 0u);
        for (int g : {0, 65, 255}) {
            const test_support::RecordedTexture& t = graphics.textures.at(font.glyph_textures[g]);
            ASSERT_EQ(t.width, c.texture_w);
            ASSERT_EQ(t.height, c.texture_h);
            for (int ty = 0; ty < c.texture_h; ++ty) {
                for (int tx = 0; tx < c.texture_w; ++tx) {
                    const uint8_t* p = &t.pixels[(size_t(ty) * c.texture_w + tx) * 4];
                    if (tx >= c.glyph_w || ty >= c.glyph_h) {
                        ASSERT_EQ(p[3], 0) << "padding is transparent black";
                        continue;
                    }
                    // Texture row 0 is the glyph's bottom row.
                    ASSERT_EQ(p[0], g);
                    ASSERT_EQ(p[1], tx);
                    // With 8 x 12 glyphs, texture row 0 holds glyph row 11 and texture row 11
                    // holds glyph row 0.
                    ASSERT_EQ(p[2], c.glyph_h - 1 - ty);
                    ASSERT_EQ(p[3], 255);
                }
            }
        }
    }
}

TEST(FontTextures, MagentaIsTransparentAndAMissingFontHasNoTextures) {
    test_support::TempDir dir;
    // Even columns are near-magenta and odd ones pure magenta. Cut into 16 x 16 cells, the 32 x 32
    // bitmap gives 2 x 2-pixel glyphs, and glyph 7 spans columns 14 and 15.
    BitmapFile{32, 32, [](int x, int) { return x % 2 ? Rgb{255, 0, 255} : Rgb{254, 0, 255}; }}.write("f.bmp");
    RecordingGraphics graphics;
    bm::Display display(graphics);
    const int32_t good = display.add_font("f.bmp", 16, 16);
    const int32_t missing = display.add_font("missing.bmp", 16, 16);
    // A font with zero rows of glyphs, like one from a missing file, still gets an id but no
    // textures.
    const int32_t no_rows = display.add_font("f.bmp", 16, 0);
    display.rebuild_textures();
    const test_support::RecordedTexture& t = graphics.textures.at(display.font(good)->glyph_textures[7]);
    // Texel 0 comes from even column 14 and texel 1 from odd column 15.
    EXPECT_EQ(t.pixels[3], 255);  // (254, 0, 255)
    EXPECT_EQ(t.pixels[7], 0);    // pure magenta
    for (int32_t id : {missing, no_rows}) {
        for (platform::TextureId texture : display.font(id)->glyph_textures) EXPECT_EQ(texture, 0u);
        EXPECT_EQ(display.font(id)->atlas, 0u);
    }
}

// An 80 x 25 window over a 640 x 300 viewport with a font whose glyph 'x' has
// ink and whose space has none.
struct GridScene {
    test_support::TempDir dir;
    RecordingGraphics graphics;
    bm::Display display{graphics};
    int32_t window = 0;
    // 80 x 25 cells of four bytes each, in column order like the window.
    std::vector<uint8_t> cells = std::vector<uint8_t>(2000 * 4);

    GridScene() {
        BitmapFile{128, 192,
                   [](int x, int y) {
                       // The glyph code of the 8 x 12 cell holding this pixel; only 'x' gets white
                       // ink.
                       const int g = (y / 12) * 16 + x / 8;
                       return g == 'x' ? Rgb{255, 255, 255} : Rgb{255, 0, 255};
                   }}
            .write("font.bmp");
        const int32_t font = display.add_font("font.bmp", 16, 16);
        window = display.create_tile_window(font, 80, 25);
        display.rebuild_textures();
        for (size_t i = 0; i < 2000; ++i) {
            cells[i * 4] = ' ';
            // i / 25 is the column, so background entries 0 and 1 alternate across the columns.
            cells[i * 4 + 2] = uint8_t(i / 25 % 2);  // background alternates by column
        }
    }
    void set(int column, int row, uint8_t glyph, uint8_t fg, uint8_t bg) {
        uint8_t* cell = &cells[(size_t(column) * 25 + row) * 4];
        cell[0] = glyph, cell[1] = fg, cell[2] = bg, cell[3] = 0;
    }
    // Each render reloads every cell, so changes made with set show up. It also clears the
    // recorded quads and draw calls, so each check sees this frame alone.
    bool render(bm::GlyphDrawing drawing, int width = 640, int height = 300) {
        display.load_tile_window_cells(window, test_support::CellBytes(cells.data(), 8000).grid());
        display.set_glyph_drawing(drawing);
        graphics.quads.clear();
        graphics.draw_calls = 0;
        return display.render_frame(width, height);
    }
};

TEST(TileWindowDrawing, PerGlyphDrawsEveryBackgroundThenEveryGlyphInColumnOrder) {
    GridScene scene;
    scene.set(3, 4, 'x', 2, 5);
    scene.set(79, 24, ' ', 1, 6);
    scene.render(bm::GlyphDrawing::PerGlyph);
    const std::vector<RecordedQuad>& quads = scene.graphics.quads;
    // 2000 background quads, then 2000 glyph quads, both in cell order column * 25 + row.
    ASSERT_EQ(quads.size(), 4000u);  // every glyph has a texture, ink or not
    const bm::Palette& palette = scene.display.palette;
    for (int i = 0; i < 2000; ++i) {
        const int c = i / 25, r = i % 25;
        const RecordedQuad& bg = quads[i];
        const RecordedQuad& fg = quads[2000 + i];
        ASSERT_FALSE(bg.textured);
        ASSERT_TRUE(fg.textured && fg.alpha_test);
        // Cell (c, r) starts at x = c * 8 and y = r * 12, with y running down the screen. Corners
        // 0 and 2 are the opposite corners.
        ASSERT_EQ(bg.corners[0].x, c * 8.0f);
        ASSERT_EQ(bg.corners[0].y, r * 12.0f);
        ASSERT_EQ(bg.corners[2].x, c * 8.0f + 8);
        ASSERT_EQ(bg.corners[2].y, r * 12.0f + 12);
        ASSERT_EQ(fg.corners[2].x, bg.corners[2].x);
        ASSERT_EQ(fg.corners[2].y, bg.corners[2].y);
    }
    const RecordedQuad& x_bg = quads[3 * 25 + 4];
    const RecordedQuad& x_fg = quads[2000 + 3 * 25 + 4];
    EXPECT_EQ(x_bg.colour[2], palette[5].blue);
    EXPECT_EQ(x_fg.colour[1], palette[2].green);
    EXPECT_EQ(x_fg.texture, scene.display.font(1)->glyph_textures['x']);
    // The glyph fills the 8 x 12 corner of its 8 x 16 texture, upright.
    EXPECT_NEAR(x_fg.corners[0].t, 0.75f, 1e-3f);
    EXPECT_NEAR(x_fg.corners[2].t, 0.0f, 1e-3f);
    EXPECT_NEAR(x_fg.corners[2].s, 1.0f, 1e-3f);
}

TEST(TileWindowDrawing, BatchedDrawsBackgroundsAsOneTexturedQuadAndInkedGlyphsInAnother) {
    GridScene scene;
    scene.set(0, 10, 'x', 7, 4);
    scene.set(2, 24, 'x', 3, 6);
    scene.render(bm::GlyphDrawing::Batched);
    // Two draw calls in all: one for every background and one for every inked glyph.
    EXPECT_EQ(scene.graphics.draw_calls, 2);
    const std::vector<RecordedQuad>& quads = scene.graphics.quads;
    ASSERT_EQ(quads.size(), 1u + 2u);  // spaces have no ink
    const bm::TileWindow& window = *scene.display.tile_window(scene.window);

    // One texel per cell, row 0 at the top, spread over the whole grid.
    const RecordedQuad& background = quads[0];
    EXPECT_TRUE(background.textured && !background.alpha_test);
    EXPECT_EQ(background.texture, window.background_texture);
    // The background quad reaches the viewport's far corner (640, 300). Its texture coordinates
    // cover 80 of 128 and 25 of 32 texels, the used part of the texture.
    EXPECT_EQ(background.corners[2].x, 640.0f);
    EXPECT_EQ(background.corners[2].y, 300.0f);
    EXPECT_NEAR(background.corners[2].s * 128, 80.0f, 1e-3f);
    EXPECT_NEAR(background.corners[2].t * 32, 25.0f, 1e-3f);
    const test_support::RecordedTexture& texels = scene.graphics.textures.at(window.background_texture);
    ASSERT_EQ(texels.width, 128);
    ASSERT_EQ(texels.height, 32);
    auto texel = [&](int c, int r) {
        const uint8_t* p = &texels.pixels[(size_t(r) * 128 + c) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // set gave entry 4 to (0, 10) and entry 6 to (2, 24); untouched cells keep GridScene's column
    // colours.
    EXPECT_EQ(texel(0, 10), (std::array<int, 4>{128, 0, 0, 255}));    // red
    EXPECT_EQ(texel(2, 24), (std::array<int, 4>{128, 128, 0, 255}));  // brown
    EXPECT_EQ(texel(1, 0), (std::array<int, 4>{0, 0, 128, 255}));     // odd columns blue
    EXPECT_EQ(texel(79, 24), (std::array<int, 4>{0, 0, 128, 255}));

    // quads[1] is the glyph in column 0 and quads[2] the one in column 2, in column order.
    const RecordedQuad& glyph = quads[2];
    EXPECT_TRUE(glyph.alpha_test);
    EXPECT_EQ(glyph.texture, scene.display.font(1)->atlas);
    // Column 2 and row 24 put its corner at 2 * 8 = 16 and 24 * 12 = 288. Its foreground, entry 3,
    // is carried as the vertex colour.
    EXPECT_EQ(glyph.corners[0].x, 16.0f);
    EXPECT_EQ(glyph.corners[0].y, 288.0f);
    EXPECT_EQ(glyph.vertex_colour[1], scene.display.palette[3].green);
}

TEST(TileWindowDrawing, UnchangedFramesAreSkippedUntilSomethingShownChanges) {
    GridScene scene;
    // The font bitmap doubles as a picture to request each frame.
    const int32_t picture = scene.display.add_picture("font.bmp", true, false);
    scene.display.rebuild_textures();
    // One frame: request the picture at picture_x, render batched at the given width, and return
    // whether the frame was drawn.
    auto frame = [&](double picture_x, int width = 640) {
        scene.display.begin_draw_frame();
        scene.display.set_draw_origin(picture_x, 0, 0);
        scene.display.draw_picture(picture);
        return scene.render(bm::GlyphDrawing::Batched, width);
    };
    EXPECT_TRUE(frame(0));
    // Nothing shown changed, so render_frame returns false and sends no quads.
    EXPECT_FALSE(frame(0));
    EXPECT_TRUE(scene.graphics.quads.empty());
    EXPECT_TRUE(frame(1)) << "a picture moved";
    EXPECT_FALSE(frame(1));
    scene.set(5, 5, 'x', 1, 1);
    EXPECT_TRUE(frame(1)) << "a cell changed";
    EXPECT_FALSE(frame(1));
    EXPECT_TRUE(frame(1, 1280)) << "the viewport changed";
    scene.display.invalidate();
    EXPECT_TRUE(frame(1, 1280)) << "the window was exposed";
    scene.display.release_textures();
    scene.display.rebuild_textures();
    EXPECT_TRUE(frame(1, 1280)) << "the window was re-created";
    EXPECT_FALSE(frame(1, 1280));
    scene.display.begin_draw_frame();
    // No picture was requested this time, and that also counts as a change.
    EXPECT_TRUE(scene.render(bm::GlyphDrawing::Batched, 1280)) << "the picture was not requested";
    // A skipped frame still retires its requests.
    EXPECT_TRUE(frame(1, 1280));
    EXPECT_FALSE(frame(1, 1280));
    // The skipped frame still marked its command drawn, so reuse restarts at 0.
    EXPECT_EQ(scene.display.draw_recycle(), 0);
    EXPECT_TRUE(scene.display.draw_commands()[0].drawn);
}

TEST(Pictures, DrawAtTheOriginInTheColourOnlyWithATexture) {
    test_support::TempDir dir;
    BitmapFile{4, 3, [](int x, int) { return x == 0 ? Rgb{255, 0, 255} : Rgb{9, 9, 9}; }}.write("p.bmp");
    RecordingGraphics graphics;
    bm::Display display(graphics);
    // Ids follow the order in which pictures are added, even for a missing file. Going by the
    // checks below, the two flags make a picture see-through and softened.
    const int32_t opaque = display.add_picture("p.bmp", false, false);
    const int32_t clear = display.add_picture("p.bmp", true, true);
    const int32_t missing = display.add_picture("missing.bmp", true, true);
    EXPECT_EQ((std::vector<int32_t>{opaque, clear, missing}), (std::vector<int32_t>{0, 1, 2}));
    display.rebuild_textures();
    EXPECT_EQ(display.picture(missing)->texture, 0u);
    // An opaque picture is uploaded as RGB, with no alpha.
    EXPECT_EQ(graphics.textures.at(display.picture(opaque)->texture).layout, platform::PixelLayout::Rgb);

    display.begin_draw_frame();
    display.set_draw_origin(100, 50, 0);
    // Ids -1 and 3 name no picture and missing has no texture, so of these four only opaque draws.
    for (int32_t p : {-1, 3, missing, opaque}) display.draw_picture(p);
    display.set_draw_colour(1, 1, 1, 0.5f);
    display.draw_picture(opaque);
    display.set_draw_colour(1, 1, 1, 1);
    display.draw_picture(clear);
    display.render_frame(640, 300);
    // Three quads: the plain opaque picture, the same picture at half alpha, and the clear one.
    ASSERT_EQ(graphics.quads.size(), 3u);
    const RecordedQuad& plain = graphics.quads[0];
    EXPECT_FALSE(plain.blend);
    EXPECT_EQ(plain.corners[0].x, 100.0f);
    EXPECT_EQ(plain.corners[0].y, 50.0f);
    EXPECT_EQ(plain.corners[0].t, 1.0f);  // the picture's top is its last stored row
    EXPECT_EQ(plain.corners[2].x, 104.0f);
    // A 4 x 3 picture with its origin at (100, 50) ends at (104, 53).
    EXPECT_EQ(plain.corners[2].y, 53.0f);
    EXPECT_TRUE(graphics.quads[1].blend && graphics.quads[1].alpha_test);  // see-through colour
    EXPECT_EQ(graphics.quads[1].colour[3], 0.5f);
    EXPECT_TRUE(graphics.quads[2].blend && graphics.quads[2].alpha_test);  // transparent picture
    // Softened: column 1 borders the clear column 0, but only inner pixels soften.
    const test_support::RecordedTexture& t = graphics.textures.at(display.picture(clear)->texture);
    // Index (row * 4 + column) * 4 + 3 is a texel's alpha. In middle row 1, column 0 is keyed out
    // and column 1 beside it is halved, while column 1 of border row 0 stays opaque.
    EXPECT_EQ(t.pixels[(1 * 4 + 0) * 4 + 3], 0);
    EXPECT_EQ(t.pixels[(1 * 4 + 1) * 4 + 3], 128);
    EXPECT_EQ(t.pixels[(0 * 4 + 1) * 4 + 3], 255);
}

TEST(Textures, ReleaseFreesEverythingAndRebuildMakesItAgain) {
    GridScene scene;
    scene.display.add_picture("font.bmp", true, true);
    scene.display.release_textures();
    EXPECT_TRUE(scene.graphics.textures.empty());
    scene.display.rebuild_textures();
    EXPECT_EQ(scene.graphics.textures.size(), 256u + 1 + 1 + 1);  // glyphs, atlas, picture, backgrounds
    scene.display.release_textures();
    EXPECT_TRUE(scene.graphics.textures.empty());
    // Between release and rebuild nothing dangles: no glyph is drawn.
    scene.render(bm::GlyphDrawing::PerGlyph);
    // Only untextured background quads come out, so no freed texture id is drawn with.
    for (const RecordedQuad& q : scene.graphics.quads) EXPECT_FALSE(q.textured);
}

}  // namespace
