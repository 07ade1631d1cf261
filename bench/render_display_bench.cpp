// Drawing a busy 80 x 25 screen through the windowed back end, glyph by glyph
// (one texture bind and one quad per glyph, in immediate mode) and batched
// (backgrounds in one call, glyphs from the font's atlas in another), side
// by side, with the ratio of their times. Needs an X display: run it under
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/render_display_bench

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/display.h"

namespace {

std::unique_ptr<platform::Platform> window_platform;
std::unique_ptr<bm::Display> display;
int32_t grid = 0;
std::vector<platform::Cell> cells(2000);

std::string art(const std::string& name) {
    if (std::filesystem::exists("data/art/" + name)) return "data/art/" + name;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "art" / name).string();
}

// Every cell a glyph with ink, colours all over the palette.
void fill_busy_screen() {
    std::mt19937 random(1);
    for (size_t i = 0; i < 2000; ++i) {
        cells[i].glyph = uint8_t(33 + random() % 94);
        cells[i].fg = uint8_t(random() % 8);
        cells[i].bg = uint8_t(random() % 8);
        cells[i].bright = uint8_t(random() % 2);
    }
}

// One frame: draw (the skip test is defeated), and either wait for the
// drawing or show it as the game does.
void frame(benchmark::State& state, bm::GlyphDrawing drawing, int width, int height, bool swap) {
    platform::Graphics& graphics = *window_platform->window_graphics();
    graphics.configure_surface(width, height);
    display->set_glyph_drawing(drawing);
    display->load_tile_window_cells(grid, {cells.data(), 80, 25});
    for (auto _ : state) {
        display->invalidate();
        display->render_frame(width, height);
        if (swap)
            SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        else
            graphics.finish();
    }
}

void register_all() {
    for (bool swap : {false, true}) {
        for (auto [width, height] : {std::pair{640, 300}, std::pair{1280, 600}}) {
            for (bm::GlyphDrawing drawing : {bm::GlyphDrawing::PerGlyph, bm::GlyphDrawing::Batched}) {
                const std::string name = std::string(swap ? "frame" : "draw") + "/" +
                                         (drawing == bm::GlyphDrawing::Batched ? "batched" : "per_glyph") +
                                         "/" + std::to_string(width) + "x" + std::to_string(height);
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                    frame(state, drawing, width, height, swap);
                })->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(false);
            }
        }
    }
}

// Keeps each benchmark's best time per frame (the machine is shared; the
// fastest repetition is the one least disturbed) to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.function_name;
            const double ms = run.GetAdjustedRealTime();
            if (!milliseconds.count(name) || ms < milliseconds[name]) milliseconds[name] = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* x_display = std::getenv("DISPLAY");
    if (!x_display || !*x_display) {
        std::puts("render_display_bench: skipped, no X display (run under xvfb-run)");
        return 0;
    }
    std::string error;
    window_platform = platform::make_sdl_platform(error);
    platform::WindowRequest request;
    request.title = "Burrowmire render benchmark";
    request.width = 1280;
    request.height = 600;
    if (!window_platform || !window_platform->create_window(request)) {
        std::printf("render_display_bench: skipped, no OpenGL window (%s)\n", error.c_str());
        return 0;
    }
    display = std::make_unique<bm::Display>(*window_platform->window_graphics());
    grid = display->create_tile_window(display->add_font(art("curses.bmp"), 16, 16), 80, 25);
    display->rebuild_textures();
    fill_busy_screen();

    benchmark::Initialize(&argc, argv);
    register_all();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::puts("");
    for (const char* kind : {"draw", "frame"}) {
        for (const char* size : {"640x300", "1280x600"}) {
            const std::string suffix = std::string("/") + size;
            const auto per_glyph = reporter.milliseconds.find(std::string(kind) + "/per_glyph" + suffix);
            const auto batched = reporter.milliseconds.find(std::string(kind) + "/batched" + suffix);
            if (per_glyph == reporter.milliseconds.end() || batched == reporter.milliseconds.end()) continue;
            std::printf("best of 5: %-5s %-8s per-glyph %6.2f ms, batched %6.2f ms: batched takes %.2f of the time "
                        "(%.0f batched frames a second)\n",
                        kind, size, per_glyph->second, batched->second, batched->second / per_glyph->second,
                        1000.0 / batched->second);
        }
    }
    display->release_textures();
    display.reset();
    window_platform->destroy_window();
    return 0;
}
