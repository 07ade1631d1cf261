#include "render/grid_scaling.h"

#include <gtest/gtest.h>

#include <ostream>

namespace bm {
// For the messages of failed checks.
std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
    return out << r.width << " x " << r.height << " at " << r.x << ", " << r.y;
}
}  // namespace bm

namespace {

using bm::GridScaling;
using bm::PixelRect;

TEST(GridDestination, EachScalingPlacesTheNativeImageCentredWithItsShape) {
    struct Case {
        GridScaling scaling;
        int width, height;
        PixelRect expected;
    };
    const Case cases[] = {
        // Whole multiples: the largest that fits, centred.
        {GridScaling::WholeMultiples, 640, 300, {0, 0, 640, 300}},
        {GridScaling::WholeMultiples, 1280, 600, {0, 0, 1280, 600}},
        {GridScaling::WholeMultiples, 1366, 768, {43, 84, 1280, 600}},
        {GridScaling::WholeMultiples, 1920, 1080, {0, 90, 1920, 900}},
        {GridScaling::WholeMultiples, 3840, 2160, {0, 180, 3840, 1800}},
        {GridScaling::WholeMultiples, 700, 400, {30, 50, 640, 300}},  // once covers most of it
        // Once would leave most of the drawable bare, or not even once fits:
        // the shape-true fit instead.
        {GridScaling::WholeMultiples, 1000, 1200, {0, 365, 1000, 469}},  // the height allows 4, the width 1
        {GridScaling::WholeMultiples, 1279, 599, {0, 0, 1278, 599}},
        {GridScaling::WholeMultiples, 1000, 700, {0, 115, 1000, 469}},
        {GridScaling::WholeMultiples, 600, 300, {0, 9, 600, 281}},
        {GridScaling::WholeMultiples, 640, 299, {1, 0, 638, 299}},
        // Shape-true fit: one side takes the whole drawable.
        {GridScaling::ShapeTrueFit, 1600, 1200, {0, 225, 1600, 750}},
        {GridScaling::ShapeTrueFit, 1366, 768, {0, 64, 1366, 640}},
        {GridScaling::ShapeTrueFit, 800, 300, {80, 0, 640, 300}},
        {GridScaling::ShapeTrueFit, 3, 1000, {0, 499, 3, 1}},  // never thinner than a pixel
        // Stretch: all of it.
        {GridScaling::Stretch, 1600, 1200, {0, 0, 1600, 1200}},
        {GridScaling::Stretch, 800, 600, {0, 0, 800, 600}},
        // Nothing to draw on.
        {GridScaling::WholeMultiples, 0, 600, {}},
        {GridScaling::ShapeTrueFit, 800, -5, {}},
        {GridScaling::Stretch, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.scaling) << ": " << c.width << " x " << c.height);
        const PixelRect got = bm::grid_destination(c.scaling, c.width, c.height, 640, 300);
        EXPECT_EQ(got, c.expected) << got;
        EXPECT_LE(got.x + got.width, std::max(c.width, 0));
        EXPECT_LE(got.y + got.height, std::max(c.height, 0));
    }
    EXPECT_EQ(bm::grid_destination(GridScaling::WholeMultiples, 640, 300, 0, 300), PixelRect{});
}

TEST(GridDestination, WholeMultipleIsFoundOnlyWhenBothSidesAgree) {
    EXPECT_EQ(bm::whole_multiple({43, 84, 1280, 600}, 640, 300), 2);
    EXPECT_EQ(bm::whole_multiple({0, 0, 640, 300}, 640, 300), 1);
    EXPECT_EQ(bm::whole_multiple({0, 0, 1280, 300}, 640, 300), 0);  // stretched across
    EXPECT_EQ(bm::whole_multiple({0, 0, 1366, 640}, 640, 300), 0);
    EXPECT_EQ(bm::whole_multiple({}, 640, 300), 0);
}

TEST(PointerMapping, APixelHitsTheCellDrawnUnderItAndTheBorderHitsNone) {
    struct Case {
        PixelRect destination;
        int x, y;
        bool hit;
        int column, row;
    };
    const PixelRect doubled{43, 84, 1280, 600};  // 1366 x 768, cells of 16 x 24
    const PixelRect fitted{0, 64, 1366, 640};    // cells of 17.075 x 25.6
    const Case cases[] = {
        {doubled, 43, 84, true, 0, 0},
        {doubled, 42, 84, false, 0, 0},
        {doubled, 43, 83, false, 0, 0},
        {doubled, 43 + 16 * 12 + 8, 84 + 24 * 7 + 12, true, 12, 7},   // a cell's centre
        {doubled, 43 + 16 * 12 + 15, 84 + 24 * 7 + 23, true, 12, 7},  // its last pixel
        {doubled, 43 + 16 * 13, 84 + 24 * 8, true, 13, 8},            // the next cell's first
        {doubled, 43 + 1279, 84 + 599, true, 79, 24},
        {doubled, 43 + 1280, 84 + 599, false, 0, 0},
        {doubled, 43 + 1279, 84 + 600, false, 0, 0},
        {doubled, -1, -1, false, 0, 0},
        // Fractional cells: a pixel goes with the cell its centre lies in.
        {fitted, 17, 64, true, 1, 0},  // its centre, 17.5, is past the first cell's 17.075
        {fitted, 16, 64 + 25, true, 0, 0},
        {fitted, 16, 64 + 26, true, 0, 1},
        {fitted, 1365, 703, true, 79, 24},
        {fitted, 1366, 703, false, 0, 0},
        {fitted, 0, 63, false, 0, 0},
        {{}, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.destination << ": pixel " << c.x << ", " << c.y);
        const auto cell = bm::cell_at(c.destination, 80, 25, c.x, c.y);
        ASSERT_EQ(cell.has_value(), c.hit);
        if (c.hit) {
            EXPECT_EQ(*cell, (bm::GridCell{c.column, c.row}));
        }
    }
}

TEST(PointerMapping, CellsAgreeWithTheImagePixelsNearestSamplingShows) {
    // Whatever the rectangle, the cell under a pixel is the cell of the image
    // pixel drawn there, so a click lands where the player sees the glyph.
    for (const PixelRect& d : {PixelRect{43, 84, 1280, 600}, PixelRect{0, 64, 1366, 640}, PixelRect{0, 0, 800, 600},
                               PixelRect{5, 9, 601, 282}}) {
        SCOPED_TRACE(testing::Message() << d);
        for (int y = d.y - 1; y <= d.y + d.height; y += 7) {
            for (int x = d.x - 1; x <= d.x + d.width; x += 3) {
                const auto pixel = bm::image_pixel_at(d, 640, 300, x, y);
                const auto cell = bm::cell_at(d, 80, 25, x, y);
                ASSERT_EQ(pixel.has_value(), cell.has_value()) << x << ", " << y;
                if (!cell) continue;
                ASSERT_EQ(*cell, (bm::GridCell{pixel->x / 8, pixel->y / 12})) << x << ", " << y;
            }
        }
    }
}

}  // namespace
