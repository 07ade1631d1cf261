// The grid drawn as one image, through the real windowed back end under an
// X server: at its own size it shows exactly what the per-glyph drawing
// shows, and at any size its cells are all alike and keep their shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/bitmap.h"
#include "render/grid_image.h"
#include "render/image_presenter.h"
#include "window/window_pixels.h"

namespace {

using namespace window_pixels;
using bm::GridScaling;
using bm::PixelRect;

class GridImageWindow : public WindowFixture {
protected:
    // The display (for the per-glyph drawing) and the grid image with the
    // same font and pictures.
    void prepare() {
        make_display(ART + "curses.bmp");
        title_ = display_->add_picture(ART + "title.bmp", true, true);
        pointer_ = display_->add_picture(ART + "mouse.bmp", true, true);
        display_->rebuild_textures();
        font_ = bm::read_bmp_rgba(ART + "curses.bmp");
        ASSERT_TRUE(font_);
        ASSERT_TRUE(image_.set_font(&*font_, 16, 16));
        title_image_ = *bm::load_picture_image(*display_->picture(title_));
        pointer_image_ = *bm::load_picture_image(*display_->picture(pointer_));
        presenter_ = std::make_unique<bm::ImagePresenter>(*platform_->window_graphics());
    }
    void TearDown() override {
        if (presenter_) presenter_->release();
        WindowFixture::TearDown();
    }

    // The per-glyph drawing of `cells` with the title and the pointer.
    Frame per_glyph(const std::vector<uint8_t>& cells, int pointer_x, int pointer_y) {
        display_->begin_draw_frame();
        display_->set_draw_colour(1, 1, 1, 1);
        display_->set_draw_origin(640 / 2 - 128, 0, 0);
        display_->draw_picture(title_);
        display_->set_draw_origin(pointer_x, pointer_y, 0);
        display_->draw_picture(pointer_);
        return render(cells, 640, 300, bm::GlyphDrawing::PerGlyph);
    }

    // The same through the grid image on a drawable of width x height.
    Frame as_image(const std::vector<uint8_t>& cells, int pointer_x, int pointer_y, int width, int height,
                   GridScaling scaling = GridScaling::WholeMultiples, std::array<uint8_t, 3> border = {0, 0, 0}) {
        const bm::PicturePlacement pictures[] = {{&title_image_, 640 / 2 - 128, 0},
                                                 {&pointer_image_, pointer_x, pointer_y}};
        const PixelRect changed =
            image_.compose(test_support::CellBytes(cells.data(), int32_t(cells.size())).grid(),
                           bm::palette_bytes(display_->palette), std::span(pictures, show_pictures_ ? 2 : 0));
        platform_->window_graphics()->configure_surface(width, height);
        presenter_->draw(image_, changed, scaling, width, height, border);
        return read(width, height);
    }

    bool show_pictures_ = true;
    int32_t title_ = 0, pointer_ = 0;
    std::optional<bm::Bitmap> font_;
    bm::GridImage image_;
    bm::PictureImage title_image_, pointer_image_;
    std::unique_ptr<bm::ImagePresenter> presenter_;
};

TEST_F(GridImageWindow, AtItsOwnSizeItIsPixelForPixelThePerGlyphDrawing) {
    open_window(640, 300);
    prepare();
    std::vector<uint8_t> cells = busy_cells(17);
    std::string first;
    EXPECT_EQ(differing_pixels(per_glyph(cells, 300, 250), as_image(cells, 300, 250, 640, 300), first), 0) << first;

    // The next frame: a few cells change, some to colours that are no
    // palette entry (the cell keeps its colours), and the pointer moves
    // over the title's softened edge.
    for (size_t i : {0u, 333u, 1024u, 1999u}) cells[i * 4] = uint8_t(cells[i * 4] + 1), cells[i * 4 + 1] ^= 3;
    cells[500 * 4 + 1] = 9, cells[500 * 4 + 3] = 1;  // 17
    cells[501 * 4 + 2] = 0xF0;                       // -16
    EXPECT_EQ(differing_pixels(per_glyph(cells, 200, 40), as_image(cells, 200, 40, 640, 300), first), 0) << first;
    EXPECT_EQ(differing_pixels(per_glyph(cells, -3, 295), as_image(cells, -3, 295, 640, 300), first), 0) << first;
}

TEST_F(GridImageWindow, InWholeMultiplesEveryCellIsTheSameSizeAndShapeWithBordersAround) {
    open_window(1600, 1200);
    prepare();
    const std::vector<uint8_t> cells = busy_cells(23);
    const Frame native = as_image(cells, 400, 100, 640, 300);
    const std::array<uint8_t, 3> border = {0, 0, 128};
    for (const auto& [width, height] : {std::pair{1280, 600}, std::pair{1366, 768}, std::pair{1600, 1200},
                                        std::pair{900, 400}, std::pair{641, 301}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const Frame frame = as_image(cells, 400, 100, width, height, GridScaling::WholeMultiples, border);
        const PixelRect d = presenter_->destination();
        const int k = bm::whole_multiple(d, 640, 300);
        ASSERT_GE(k, 1);
        // Each image pixel becomes a k x k block: cells of 8k x 12k.
        int wrong = 0;
        std::string first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Pixel expected = d.contains(x, y) ? native.at((x - d.x) / k, (y - d.y) / k) : PALETTE[1];
                if (!(frame.at(x, y) == expected) && wrong++ == 0)
                    first =
                        testing::PrintToString(frame.at(x, y)) + " at " + std::to_string(x) + ", " + std::to_string(y);
            }
        }
        EXPECT_EQ(wrong, 0) << first;
    }
}

TEST_F(GridImageWindow, AShapeTrueFitFillsItsRectangleExactly) {
    open_window(1600, 1200);
    prepare();
    show_pictures_ = false;
    std::vector<uint8_t> cells(2000 * 4);
    for (size_t i = 0; i < 2000; ++i) cells[i * 4] = ' ', cells[i * 4 + 2] = 2;  // green, edge to edge
    for (const auto& [width, height] : {std::pair{1366, 768}, std::pair{1000, 700}, std::pair{500, 400}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const Frame frame = as_image(cells, -100, -100, width, height, GridScaling::ShapeTrueFit, {0, 0, 128});
        const PixelRect d = presenter_->destination();
        ASSERT_EQ(d, bm::grid_destination(GridScaling::ShapeTrueFit, width, height, 640, 300));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(frame.at(x, y), d.contains(x, y) ? PALETTE[2] : PALETTE[1]) << x << ", " << y;
    }
}

}  // namespace
