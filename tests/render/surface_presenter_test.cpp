#include "render/surface_presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "render/bitmap.h"
#include "render/grid_image.h"
#include "render/tile_window.h"

namespace {

using bm::GridScaling;
using bm::PixelRect;

constexpr uint32_t POISON = 0xdeadbeef;

// A surface of its own memory, rows padded, channels in another order than
// the image's, every pixel poisoned first.
struct Surface {
    Surface(int w, int h) : width(w), height(h), pitch(w * 4 + 12), bytes(size_t(pitch) * h) {
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4) std::memcpy(&bytes[i], &POISON, 4);
        view = {bytes.data(), w, h, pitch, 0, 8, 16};
    }
    uint32_t at(int x, int y) const {
        uint32_t p;
        std::memcpy(&p, &bytes[size_t(y) * pitch + size_t(x) * 4], 4);
        return p;
    }
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    platform::PixelSurface view;
};

uint32_t as_surface(const uint8_t* rgba) {
    return uint32_t(rgba[0]) | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]) << 16;
}

// Every pixel of the surface: the image pixel under its centre, or the border.
void expect_shows(const Surface& s, const bm::GridImage& image, GridScaling scaling, uint32_t border) {
    const PixelRect d = bm::grid_destination(scaling, s.width, s.height, image.width(), image.height());
    int wrong = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const auto at = bm::image_pixel_at(d, image.width(), image.height(), x, y);
            const uint32_t want =
                at ? as_surface(image.pixels() + (size_t(at->y) * image.width() + at->x) * 4) : border;
            if (s.at(x, y) != want && wrong++ == 0) ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(wrong, 0);
}

// 8 x 12 white glyphs, glyph g inking (x, y) when bit (x + 3y) mod 8 of g is
// set, as read_bmp_rgba gives a font (bottom row first).
bm::Bitmap patterned_font() {
    bm::Bitmap font{128, 192, std::vector<uint8_t>(size_t(128) * 192 * 4)};
    for (int row = 0; row < 192; ++row)
        for (int column = 0; column < 128; ++column) {
            const int g = (row / 12) * 16 + column / 8, x = column % 8, y = row % 12;
            const uint8_t ink = ((g >> ((x + 3 * y) % 8)) & 1) ? 255 : 0;
            uint8_t* p = &font.pixels[(size_t(191 - row) * 128 + column) * 4];
            p[0] = p[1] = p[2] = p[3] = ink;
        }
    return font;
}

std::vector<platform::Cell> busy(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<platform::Cell> cells(2000);
    for (platform::Cell& cell : cells)
        cell = {uint8_t(random()), uint8_t(random() % 8), uint8_t(random() % 8), uint8_t(random() % 2)};
    return cells;
}

// Whatever the size and scaling, a whole frame and then a frame where cells
// changed write exactly the pixel-repeated image; the second writes only
// under the changed cells and says so.
TEST(SurfacePresenter, WritesThePixelRepeatedImageAndOnlyWhatChanged) {
    const bm::Bitmap font = patterned_font();
    struct Case {
        GridScaling scaling;
        int width, height;
    };
    const Case cases[] = {
        {GridScaling::WholeMultiples, 1366, 768}, {GridScaling::WholeMultiples, 640, 300},
        {GridScaling::WholeMultiples, 500, 250},  {GridScaling::ShapeTrueFit, 1000, 700},
        {GridScaling::Stretch, 800, 600},         {GridScaling::Stretch, 333, 777},
    };
    const bm::PaletteBytes palette = bm::palette_bytes(bm::default_palette());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scaling) << " at " << c.width << " x " << c.height);
        bm::GridImage image;
        image.set_font(&font, 16, 16);
        std::vector<platform::Cell> cells = busy(5);
        Surface surface(c.width, c.height);
        bm::SurfacePresenter presenter;
        std::vector<platform::SurfaceRect> shown;
        presenter.draw(image, image.compose({cells.data(), 80, 25}, palette), c.scaling, surface.view, {0, 0, 128},
                       shown);
        ASSERT_EQ(shown, (std::vector<platform::SurfaceRect>{{0, 0, c.width, c.height}}));
        expect_shows(surface, image, c.scaling, 128u << 16);

        // Two cells apart: one rectangle around both.
        cells[0].glyph ^= 1;
        cells[26].bg = uint8_t((cells[26].bg + 1) % 8);
        const Surface before = surface;
        presenter.draw(image, image.compose({cells.data(), 80, 25}, palette), c.scaling, surface.view, {0, 0, 128},
                       shown);
        ASSERT_EQ(shown.size(), 1u);
        const platform::SurfaceRect r = shown[0];
        const PixelRect d = presenter.destination();
        EXPECT_EQ(r.x, d.x);
        EXPECT_EQ(r.y, d.y);
        EXPECT_LT(r.width, d.width / 20);
        EXPECT_LT(r.height, d.height / 10);
        // A copy in the old surface's memory would be damaged: compare.
        Surface moved = before;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
                    std::memcpy(&moved.bytes[size_t(y) * moved.pitch + size_t(x) * 4],
                                &surface.bytes[size_t(y) * surface.pitch + size_t(x) * 4], 4);
        EXPECT_TRUE(moved.bytes == surface.bytes) << "written outside the rectangle shown";
        expect_shows(surface, image, c.scaling, 128u << 16);

        // Nothing changed: nothing written, nothing shown.
        presenter.draw(image, image.compose({cells.data(), 80, 25}, palette), c.scaling, surface.view, {0, 0, 128},
                       shown);
        EXPECT_TRUE(shown.empty());

        // Pixels lost (a window uncovered): all drawn again.
        Surface lost(c.width, c.height);
        lost.view.lost = true;
        presenter.draw(image, image.compose({cells.data(), 80, 25}, palette), c.scaling, lost.view, {0, 0, 128}, shown);
        expect_shows(lost, image, c.scaling, 128u << 16);
    }
}

}  // namespace
