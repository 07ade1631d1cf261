/*
 * Checks ImagePresenter against RecordingGraphics, which keeps the textures, uploaded regions,
 * clears and quads a draw makes. Presented composes a GridImage from 80 x 25 cells and passes the
 * returned changed rectangle to draw. Without a font these cells are foreground 7 on background 1,
 * and the image is 640 x 300. Draw keeps one texture in step with the image: it makes the texture
 * whole, then uploads only changed regions. It draws one unsmoothed textured quad plus untextured
 * border quads in the border colour. After release the next draw makes the texture again.
 */
#include "render/image_presenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/recording_graphics.h"

namespace {

using bm::GridScaling;
using bm::PixelRect;
using test_support::RecordingGraphics;

const bm::PaletteBytes PALETTE = bm::palette_bytes(bm::default_palette());

struct Presented {
    RecordingGraphics graphics;
    bm::ImagePresenter presenter{graphics};
    bm::GridImage image;
    // 2000 cells, 80 x 25, column-major.
    std::vector<platform::Cell> cells = std::vector<platform::Cell>(2000, platform::Cell{' ', 7, 1, 0});

    void frame(GridScaling scaling, int width, int height, std::array<uint8_t, 3> border = {0, 0, 0}) {
        // Only quads are cleared each frame; regions and clears add up across frames.
        graphics.quads.clear();
        const PixelRect changed = image.compose({cells.data(), 80, 25}, PALETTE);
        presenter.draw(image, changed, scaling, width, height, border);
    }
    // Reads the pixels of the first recorded texture; the tests check there is just one.
    const std::vector<uint8_t>& texture_pixels() const { return graphics.textures.begin()->second.pixels; }
    std::vector<uint8_t> image_pixels() const {
        return {image.pixels(), image.pixels() + size_t(image.width()) * image.height() * 4};
    }
};

TEST(ImagePresenter, TheTextureFollowsTheImageUploadingOnlyWhatChanged) {
    Presented p;
    p.frame(GridScaling::WholeMultiples, 640, 300);
    ASSERT_EQ(p.graphics.textures.size(), 1u);
    EXPECT_EQ(p.graphics.textures.begin()->second.width, 640);
    EXPECT_EQ(p.texture_pixels(), p.image_pixels());
    EXPECT_TRUE(p.graphics.regions.empty()) << "a new texture is made whole";

    // Column 70, row 20: without a font, pixels 560..567 across and 240..251 down, a rectangle of
    // 8 x 12.
    p.cells[70 * 25 + 20] = {'#', 4, 2, 1};
    p.frame(GridScaling::WholeMultiples, 640, 300);
    ASSERT_EQ(p.graphics.regions.size(), 1u);
    const test_support::RecordedRegion& region = p.graphics.regions[0];
    EXPECT_EQ((PixelRect{region.x, region.y, region.width, region.height}), (PixelRect{560, 240, 8, 12}));
    EXPECT_EQ(p.texture_pixels(), p.image_pixels());

    p.frame(GridScaling::WholeMultiples, 640, 300);
    EXPECT_EQ(p.graphics.regions.size(), 1u) << "a quiet frame uploads nothing";
    EXPECT_EQ(p.graphics.clears, 3) << "but is drawn";

    // A font of another size makes another image: a new texture.
    bm::Bitmap font{32, 32, std::vector<uint8_t>(32 * 32 * 4, 255)};
    // A 32 x 32 table of 16 x 16 gives 2 x 2 glyphs, so the image becomes 160 x 50.
    p.image.set_font(&font, 16, 16);
    p.frame(GridScaling::WholeMultiples, 640, 300);
    ASSERT_EQ(p.graphics.textures.size(), 1u) << "the old one deleted";
    EXPECT_EQ(p.graphics.textures.begin()->second.width, 160);
    EXPECT_EQ(p.texture_pixels(), p.image_pixels());

    // Nothing is composed anew after release, so the next draw gets an empty changed rectangle yet
    // must still upload the whole image.
    p.presenter.release();
    EXPECT_TRUE(p.graphics.textures.empty());
    p.frame(GridScaling::WholeMultiples, 640, 300);
    EXPECT_EQ(p.graphics.textures.size(), 1u) << "a new context gets the image back";
    EXPECT_EQ(p.texture_pixels(), p.image_pixels());
}

TEST(ImagePresenter, OneQuadFillsTheDestinationAndTheBordersTakeTheBackground) {
    struct Case {
        GridScaling scaling;
        int width, height;
        PixelRect destination;
    };
    // The destinations place a 640 x 300 image; at 1280 x 700 the shape-true fit doubles it to 600
    // high, centred 50 down.
    const Case cases[] = {
        {GridScaling::WholeMultiples, 1366, 768, {43, 84, 1280, 600}},
        {GridScaling::WholeMultiples, 640, 300, {0, 0, 640, 300}},
        {GridScaling::ShapeTrueFit, 1366, 768, {0, 64, 1366, 640}},
        {GridScaling::ShapeTrueFit, 1280, 700, {0, 50, 1280, 600}},
        {GridScaling::Stretch, 800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scaling) << ": " << c.width << " x " << c.height);
        Presented p;
        p.frame(c.scaling, c.width, c.height, {0, 0, 128});
        EXPECT_EQ(p.presenter.destination(), c.destination);
        const platform::TextureId texture = p.graphics.textures.begin()->first;
        // Never smoothed: the nearest texel, as the software road copies them.
        EXPECT_FALSE(p.graphics.smooth.count(texture) && p.graphics.smooth[texture]);

        // Untextured quads are border; their areas must add up to the drawable less the
        // destination.
        double border_area = 0;
        int textured = 0;
        for (const test_support::RecordedQuad& quad : p.graphics.quads) {
            const auto& k = quad.corners;
            if (!quad.textured) {
                EXPECT_EQ(quad.vertex_colour[2], 128 / 255.0f);
                border_area += double(k[2].x - k[0].x) * (k[2].y - k[0].y);
                continue;
            }
            ++textured;
            EXPECT_EQ(quad.texture, texture);
            EXPECT_FALSE(quad.blend);
            // Corners 0 and 2 are the quad's top-left and bottom-right, which must match the
            // destination.
            EXPECT_EQ((PixelRect{int(k[0].x), int(k[0].y), int(k[2].x - k[0].x), int(k[2].y - k[0].y)}), c.destination);
            // The image's top-left texel at the top-left corner (moved on by
            // far less than a texel, to settle ties).
            EXPECT_NEAR(k[0].s, 0.0f, 1e-4);
            EXPECT_NEAR(k[0].t, 0.0f, 1e-4);
            EXPECT_NEAR(k[2].s, 1.0f, 1e-4);
            EXPECT_NEAR(k[2].t, 1.0f, 1e-4);
        }
        // Exactly one textured quad, drawn unblended.
        EXPECT_EQ(textured, 1);
        EXPECT_EQ(border_area, double(c.width) * c.height - double(c.destination.width) * c.destination.height);
    }
}

}  // namespace
