// What drawing the grid costs in a window, at 640 x 300, 1280 x 600,
// 1920 x 1080 and 3840 x 2160, against the floor of this machine: clearing,
// uploading one image of the grid's own size (640 x 300) and drawing it as
// one scaled quad. Measured, each frame finished before the next:
//   floor      the floor itself;
//   busy       the grid image with every cell changed (two busy screens in
//              turn) and the pointer moving: composed, uploaded, drawn;
//   one cell   the grid image with one cell changed;
//   per-glyph  the classic drawing, a quad and a texture bind per glyph;
//   batched    the classic drawing in two batched calls.
// Needs an X display big enough for the largest size:
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/render_display_bench
// It ends with one line per size: "floor ratio WxH: busy R1, one cell R2".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/bitmap.h"
#include "render/display.h"
#include "render/grid_image.h"
#include "render/grid_scaling.h"
#include "render/image_presenter.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string art(const std::string& name) {
    if (std::filesystem::exists("data/art/" + name)) return "data/art/" + name;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "art" / name).string();
}

// Every cell a glyph with ink, colours all over the palette.
std::vector<platform::Cell> busy_screen(uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<platform::Cell> cells(2000);
    for (platform::Cell& cell : cells)
        cell = {uint8_t(33 + random() % 94), uint8_t(random() % 8), uint8_t(random() % 8), uint8_t(random() % 2)};
    return cells;
}

struct Size {
    int width, height;
};
constexpr Size SIZES[] = {{640, 300}, {1280, 600}, {1920, 1080}, {3840, 2160}};

enum Kind { FLOOR, BUSY, ONE_CELL, PER_GLYPH, BATCHED, KINDS };
constexpr const char* KIND_NAMES[KINDS] = {"floor", "busy", "one cell", "per-glyph", "batched"};

// A low percentile of a kind's frame times: on a shared machine the
// fastest frames are the ones least disturbed, and a percentile rather
// than the very fastest keeps one lucky frame from deciding.
double settled_ms(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 10];
}

}  // namespace

int main() {
    const char* x_display = std::getenv("DISPLAY");
    if (!x_display || !*x_display) {
        std::puts("render_display_bench: skipped, no X display (run under xvfb-run)");
        return 0;
    }
    std::string error;
    std::unique_ptr<platform::Platform> window = platform::make_sdl_platform(error);
    if (!window) {
        std::printf("render_display_bench: skipped (%s)\n", error.c_str());
        return 0;
    }
    const std::optional<bm::Bitmap> font = bm::read_bmp_rgba(art("curses.bmp"));
    const std::vector<platform::Cell> screens[2] = {busy_screen(1), busy_screen(2)};

    double best[std::size(SIZES)][KINDS] = {};
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        const auto [width, height] = SIZES[s];
        // A window of each size, so that clearing it costs what it would.
        platform::WindowRequest request;
        request.title = "Burrowmire render benchmark";
        request.width = width;
        request.height = height;
        if (!window->create_window(request)) {
            std::printf("%4dx%-4d  skipped: no OpenGL window of this size\n", width, height);
            continue;
        }
        platform::Graphics& graphics = *window->window_graphics();
        graphics.configure_surface(width, height);

        // The classic drawing, with the pointer.
        bm::Display display(graphics);
        const int32_t grid = display.create_tile_window(display.add_font(art("curses.bmp"), 16, 16), 80, 25);
        const int32_t pointer = display.add_picture(art("mouse.bmp"), true, true);
        display.rebuild_textures();
        display.load_tile_window_cells(grid, {screens[0].data(), 80, 25});

        // The grid image, with the same font and pointer.
        bm::GridImage image;
        image.set_font(font ? &*font : nullptr, 16, 16);
        const std::optional<bm::PictureImage> pointer_image = bm::load_picture_image(*display.picture(pointer));
        const bm::PaletteBytes palette = bm::palette_bytes(display.palette);
        bm::ImagePresenter presenter(graphics);
        std::vector<platform::Cell> one_cell = screens[0];
        int frame_number = 0;
        auto compose = [&](const std::vector<platform::Cell>& cells, int pointer_x) {
            const bm::PicturePlacement placed{pointer_image ? &*pointer_image : nullptr, pointer_x, 150};
            return image.compose({cells.data(), 80, 25}, palette, std::span(&placed, 1));
        };

        // The floor's own texture of the grid's size, filled from the image.
        compose(screens[0], 300);
        const platform::TextureId floor_texture =
            graphics.create_texture(image.pixels(), image.width(), image.height(), platform::PixelLayout::Rgba);
        const bm::PixelRect d =
            bm::grid_destination(bm::GridScaling::WholeMultiples, width, height, image.width(), image.height());

        const std::function<void()> frames[KINDS] = {
            [&] {
                graphics.clear();
                graphics.reset_model_view();
                // An opaque quad, whatever the kind before left switched on.
                for (platform::Capability off : {platform::Capability::AlphaTest, platform::Capability::Blend,
                                                 platform::Capability::CullFace, platform::Capability::DepthTest})
                    graphics.disable(off);
                graphics.update_texture(floor_texture, image.pixels(), image.width(), image.height(),
                                        platform::PixelLayout::Rgba);
                graphics.enable(platform::Capability::Texture2D);
                graphics.set_colour(1, 1, 1, 1);
                graphics.bind_texture(floor_texture);
                const float x0 = float(d.x), y0 = float(d.y), x1 = float(d.x + d.width), y1 = float(d.y + d.height);
                graphics.draw_quad({{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}});
                graphics.disable(platform::Capability::Texture2D);
                graphics.finish();
            },
            [&] {
                ++frame_number;
                const bm::PixelRect changed = compose(screens[frame_number % 2], 300 + frame_number % 2);
                presenter.draw(image, changed, bm::GridScaling::WholeMultiples, width, height);
                graphics.finish();
            },
            [&] {
                ++frame_number;
                one_cell[1017].glyph = uint8_t(frame_number % 2 ? 'A' : 'B');
                const bm::PixelRect changed = compose(one_cell, 300);
                presenter.draw(image, changed, bm::GridScaling::WholeMultiples, width, height);
                graphics.finish();
            },
            [&] {
                display.set_glyph_drawing(bm::GlyphDrawing::PerGlyph);
                display.invalidate();
                display.begin_draw_frame();
                display.set_draw_origin(300, 150, 0);
                display.draw_picture(pointer);
                display.render_frame(width, height);
                graphics.finish();
            },
            [&] {
                display.set_glyph_drawing(bm::GlyphDrawing::Batched);
                display.invalidate();
                display.begin_draw_frame();
                display.set_draw_origin(300, 150, 0);
                display.draw_picture(pointer);
                display.render_frame(width, height);
                graphics.finish();
            },
        };
        // The kinds take turns a few frames at a time, so that a change in
        // the machine's load falls on all of them alike; the first frame of
        // each turn pays for the change of kind and is not counted.
        std::vector<double> times[KINDS];
        for (int round = 0; round < 15; ++round) {
            for (int kind = 0; kind < KINDS; ++kind) {
                frames[kind]();
                for (int i = 0; i < 4; ++i) {
                    const Clock::time_point start = Clock::now();
                    frames[kind]();
                    times[kind].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            }
        }
        std::printf("%4dx%-4d", width, height);
        for (int kind = 0; kind < KINDS; ++kind) {
            best[s][kind] = settled_ms(times[kind]);
            std::printf("  %s %.3f ms", KIND_NAMES[kind], best[s][kind]);
        }
        std::printf("\n");
        std::fflush(stdout);

        graphics.delete_texture(floor_texture);
        presenter.release();
        display.release_textures();
        window->destroy_window();
    }

    std::puts("");
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        if (best[s][FLOOR] <= 0) continue;
        std::printf("floor ratio %dx%d: busy %.2f, one cell %.2f\n", SIZES[s].width, SIZES[s].height,
                    best[s][BUSY] / best[s][FLOOR], best[s][ONE_CELL] / best[s][FLOOR]);
    }
    return 0;
}
