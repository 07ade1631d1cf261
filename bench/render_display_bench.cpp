// What a player's frame costs in a window, at 640 x 300, 1280 x 600,
// 1920 x 1080 and 3840 x 2160, against the smallest floor of each road to
// the screen. Each frame is counted whole: composing, uploading, drawing and
// the swap (or the copy into the window's surface), in processor time of
// this process (Mesa's worker threads too) and of the X server, which does
// the last copy to the screen. Measured:
//   GL floor       clearing, uploading only what changed of the grid's image
//                  (all of it, or one cell) and drawing it as one GL_REPLACE
//                  quad, then the swap;
//   busy           the game's road: the grid image with every cell changed
//                  (two busy screens in turn) and the pointer moving:
//                  composed, uploaded, drawn, swapped;
//   one cell       the same with one cell changed;
//   per-glyph      the classic drawing, a quad and a texture bind per glyph;
//   batched        the classic drawing in two batched calls;
//   soft floor     the software road's floor: the image's changed part
//                  copied, each pixel repeated, into a window's own surface
//                  (SDL's window surface, shared memory with the X server),
//                  and only that part shown;
//   soft busy, soft one cell
//                  the game's software road (surface_presenter.h) for the
//                  same two screens: composed, copied, shown.
// The kinds take turns a few frames at a time, so that the machine's load
// falls on all alike. Needs an X display big enough for the largest size:
//   xvfb-run -a -s "-screen 0 3840x2160x24" build/bench/render_display_bench
// It ends with one line per size and road: "floor ratio WxH: busy R1, one
// cell R2", the GL road's against the GL floor and then the software road's
// against the software floor, and the software floor against the GL road's
// frames.

#include <SDL.h>
#include <SDL_opengl.h>
#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
#include "render/surface_presenter.h"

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

enum Kind {
    GL_FLOOR_BUSY,
    GL_FLOOR_ONE,
    BUSY,
    ONE_CELL,
    PER_GLYPH,
    BATCHED,
    SOFT_FLOOR_BUSY,
    SOFT_FLOOR_ONE,
    SOFT_BUSY,
    SOFT_ONE_CELL,
    KINDS
};
constexpr const char* KIND_NAMES[KINDS] = {
    "GL floor busy",   "GL floor one cell",   "busy",      "one cell",     "per-glyph", "batched",
    "soft floor busy", "soft floor one cell", "soft busy", "soft one cell"};

// The X server of DISPLAY, found by its command line (Xvfb or Xorg with the
// display's name among its arguments); 0 when it is not ours to see.
int x_server_pid() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    int found = 0;
    while (dirent* entry = readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        for (size_t at = 0; at < line.size();) {
            const size_t end = line.find('\0', at);
            args.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (args.empty()) continue;
        const std::string name = std::filesystem::path(args[0]).filename().string();
        if (name != "Xvfb" && name != "Xorg" && name != "X") continue;
        if (std::find(args.begin() + 1, args.end(), std::string(display)) != args.end()) found = pid;
    }
    closedir(proc);
    return found;
}

// Nanoseconds the process has run on a processor, from the scheduler's own
// count (precise, unlike the tick-grained /proc/PID/stat).
double x_server_ms(int pid) {
    if (pid <= 0) return 0;
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    file >> ns;
    return ns / 1e6;
}

// Waits until the X server has done with what was sent to it: its processor
// time stops growing (at most 50 ms).
void settle_x(int pid) {
    double before = x_server_ms(pid);
    for (int i = 0; i < 100 && pid > 0; ++i) {
        SDL_Delay(1);
        const double now = x_server_ms(pid);
        if (now == before) return;
        before = now;
    }
}

double process_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The changed part of a 640 x 300 RGBA image, each pixel repeated `scale`
// times both ways, into a 32-bit window surface at (dx, dy).
void copy_repeated(const uint8_t* rgba, int image_width, const bm::PixelRect& part, int scale, int dx, int dy,
                   SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    for (int y = part.y; y < part.y + part.height; ++y) {
        const uint8_t* from = rgba + (size_t(y) * image_width + part.x) * 4;
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(dy + y * scale) * surface->pitch) + dx + part.x * scale;
        uint32_t* out = row;
        for (int x = 0; x < part.width; ++x, from += 4) {
            const uint32_t pixel = SDL_MapRGB(format, from[0], from[1], from[2]);
            for (int r = 0; r < scale; ++r) *out++ = pixel;
        }
        for (int r = 1; r < scale; ++r)
            std::memcpy(reinterpret_cast<uint8_t*>(row) + size_t(r) * surface->pitch, row,
                        size_t(part.width) * scale * 4);
    }
}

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
    const int x_server = x_server_pid();
    if (x_server == 0) std::puts("(the X server's processor time is not counted: no Xvfb or Xorg of DISPLAY found)");
    const std::optional<bm::Bitmap> font = bm::read_bmp_rgba(art("curses.bmp"));
    const std::vector<platform::Cell> screens[2] = {busy_screen(1), busy_screen(2)};

    double best[std::size(SIZES)][KINDS] = {};
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        const auto [width, height] = SIZES[s];
        // A window of each size, so that clearing and showing it cost what they would.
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
        SDL_Window* gl_window = SDL_GL_GetCurrentWindow();
        // The software road's window: no GL context, its own surface; the
        // X server's shared memory, not SDL's emulation of it through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Window* soft_window = SDL_CreateWindow("Burrowmire render benchmark, software", 0, 0, width, height, 0);
        SDL_Surface* soft_surface = soft_window ? SDL_GetWindowSurface(soft_window) : nullptr;
        if (soft_surface && soft_surface->format->BytesPerPixel != 4) soft_surface = nullptr;
        SDL_GL_MakeCurrent(gl_window, SDL_GL_GetCurrentContext());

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

        // The game's software road on the same window surface.
        bm::SurfacePresenter surface_presenter;
        std::vector<platform::SurfaceRect> surface_changed;
        std::vector<SDL_Rect> surface_shown;
        auto soft_road = [&](const bm::PixelRect& changed) {
            if (!soft_surface) return;
            if (SDL_MUSTLOCK(soft_surface)) SDL_LockSurface(soft_surface);
            const SDL_PixelFormat& f = *soft_surface->format;
            const platform::PixelSurface pixels{static_cast<uint8_t*>(soft_surface->pixels),
                                                soft_surface->w,
                                                soft_surface->h,
                                                soft_surface->pitch,
                                                f.Rshift,
                                                f.Gshift,
                                                f.Bshift};
            surface_presenter.draw(image, changed, bm::GridScaling::WholeMultiples, pixels, {0, 0, 0}, surface_changed);
            if (SDL_MUSTLOCK(soft_surface)) SDL_UnlockSurface(soft_surface);
            surface_shown.clear();
            for (const platform::SurfaceRect& r : surface_changed)
                surface_shown.push_back({r.x, r.y, r.width, r.height});
            if (!surface_shown.empty())
                SDL_UpdateWindowSurfaceRects(soft_window, surface_shown.data(), int(surface_shown.size()));
        };

        // The floors' images, composed once: the two busy screens, and the
        // one-cell screen both ways with the rectangle that changes.
        std::vector<uint8_t> floor_images[4];
        bm::PixelRect cell_rect;
        for (int i = 0; i < 4; ++i) {
            if (i < 2) {
                compose(screens[i], 300 + i);
            } else {
                one_cell[1017].glyph = uint8_t(i == 2 ? 'A' : 'B');
                const bm::PixelRect changed = compose(one_cell, 300);
                if (i == 3) cell_rect = changed;
            }
            floor_images[i].assign(image.pixels(), image.pixels() + size_t(image.width()) * image.height() * 4);
        }
        const int image_width = image.width(), image_height = image.height();
        const bm::PixelRect whole{0, 0, image_width, image_height};
        GLuint floor_texture = 0;
        glGenTextures(1, &floor_texture);
        glBindTexture(GL_TEXTURE_2D, floor_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_width, image_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     floor_images[0].data());
        bool soft_fresh = true;
        const bm::PixelRect d =
            bm::grid_destination(bm::GridScaling::WholeMultiples, width, height, image_width, image_height);
        const int scale = std::max(1, bm::whole_multiple(d, image_width, image_height));

        auto gl_floor = [&](const std::vector<uint8_t>& pixels, const bm::PixelRect& part) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            for (GLenum off : {GL_ALPHA_TEST, GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST}) glDisable(off);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, floor_texture);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, image_width);
            glTexSubImage2D(GL_TEXTURE_2D, 0, part.x, part.y, part.width, part.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels.data() + (size_t(part.y) * image_width + part.x) * 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            const float x0 = float(d.x), y0 = float(d.y), x1 = float(d.x + d.width), y1 = float(d.y + d.height);
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0), glVertex2f(x0, y0);
            glTexCoord2f(1, 0), glVertex2f(x1, y0);
            glTexCoord2f(1, 1), glVertex2f(x1, y1);
            glTexCoord2f(0, 1), glVertex2f(x0, y1);
            glEnd();
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glDisable(GL_TEXTURE_2D);
            SDL_GL_SwapWindow(gl_window);
        };
        auto soft_floor = [&](const std::vector<uint8_t>& pixels, const bm::PixelRect& part) {
            if (!soft_surface) return;
            if (soft_fresh) {
                // The border once, as a window's first frame would.
                SDL_FillRect(soft_surface, nullptr, SDL_MapRGB(soft_surface->format, 0, 0, 0));
                soft_fresh = false;
            }
            if (SDL_MUSTLOCK(soft_surface)) SDL_LockSurface(soft_surface);
            copy_repeated(pixels.data(), image_width, part, scale, d.x, d.y, soft_surface);
            if (SDL_MUSTLOCK(soft_surface)) SDL_UnlockSurface(soft_surface);
            const SDL_Rect shown{d.x + part.x * scale, d.y + part.y * scale, part.width * scale, part.height * scale};
            SDL_UpdateWindowSurfaceRects(soft_window, &shown, 1);
        };

        // A floor's frame: the busy images in turn with the whole image, or
        // the one-cell images in turn with the cell that changes.
        auto floor_frame = [&](const auto& road, bool one_cell_changes) {
            return std::function<void()>([&, one_cell_changes] {
                ++frame_number;
                road(floor_images[(one_cell_changes ? 2 : 0) + frame_number % 2], one_cell_changes ? cell_rect : whole);
            });
        };
        const std::function<void()> frames[KINDS] = {
            floor_frame(gl_floor, false),
            floor_frame(gl_floor, true),
            [&] {
                ++frame_number;
                const bm::PixelRect changed = compose(screens[frame_number % 2], 300 + frame_number % 2);
                presenter.draw(image, changed, bm::GridScaling::WholeMultiples, width, height);
                SDL_GL_SwapWindow(gl_window);
            },
            [&] {
                ++frame_number;
                one_cell[1017].glyph = uint8_t(frame_number % 2 ? 'A' : 'B');
                const bm::PixelRect changed = compose(one_cell, 300);
                presenter.draw(image, changed, bm::GridScaling::WholeMultiples, width, height);
                SDL_GL_SwapWindow(gl_window);
            },
            [&] {
                display.set_glyph_drawing(bm::GlyphDrawing::PerGlyph);
                display.invalidate();
                display.begin_draw_frame();
                display.set_draw_origin(300, 150, 0);
                display.draw_picture(pointer);
                display.render_frame(width, height);
                SDL_GL_SwapWindow(gl_window);
            },
            [&] {
                display.set_glyph_drawing(bm::GlyphDrawing::Batched);
                display.invalidate();
                display.begin_draw_frame();
                display.set_draw_origin(300, 150, 0);
                display.draw_picture(pointer);
                display.render_frame(width, height);
                SDL_GL_SwapWindow(gl_window);
            },
            floor_frame(soft_floor, false),
            floor_frame(soft_floor, true),
            [&] {
                ++frame_number;
                soft_road(compose(screens[frame_number % 2], 300 + frame_number % 2));
            },
            [&] {
                ++frame_number;
                one_cell[1017].glyph = uint8_t(frame_number % 2 ? 'A' : 'B');
                soft_road(compose(one_cell, 300));
            },
        };
        // The kinds take turns a few frames at a time; the first frame of
        // each turn pays for the change of kind and is not counted. A turn's
        // processor time (ours and the X server's) is shared by its frames.
        constexpr int FRAMES_A_TURN = 4;
        // A software one-cell frame takes some 50 microseconds, about what
        // the machine's load moves a turn by: those turns are longer.
        auto frames_a_turn = [](int kind) {
            return kind == SOFT_FLOOR_ONE || kind == SOFT_ONE_CELL ? 64 : FRAMES_A_TURN;
        };
        std::vector<double> times[KINDS];
        for (int round = 0; round < 15; ++round) {
            for (int kind = 0; kind < KINDS; ++kind) {
                if (kind >= SOFT_FLOOR_BUSY && !soft_surface) continue;
                frames[kind]();
                // The X server catches up with what was sent before the count starts.
                glFinish();
                settle_x(x_server);
                const double ours = process_ms(), theirs = x_server_ms(x_server);
                for (int i = 0; i < frames_a_turn(kind); ++i) frames[kind]();
                glFinish();
                settle_x(x_server);
                const double spent = process_ms() - ours + x_server_ms(x_server) - theirs;
                times[kind].push_back(spent / frames_a_turn(kind));
            }
        }
        std::printf("%4dx%-4d", width, height);
        for (int kind = 0; kind < KINDS; ++kind) {
            best[s][kind] = settled_ms(times[kind]);
            std::printf("  %s %.3f ms", KIND_NAMES[kind], best[s][kind]);
        }
        std::printf("\n");
        std::fflush(stdout);

        glDeleteTextures(1, &floor_texture);
        presenter.release();
        display.release_textures();
        if (soft_window) SDL_DestroyWindow(soft_window);
        window->destroy_window();
    }

    std::puts("");
    std::puts("GL road:");
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        if (best[s][GL_FLOOR_BUSY] <= 0) continue;
        std::printf("floor ratio %dx%d: busy %.2f, one cell %.2f\n", SIZES[s].width, SIZES[s].height,
                    best[s][BUSY] / best[s][GL_FLOOR_BUSY], best[s][ONE_CELL] / best[s][GL_FLOOR_ONE]);
    }
    std::puts("software road:");
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        if (best[s][SOFT_FLOOR_BUSY] <= 0) continue;
        std::printf("floor ratio %dx%d: busy %.2f, one cell %.2f\n", SIZES[s].width, SIZES[s].height,
                    best[s][SOFT_BUSY] / best[s][SOFT_FLOOR_BUSY], best[s][SOFT_ONE_CELL] / best[s][SOFT_FLOOR_ONE]);
    }
    for (size_t s = 0; s < std::size(SIZES); ++s) {
        if (best[s][SOFT_FLOOR_BUSY] <= 0) continue;
        std::printf("software floor %dx%d: the GL road's busy frame %.1f x it, one cell %.1f x\n", SIZES[s].width,
                    SIZES[s].height, best[s][BUSY] / best[s][SOFT_FLOOR_BUSY],
                    best[s][ONE_CELL] / best[s][SOFT_FLOOR_ONE]);
    }
    return 0;
}
