// The window's two roads to the screen, OpenGL and the window's own pixels,
// read back through the X server: the same session of frames (a busy screen
// with the title picture, one cell changed, the palette changed, a resize,
// full screen) gives the same bytes on both, at every scaling, and those
// bytes are the image's pixels each repeated into place. (Full screen is
// read from the software road's surface alone: without a window manager the
// X server keeps the window, and OpenGL's drawable, at their old size.)

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/bitmap.h"
#include "render/grid_image.h"
#include "render/grid_scaling.h"
#include "render/image_frame_presenter.h"
#include "render/tile_window.h"
#include "window/window_pixels.h"
#include "window/x_shot.h"

namespace {

using bm::GridScaling;
using platform::WindowDrawing;

using x_shot::Shot;

// The one window the back end has open.
SDL_Window* the_window() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

// 32-bit pixels with each channel a byte at the given shift.
Shot rgba_shot(int width, int height, const uint8_t* pixels, int pitch, int red, int green, int blue) {
    Shot shot{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, pixels + size_t(y) * pitch + size_t(x) * 4, 4);
            shot.rgb[size_t(y) * width + x] = (p >> red & 255) << 16 | (p >> green & 255) << 8 | (p >> blue & 255);
        }
    return shot;
}

// The image's pixel under each window pixel's centre, the borders in the
// background colour: what a plain pixel-repeating copy shows.
Shot expected(const bm::GridImage& image, GridScaling scaling, int width, int height, uint32_t border) {
    Shot shot{width, height, std::vector<uint32_t>(size_t(width) * height, border)};
    const bm::PixelRect d = bm::grid_destination(scaling, width, height, image.width(), image.height());
    for (int y = d.y; y < d.y + d.height; ++y)
        for (int x = d.x; x < d.x + d.width; ++x) {
            const auto at = *bm::image_pixel_at(d, image.width(), image.height(), x, y);
            const uint8_t* p = image.pixels() + (size_t(at.y) * image.width() + at.x) * 4;
            shot.rgb[size_t(y) * width + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    return shot;
}

std::string first_difference(const Shot& a, const Shot& b) {
    if (a.width != b.width || a.height != b.height)
        return std::to_string(a.width) + " x " + std::to_string(a.height) + " against " + std::to_string(b.width) +
               " x " + std::to_string(b.height);
    int count = 0;
    std::string first;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        if (a.rgb[i] != b.rgb[i] && count++ == 0)
            first = "at (" + std::to_string(i % a.width) + ", " + std::to_string(i / a.width) + ")";
    return std::to_string(count) + " pixels differ, the first " + first;
}

class DrawingRoads : public window_pixels::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        font_ = bm::read_bmp_rgba(window_pixels::ART + "curses.bmp");
        ASSERT_TRUE(font_);
        const std::optional<bm::Bitmap> title = bm::read_bmp_rgba(window_pixels::ART + "title.bmp");
        ASSERT_TRUE(title);
        // The picture as the game hands it over: RGBA, top row first.
        title_ = bm::picture_image(*title, false);
        title_view_ = {7, 1, title_.width, title_.height, title_.rgba.data()};
        reference_.set_font(&*font_, 16, 16);
    }
    void TearDown() override {
        // A session that stopped early leaves its presenter gone.
        if (platform_) platform_->set_frame_presenter(nullptr);
        WindowFixture::TearDown();
    }

    struct Step {
        Shot shot, wanted;
        Shot surface;  // the software road's surface
    };
    // One road's session: a shot after every step, and what it should show.
    std::vector<Step> session(WindowDrawing drawing, GridScaling scaling, int width, int height) {
        bm::ImageFramePresenter presenter;
        presenter.set_font(*font_);
        presenter.scaling = scaling;
        platform_->set_frame_presenter(&presenter);
        platform_->set_window_drawing(drawing);
        platform::WindowRequest request;
        request.title = "Burrowmire drawing roads test";
        request.width = width;
        request.height = height;
        request.resizable = true;
        EXPECT_TRUE(platform_->create_window(request));
        EXPECT_EQ(platform_->window_drawing_note().find(drawing == WindowDrawing::Gl ? "OpenGL" : "software"),
                  std::string("Window drawing: ").size())
            << platform_->window_drawing_note();

        std::vector<uint8_t> cells = window_pixels::busy_cells(3);
        bm::Palette palette = bm::default_palette();
        std::vector<Step> steps;
        // Draws the frame once the window is w x h. Without a window manager
        // the X server keeps a full-screen window at its old size, so there
        // each road's own pixels are read instead: the window's surface, or
        // the frame drawn again into the back buffer.
        auto show = [&](int w, int h, bool own_pixels = false) {
            SDL_Window* window = the_window();
            platform::Message message;
            int now_w = 0, now_h = 0;
            for (int i = 0; i < 200 && (now_w != w || now_h != h); ++i) {
                while (platform_->peek_message(message)) {
                }
                SDL_GetWindowSizeInPixels(window, &now_w, &now_h);
                if (now_w != w || now_h != h) SDL_Delay(5);
            }
            const platform::FramePicture picture{title_view_, 40, 20, false};
            const test_support::CellBytes grid(cells);
            platform::Frame frame;
            frame.grid = grid.grid();
            frame.palette = &palette;
            frame.viewport_width = presenter.image_width();
            frame.viewport_height = presenter.image_height();
            frame.surface_width = w;
            frame.surface_height = h;
            frame.pictures = &picture;
            frame.picture_count = 1;
            frame.show = true;
            // Twice: the second frame, with nothing changed, must leave the
            // screen as the first drew it.
            platform_->present_frame(frame);
            platform_->present_frame(frame);
            const bm::PicturePlacement placed{&title_, 40, 20};
            const bm::PaletteBytes bytes = bm::palette_bytes(palette);
            reference_.compose(frame.grid, bytes, std::span(&placed, 1));
            Step step;
            step.wanted = expected(reference_, scaling, w, h,
                                   uint32_t(bytes[0][0]) << 16 | uint32_t(bytes[0][1]) << 8 | bytes[0][2]);
            if (!platform_->window_graphics()) {
                // The software road's own pixels, as its updates left them,
                // before any redrawing below.
                SDL_Surface* surface = SDL_GetWindowSurface(window);
                const SDL_PixelFormat& f = *surface->format;
                step.surface = rgba_shot(surface->w, surface->h, static_cast<const uint8_t*>(surface->pixels),
                                         surface->pitch, f.Rshift, f.Gshift, f.Bshift);
            }
            if (!own_pixels) {
                step.shot = x_shot::window_shot(window, w, h);
                // A window of another test may have lain over this one (the
                // X server keeps no pixels it covers): raised, drawn again.
                for (int retry = 0; retry < 5 && !(step.shot == step.wanted); ++retry) {
                    SDL_RaiseWindow(window);
                    SDL_Delay(100);
                    presenter.invalidate();
                    platform_->present_frame(frame);
                    step.shot = x_shot::window_shot(window, w, h);
                }
            } else {
                step.shot = step.surface;
            }
            // (OpenGL's drawable stays the X window's size in full screen:
            // nothing to read there.)
            steps.push_back(std::move(step));
        };
        show(width, height);
        cells[4 * 1017] = 'A';  // one cell
        show(width, height);
        palette[0] = {0.2f, 0.1f, 0.3f};  // the background, borders too
        palette[15] = {1.0f, 0.5f, 0.0f};
        show(width, height);
        // Of another shape, on the screen still, and no smaller than the
        // window may be (one whole grid).
        const int resized_w = std::max(640, width * 4 / 5 + 7), resized_h = std::max(300, height * 4 / 5 + 3);
        platform_->resize_window(resized_w, resized_h);
        show(resized_w, resized_h);
        cells[4 * 3] = 'Z';
        show(resized_w, resized_h);
        platform_->set_desktop_fullscreen(true);
        SDL_DisplayMode desktop{};
        SDL_GetDesktopDisplayMode(0, &desktop);
        show(desktop.w, desktop.h, true);
        platform_->set_desktop_fullscreen(false);
        show(resized_w, resized_h);
        platform_->destroy_window();
        platform_->set_frame_presenter(nullptr);
        return steps;
    }

    std::optional<bm::Bitmap> font_;
    bm::PictureImage title_;
    platform::ImageView title_view_;
    bm::GridImage reference_;
};

TEST_F(DrawingRoads, BothRoadsShowThePixelRepeatedImageAtEverySizeAndScaling) {
    struct Case {
        GridScaling scaling;
        int width, height;
    };
    const Case cases[] = {
        {GridScaling::WholeMultiples, 1366, 768},
        {GridScaling::WholeMultiples, 1000, 650},  // once, with wide borders
        {GridScaling::ShapeTrueFit, 1000, 700},
        {GridScaling::Stretch, 800, 600},  // pixel centres exactly on texel edges
        {GridScaling::Stretch, 701, 777},
    };
    const char* steps[] = {
        "first frame",          "one cell", "palette", "resized", "a cell after the resize", "full screen",
        "back from full screen"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaling " << int(c.scaling) << " at " << c.width << " x " << c.height);
        const std::vector<Step> gl = session(WindowDrawing::Gl, c.scaling, c.width, c.height);
        const std::vector<Step> software = session(WindowDrawing::Software, c.scaling, c.width, c.height);
        ASSERT_EQ(gl.size(), std::size(steps));
        ASSERT_EQ(software.size(), std::size(steps));
        for (size_t i = 0; i < gl.size(); ++i) {
            SCOPED_TRACE(steps[i]);
            ASSERT_TRUE(gl[i].wanted == software[i].wanted);
            if (!gl[i].shot.rgb.empty()) {
                EXPECT_TRUE(gl[i].shot == gl[i].wanted) << "OpenGL: " << first_difference(gl[i].shot, gl[i].wanted);
            }
            EXPECT_TRUE(software[i].shot == software[i].wanted)
                << "software: " << first_difference(software[i].shot, software[i].wanted);
            EXPECT_TRUE(software[i].surface == software[i].wanted)
                << "software surface: " << first_difference(software[i].surface, software[i].wanted);
        }
    }
}

}  // namespace
