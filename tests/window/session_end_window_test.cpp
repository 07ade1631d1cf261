// The system ending the windowed game (SIGTERM from a shutdown or `kill`,
// SIGHUP from a closed terminal it was started from) while a cave is being
// played: the process is sent the real signal, the game is saved on the way
// out, and Play resumes the cave.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "real_pointer.h"
#include "shell/game.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"

namespace {

// Runs the test's hook as each frame starts. Its own stop is the end of a
// script, which saves nothing: a test that reaches it has failed.
class HookedPlatform final : public test_support::WindowSpyPlatform {
public:
    explicit HookedPlatform(platform::Platform& real) : WindowSpyPlatform(real, 600) {}
    void frame_started() override {
        if (on_frame) on_frame(frames);
        WindowSpyPlatform::frame_started();
    }
    void stop() override { post(platform::MessageKind::ScriptEnded); }

    std::function<void(int)> on_frame;
};

void push(const SDL_Event& event) {
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
}

void click(int x, int y) {
    window_input::pin_real_pointer(x, y);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    push(event);
    event = SDL_Event{};
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.type = SDL_MOUSEBUTTONDOWN;
    push(event);
    event.type = SDL_MOUSEBUTTONUP;
    push(event);
}

void tap(SDL_Scancode scancode) {
    SDL_Event event{};
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.type = SDL_KEYDOWN;
    push(event);
    event.type = SDL_KEYUP;
    push(event);
}

TEST(WindowSessionEnd, AnEndSignalDuringAGameSavesItAndPlayResumesIt) {
    for (int signal_number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_number == SIGTERM ? "SIGTERM" : "SIGHUP");
        std::string error;
        auto real = platform::make_sdl_platform(error);
        if (!real) GTEST_SKIP() << error;
        test_support::GameSandbox sandbox;
        sandbox.dir().write("data/init/init.txt", "[WINDOWED:YES][SOUND:OFF]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n");
        auto hooked = std::make_unique<HookedPlatform>(*real);
        auto game = std::make_unique<bm::Game>(*hooked, "");
        int signalled_at = -1;
        hooked->on_frame = [&](int frame) {
            // Keys and clicks a few frames apart; "Play" is at column 38,
            // row 18 of 16 × 24 cells. Typed without Shift, the name stays small.
            if (frame == 5) click(38 * 16 + 8, 18 * 24 + 12);
            constexpr SDL_Scancode NAME[] = {SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_E,
                                             SDL_SCANCODE_P, SDL_SCANCODE_W, SDL_SCANCODE_E,
                                             SDL_SCANCODE_L, SDL_SCANCODE_L, SDL_SCANCODE_RETURN};
            if (frame >= 15 && frame < 15 + 3 * 9 && (frame - 15) % 3 == 0) tap(NAME[(frame - 15) / 3]);
            if (frame == 60) {
                signalled_at = frame;
                ::kill(::getpid(), signal_number);
            }
        };
        EXPECT_EQ(game->run(), 0);
        ASSERT_EQ(signalled_at, 60);
        EXPECT_LT(hooked->frames, 70) << "the signal did not end the game";
        // Each lets go of the one beneath it, so they go top first.
        game.reset();
        hooked.reset();
        real.reset();
        ASSERT_TRUE(std::filesystem::exists(sandbox.dir().path() / "data/save/save.dat"));

        // The guided title names the cave Play resumes.
        sandbox.set_guided_interface(true);
        auto resumed = sandbox.run("frames 1\ndump\nkey ENTER\nframes 3\ndump\n");
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_NE(resumed.out.find("Play resumes your kobolds in deepwell."), std::string::npos) << resumed.out;
        EXPECT_EQ(resumed.out.find("Name your cave"), std::string::npos) << resumed.out;
    }
}

}  // namespace
