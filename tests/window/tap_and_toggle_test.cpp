// What only a real window shows: a tap (press and release before a frame
// sees the button) still chooses, and after switching to full screen and
// back the first frame drawn has the whole title, picture included.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>

#include "platform/graphics.h"
#include "platform/sdl/sdl_platform.h"
#include "real_pointer.h"
#include "shell/game.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"

namespace {

// Runs a test's hook as each frame starts, and keeps the picture of the
// first frame drawn in a chosen window (counting the windows made).
class HookedPlatform final : public test_support::WindowSpyPlatform {
public:
    explicit HookedPlatform(platform::Platform& real) : WindowSpyPlatform(real, 600) {}

    bool create_window(const platform::WindowRequest& r) override {
        ++windows;
        return real_.create_window(r);
    }
    void frame_drawn() override {
        if (windows == shot_window && pixels.empty()) {
            take_picture();
            stop();
        }
    }
    void frame_started() override {
        if (on_frame) on_frame(frames);
        WindowSpyPlatform::frame_started();
    }
    void stop() override { post(platform::MessageKind::EndSession); }

    std::function<void(int)> on_frame;
    int windows = 0, shot_window = -1;
};

void push_button(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.button.windowID = 0;
    SDL_PushEvent(&event);
}

void push_motion(int x, int y) {
    window_input::pin_real_pointer(x, y);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.windowID = 0;
    SDL_PushEvent(&event);
}

void push_key(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.windowID = 0;
    SDL_PushEvent(&event);
}

const char* const WINDOWED_INIT =
    "[WINDOWED:YES][SOUND:OFF]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n"
    "[FULLSCREENX:1280]\n[FULLSCREENY:600]\n";

TEST(WindowInput, ATapOnPlayOpensTheGame) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    sandbox.dir().write("data/init/init.txt", WINDOWED_INIT);
    HookedPlatform hooked(*real);
    bm::Game game(hooked, "");
    std::string naming;
    hooked.on_frame = [&](int frame) {
        // "Play" is on row 18, columns 38 to 41: 16 × 24 pixels a cell here.
        // All three arrive before the next frame looks at the button.
        if (frame == 5) {
            push_motion(38 * 16 + 8, 18 * 24 + 12);
            push_button(SDL_MOUSEBUTTONDOWN, 38 * 16 + 8, 18 * 24 + 12);
            push_button(SDL_MOUSEBUTTONUP, 38 * 16 + 8, 18 * 24 + 12);
        }
        if (frame == 15) {
            naming = game.screen.row_text(23);
            hooked.stop();
        }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(naming.substr(0, 15), "Name your cave:") << naming;
}

TEST(WindowInput, BackFromFullScreenTheFirstFrameHasTheTitlePicture) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    sandbox.dir().write("data/init/init.txt", WINDOWED_INIT);
    HookedPlatform hooked(*real);
    hooked.shot_window = 3;  // the first window, full screen, then the window again
    // The display's own pointer may rest on the menu and light it: away first.
    SDL_WarpMouseGlobal(0, 0);
    bm::Game game(hooked, "");
    hooked.on_frame = [&](int frame) {
        if (frame == 5 || frame == 40) {
            push_key(SDL_KEYDOWN, SDL_SCANCODE_F11);
            push_key(SDL_KEYUP, SDL_SCANCODE_F11);
        }
    };
    EXPECT_EQ(game.run(), 0);
    ASSERT_EQ(hooked.windows, 3);
    ASSERT_FALSE(hooked.pixels.empty());
    ASSERT_GE(hooked.width, 1280);
    ASSERT_GE(hooked.height, 192);
    // The title picture: 256 pixels wide, centred, from the top edge.
    const int left = hooked.width / 2 - 128;
    int lit = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = left; x < left + 256; ++x) {
            const uint8_t* p = &hooked.pixels[(static_cast<size_t>(y) * hooked.width + x) * 4];
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    EXPECT_GT(lit, 2000);
    // And the menu under it.
    int grey = 0;
    const int cw = hooked.width / 80, ch = hooked.height / 25;
    for (int y = 18 * ch; y < 19 * ch; ++y)
        for (int x = 38 * cw; x < 42 * cw; ++x) {
            const uint8_t* p = &hooked.pixels[(static_cast<size_t>(y) * hooked.width + x) * 4];
            grey += p[0] == 192 && p[1] == 192 && p[2] == 192;
        }
    EXPECT_GT(grey, 40);
}

}  // namespace
