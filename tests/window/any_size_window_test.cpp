// The whole game in a window of any size: the grid drawn whole multiples of
// its own size, centred, every cell alike and of its own shape, the pointer
// mapped through the same rectangle, a resize redrawn at the new size, and
// the window's size kept in the settings when the game ends.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "render/grid_scaling.h"
#include "shell/game.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"
#include "window_place.h"

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// Runs `steps` in turn, one at each frame drawn, then closes the window.
class StepsPlatform final : public test_support::WindowSpyPlatform {
public:
    using Step = std::function<void(StepsPlatform&)>;
    StepsPlatform(platform::Platform& real, std::vector<Step> steps)
        : WindowSpyPlatform(real, 600), steps_(std::move(steps)) {}

    void frame_drawn() override {
        if (drawn_ < steps_.size()) steps_[drawn_++](*this);
        if (drawn_ == steps_.size()) stop();
    }
    void frame_started() override {
        if (between) {
            auto act = std::move(between);
            between = nullptr;
            act();
        }
        WindowSpyPlatform::frame_started();
    }
    void stop() override { post(platform::MessageKind::Close); }
    // The Alt key held, as far as the game asks.
    uint16_t key_state(int key) override {
        if (alt_down && key == core::VKEY_MENU) return 0x8000;
        return WindowSpyPlatform::key_state(key);
    }
    bool alt_down = false;
    void press(int key) {
        platform::Message message;
        message.kind = platform::MessageKind::KeyDown;
        message.key = key;
        real_.post_message(message);
    }

    Shot shot() {
        take_picture();
        return {width, height, pixels};
    }
    void move_pointer(int x, int y) {
        platform::Message message;
        message.kind = platform::MessageKind::MouseMove;
        message.x = x, message.y = y;
        real_.post_message(message);
    }
    // Run as the next frame starts, once the messages before it were read.
    std::function<void()> between;

private:
    std::vector<Step> steps_;
    size_t drawn_ = 0;
};

struct WindowRun {
    std::unique_ptr<platform::Platform> real;
    test_support::GameSandbox sandbox;

    bool open(int width, int height) {
        std::string error;
        real = platform::make_sdl_platform(error);
        if (!real) return false;
        sandbox.dir().write("data/init/init.txt",
                            "[WINDOWED:YES]\n[SOUND:OFF]\n[WINDOW_SCALING:WHOLE]\n[WINDOWEDX:" + std::to_string(width) +
                                "]\n[WINDOWEDY:" + std::to_string(height) + "]\n");
        return true;
    }
};

// The grid image at its own size, as the game's first title frame draws it.
const Shot& native_title() {
    static Shot native = [] {
        WindowRun run;
        if (!run.open(640, 300)) return Shot{};
        Shot shot;
        StepsPlatform spy(*run.real, {[&](StepsPlatform& s) { shot = s.shot(); }});
        bm::Game game(spy, "");
        game.run();
        return shot;
    }();
    return native;
}

// Every drawable pixel inside the grid's rectangle shows the native pixel
// under its centre, and every one outside it the background: the cells are
// all one size and keep their shape.
void expect_scaled_copy(const Shot& shot, const Shot& native) {
    ASSERT_EQ(native.width, 640);
    ASSERT_EQ(native.height, 300);
    const bm::PixelRect rect = bm::grid_destination(bm::GridScaling::WholeMultiples, shot.width, shot.height, 640, 300);
    const int multiple = bm::whole_multiple(rect, 640, 300);
    ASSERT_GE(multiple, 1);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const auto pixel = bm::image_pixel_at(rect, 640, 300, x, y);
            const uint32_t want = pixel ? native.at(pixel->x, pixel->y) : 0;
            if (shot.at(x, y) == want) continue;
            if (wrong++ == 0) first = "at " + std::to_string(x) + ", " + std::to_string(y);
        }
    EXPECT_EQ(wrong, 0) << first << " in " << shot.width << " x " << shot.height;
}

class AnySizeWindow : public testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    }
};

TEST_P(AnySizeWindow, CellsAreAlikeAndAClickAtACellsCentreHitsIt) {
    const auto [width, height] = GetParam();
    const Shot& native = native_title();
    WindowRun run;
    ASSERT_TRUE(run.open(width, height));
    Shot shot;
    std::vector<std::pair<bm::GridCell, bm::PointerCell>> hits;
    bool border_hit = true;
    bm::Game* game = nullptr;
    const bm::PixelRect rect = bm::grid_destination(bm::GridScaling::WholeMultiples, width, height, 640, 300);
    const int m = rect.width / 640;
    const std::vector<bm::GridCell> cells{{0, 0}, {79, 24}, {40, 18}, {13, 7}};
    StepsPlatform spy(*run.real, {[&](StepsPlatform& s) {
        shot = s.shot();
        s.between = [&] {
            for (const bm::GridCell& cell : cells) {
                s.move_pointer(rect.x + (cell.column * 8 + 4) * m, rect.y + (cell.row * 12 + 6) * m);
                platform::Message message;
                while (s.peek_message(message)) game->shell.window_procedure(message);
                hits.push_back({cell, game->interface.pointer_cell()});
            }
            if (rect.y > 0) {
                s.move_pointer(rect.x + 4, rect.y - 1);
                platform::Message message;
                while (s.peek_message(message)) game->shell.window_procedure(message);
                border_hit = game->interface.pointer_cell().column >= 0;
            } else {
                border_hit = false;
            }
            s.stop();
        };
    }});
    bm::Game running(spy, "");
    game = &running;
    EXPECT_EQ(running.run(), 0);
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    expect_scaled_copy(shot, native);
    ASSERT_EQ(hits.size(), cells.size());
    for (const auto& [cell, hit] : hits) {
        EXPECT_EQ(hit.column, cell.column);
        EXPECT_EQ(hit.row, cell.row);
    }
    EXPECT_FALSE(border_hit);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AnySizeWindow,
                         testing::Values(std::pair{640, 300}, std::pair{1280, 600}, std::pair{1366, 768},
                                         std::pair{1920, 1080}, std::pair{3840, 2160}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST_F(AnySizeWindow, AResizedWindowIsDrawnAtItsNewSizeAndTheSizeIsKept) {
    const Shot& native = native_title();
    WindowRun run;
    ASSERT_TRUE(run.open(800, 400));
    Shot before, after;
    StepsPlatform spy(*run.real, {[&](StepsPlatform& s) {
                                      before = s.shot();
                                      SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1400, 700);
                                  },
                                  [&](StepsPlatform& s) { after = s.shot(); }});
    bm::Game game(spy, "");
    EXPECT_EQ(game.run(), 0);
    ASSERT_EQ(before.width, 800);
    ASSERT_EQ(after.width, 1400);
    ASSERT_EQ(after.height, 700);
    expect_scaled_copy(before, native);
    expect_scaled_copy(after, native);

    const std::string kept = run.sandbox.dir().read("data/init/init.txt");
    EXPECT_NE(kept.find("[WINDOWEDX:1400]"), std::string::npos) << kept;
    EXPECT_NE(kept.find("[WINDOWEDY:700]"), std::string::npos) << kept;
    EXPECT_NE(kept.find("[WINDOW_SCALING:WHOLE]"), std::string::npos) << kept;
}

// Full screen at the desktop's resolution, on F11 and on Alt+Enter; leaving
// it gives the window back its size and place.
TEST_F(AnySizeWindow, FullScreenCoversTheDesktopAndLeavingRestoresTheWindow) {
    const Shot& native = native_title();
    WindowRun run;
    ASSERT_TRUE(run.open(800, 400));
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    using Place = test_support::WindowPlace;
    const auto place = test_support::current_window_place;
    Place before, after_alt;
    bool covered = false;
    Shot full, windowed;
    bm::Game* game = nullptr;
    // A size change is drawn over the ten frames that follow it: a later one
    // before the next change counts.
    const int settle = 9;
    std::vector<StepsPlatform::Step> steps{[&](StepsPlatform&) {
        before = place();
        game->shell.toggle_fullscreen();  // F11's command
    }};
    for (int i = 0; i < settle; ++i)
        steps.push_back([&](StepsPlatform& s) {
            full = s.shot();
            covered = SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        });
    steps.push_back([&](StepsPlatform& s) {
        s.alt_down = true;
        s.press(core::VKEY_RETURN);
    });
    for (int i = 0; i < settle; ++i)
        steps.push_back([&](StepsPlatform& s) {
            s.alt_down = false;
            windowed = s.shot();
            after_alt = place();
        });
    StepsPlatform spy(*run.real, steps);
    bm::Game running(spy, "");
    game = &running;
    EXPECT_EQ(running.run(), 0);
    // The drawable takes the desktop's size. (Without a window manager the X
    // server leaves the window itself as it was, so its pixels are not
    // compared here.)
    EXPECT_TRUE(covered);
    EXPECT_EQ(full.width, desktop.w);
    EXPECT_EQ(full.height, desktop.h);
    ASSERT_EQ(windowed.width, 800);
    ASSERT_EQ(windowed.height, 400);
    expect_scaled_copy(windowed, native);
    EXPECT_EQ(after_alt.width, before.width);
    EXPECT_EQ(after_alt.height, before.height);
    EXPECT_EQ(after_alt.x, before.x);
    EXPECT_EQ(after_alt.y, before.y);
}

}  // namespace
