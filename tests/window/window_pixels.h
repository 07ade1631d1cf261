#pragma once
// What the window tests share to check pixels: the default palette, a frame
// read back from the window, a window of the windowed back end with the
// display drawing on it, and a busy screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/display.h"
#include "support/cell_bytes.h"

namespace window_pixels {

inline const std::string ART = std::string(BURROWMIRE_SOURCE_DIR) + "/data/art/";

struct Pixel {
    int red, green, blue;
    bool operator==(const Pixel&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.red << ", " << p.green << ", " << p.blue << ")";
}

// The default palette on the 0-255 scale.
constexpr Pixel PALETTE[16] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// One window of the windowed back end with the display drawing on it.
class WindowFixture : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
        std::string error;
        platform_ = platform::make_sdl_platform(error);
        ASSERT_TRUE(platform_) << error;
    }
    void TearDown() override {
        if (platform_ && display_) display_->release_textures();
        display_.reset();
        if (platform_) platform_->destroy_window();
    }

    void open_window(int width, int height) {
        platform::WindowRequest request;
        request.title = "Burrowmire display test";
        request.width = width;
        request.height = height;
        ASSERT_TRUE(platform_->create_window(request));
        platform_->window_graphics()->configure_surface(width, height);
    }

    // The frame drawn so far on a viewport of width × height.
    Frame read(int width, int height) {
        Frame frame{width, height, {}};
        EXPECT_TRUE(platform_->window_graphics()->read_pixels(0, 0, width, height, frame.rgba));
        return frame;
    }

    // Renders `cells` (column-major 4-byte cells) with the pictures asked for.
    Frame render(const std::vector<uint8_t>& cells, int width, int height,
                 bm::GlyphDrawing drawing = bm::GlyphDrawing::Batched) {
        platform_->window_graphics()->configure_surface(width, height);
        display_->set_glyph_drawing(drawing);
        display_->load_tile_window_cells(window_, test_support::CellBytes(cells.data(), int32_t(cells.size())).grid());
        display_->invalidate();
        EXPECT_TRUE(display_->render_frame(width, height));
        return read(width, height);
    }

    void make_display(const std::string& font_path) {
        display_ = std::make_unique<bm::Display>(*platform_->window_graphics());
        const int32_t font = display_->add_font(font_path, 16, 16);
        window_ = display_->create_tile_window(font, 80, 25);
    }

    std::unique_ptr<platform::Platform> platform_;
    std::unique_ptr<bm::Display> display_;
    int32_t window_ = 0;
};

// Every glyph code, every foreground entry and the eight backgrounds.
inline std::vector<uint8_t> busy_cells(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> cells(2000 * 4);
    for (size_t i = 0; i < 2000; ++i) {
        cells[i * 4 + 0] = uint8_t(i < 256 ? i : random() % 256);
        cells[i * 4 + 1] = uint8_t(random() % 8);
        cells[i * 4 + 2] = uint8_t(random() % 8);
        cells[i * 4 + 3] = uint8_t(random() % 2);
    }
    return cells;
}

inline int differing_pixels(const Frame& a, const Frame& b, std::string& first) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)) && count++ == 0)
                first = testing::PrintToString(a.at(x, y)) + " against " + testing::PrintToString(b.at(x, y)) + " at " +
                        std::to_string(x) + ", " + std::to_string(y);
    return count;
}

}  // namespace window_pixels
