// The processor time of an idle title screen, modelled on the shell's loop:
// a frame due every 10 ms, presenting the same cells and the same title
// picture; between frames the wait the shell asks for (until the next frame
// is due, plus a millisecond). Three ways:
//   as the game runs     frames that would repeat the screen are not drawn,
//                        and after AppShell::QUIET_FRAMES_BEFORE_IDLE such
//                        frames one comes every AppShell::IDLE_FRAME_MS;
//   every frame drawn    each frame drawn again, every 10 ms, for comparison;
//   waiting for input    no frame at all, only the wait for a message: the
//                        floor an idle program could reach.
// Needs an X display: run it under
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/display_idle_bench [SECONDS]

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "render/display.h"
#include "render/display_presenter.h"
#include "shell/app_shell.h"

namespace {

std::string art(const std::string& name) {
    if (std::filesystem::exists("data/art/" + name)) return "data/art/" + name;
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "art" / name).string();
}

// Processor time of this thread alone: the frames' own share, whatever else
// the machine is running.
double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The title screen's text, printed afresh each frame as the screen does.
void print_title_screen(std::vector<platform::Cell>& cells) {
    for (platform::Cell& cell : cells) cell = {' ', 0, 0, 0};
    auto print = [&](int row, int column, const char* text, uint8_t fg, uint8_t bright) {
        for (int i = 0; text[i]; ++i) {
            cells[size_t(column + i) * 25 + row] = {uint8_t(text[i]), fg, 0, bright};
        }
    };
    print(24, 0, "Version 1.02", 0, 1);
    print(18, 38, "Play", 7, 0);
    print(20, 32, "View High Scores", 7, 0);
    print(22, 38, "Quit", 7, 0);
}

int drawn = 0;

// The shell's presenter, counting the frames it drew.
class CountingPresenter final : public platform::FramePresenter {
public:
    explicit CountingPresenter(bm::Display& display) : inner_(display) {}
    void use_tile_window(int32_t window) { inner_.tile_window = window; }
    void window_opened(platform::Graphics& graphics) override { inner_.window_opened(graphics); }
    void window_closing(platform::Graphics& graphics) override { inner_.window_closing(graphics); }
    bool draw(const platform::Frame& frame, platform::Graphics& graphics) override {
        const bool done = inner_.draw(frame, graphics);
        drawn += done;
        return done;
    }

private:
    bm::DisplayPresenter inner_;
};

struct Result {
    double cpu_share = 0;
    int frames = 0, rendered = 0;
    double frame_seconds = 0;  // processor time of the frames themselves, the loop left out
};

enum class Loop { AsTheGameRuns, EveryFrameDrawn, WaitingForInput };

Result run_title_screen(platform::Platform& window, bm::Display& display, int32_t title, double seconds, Loop loop) {
    std::vector<platform::Cell> cells(2000);
    const int64_t frequency = window.counter_frequency();
    int64_t interval = frequency / 100;
    // The share is counted from the first two seconds on, once the shell
    // would have gone idle; `seconds` more are counted.
    const int64_t settle = 2 * frequency;
    const int64_t start = window.counter();
    double cpu_start = cpu_seconds();
    bool settled = false;
    int64_t last_frame = start;
    int quiet = 0;
    Result result;
    while (window.counter() - start < settle + int64_t(seconds * double(frequency))) {
        if (!settled && window.counter() - start >= settle) {
            settled = true;
            cpu_start = cpu_seconds();
            result = Result{};
        }
        platform::Message message;
        while (window.peek_message(message)) {
            if (message.kind == platform::MessageKind::SizeRestored) display.invalidate();
        }
        if (loop == Loop::WaitingForInput) {
            window.wait_for_event(platform::WAIT_FOR_MESSAGE);
            continue;
        }
        if (window.counter() > last_frame + interval) {
            const double frame_start = thread_cpu_seconds();
            print_title_screen(cells);
            // The frame as the shell hands it over: the grid and the title.
            const platform::FramePicture picture{
                bm::picture_image(*display.picture(title), bm::DisplayPresenter::image_id(title)), 640 / 2 - 128, 0,
                false};
            platform::Frame frame;
            frame.grid = {cells.data(), 80, 25};
            frame.palette = &display.palette;
            frame.viewport_width = 640;
            frame.viewport_height = 300;
            frame.pictures = &picture;
            frame.picture_count = 1;
            frame.show = true;
            last_frame = window.counter();
            if (loop == Loop::EveryFrameDrawn) display.invalidate();
            ++result.frames;
            const int before = drawn;
            window.present_frame(frame);
            result.rendered += drawn - before;
            // The same screen again: after a second of them the shell idles.
            quiet = drawn == before ? quiet + 1 : 0;
            if (loop == Loop::AsTheGameRuns && quiet >= bm::AppShell::QUIET_FRAMES_BEFORE_IDLE)
                interval = frequency * bm::AppShell::IDLE_FRAME_MS / 1000;
            result.frame_seconds += thread_cpu_seconds() - frame_start;
        }
        // As the shell's wait_until_due.
        const int64_t left = last_frame + interval - window.counter();
        const int64_t longest = std::max<int64_t>(10, interval * 1000 / frequency);
        const uint32_t wait = left <= 0 ? 1 : uint32_t(std::min<int64_t>(left * 1000 / frequency + 1, longest));
        window.wait_for_event(wait);
    }
    const double wall = double(window.counter() - start - settle) / double(frequency);
    result.cpu_share = (cpu_seconds() - cpu_start) / wall;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const char* x_display = std::getenv("DISPLAY");
    if (!x_display || !*x_display) {
        std::puts("display_idle_bench: skipped, no X display (run under xvfb-run)");
        return 0;
    }
    std::string error;
    std::unique_ptr<platform::Platform> window = platform::make_sdl_platform(error);
    platform::WindowRequest request;
    request.title = "Burrowmire idle benchmark";
    if (!window || !window->create_window(request)) {
        std::printf("display_idle_bench: skipped, no OpenGL window (%s)\n", error.c_str());
        return 0;
    }
    bm::Display display;
    const int32_t grid = display.create_tile_window(display.add_font(art("curses.bmp"), 16, 16), 80, 25);
    display.add_picture(art("mouse.bmp"), true, true);
    const int32_t title = display.add_picture(art("title.bmp"), true, true);
    // Drawn the way the game draws: the window hands each frame to the
    // presenter, which tells here when it drew.
    CountingPresenter presenter(display);
    presenter.use_tile_window(grid);
    window->set_frame_presenter(&presenter);
    presenter.window_opened(*window->window_graphics());

    struct Mode {
        const char* name;
        Loop loop;
    };
    double shares[3] = {};
    int m = 0;
    for (const Mode& mode :
         {Mode{"as the game runs", Loop::AsTheGameRuns}, Mode{"every frame drawn", Loop::EveryFrameDrawn},
          Mode{"waiting for input", Loop::WaitingForInput}}) {
        const Result r = run_title_screen(*window, display, title, seconds, mode.loop);
        shares[m++] = 100.0 * r.cpu_share;
        std::printf(
            "idle title screen, %-18s %5.2f %% of one core (%d frames, %d drawn, over %.1f s; "
            "%.1f us of processor time a frame in the frame itself)\n",
            mode.name, 100.0 * r.cpu_share, r.frames, r.rendered, seconds,
            1e6 * r.frame_seconds / std::max(1, r.frames));
    }
    std::printf(
        "\ngoal idle: %.2f %% of one core as the game runs (goal 0.2 %% or less; waiting for input "
        "%.2f %%)\n",
        shares[0], shares[2]);
    window->destroy_window();
    window->set_frame_presenter(nullptr);
    return 0;
}
