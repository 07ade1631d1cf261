// The settings screen in a real window: a new palette shows on the next
// frame, and a new window size resizes the live window and is kept. The
// window itself: never smaller than one whole cell size, brought onto the
// screen when remembered off it, its size read live by the settings, and
// scaled to fit when once would leave most of it bare; and a sound that is
// on in the file but found no device said to be off.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "render/palettes.h"
#include "screens/settings_screen.h"
#include "shell/game.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"
#include "window_place.h"

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::array<uint8_t, 3> at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Acts at given frames, and takes a picture of the first frame drawn that
// shows what each picture waits for; closes the window at the last frame.
class ActingPlatform final : public test_support::WindowSpyPlatform {
public:
    explicit ActingPlatform(platform::Platform& real) : WindowSpyPlatform(real, 600) {}
    void frame_started() override {
        if (on_frame) on_frame(frame_++);
        WindowSpyPlatform::frame_started();
    }
    void frame_drawn() override {
        if (latest) {
            take_picture();
            *latest = {width, height, pixels};
        }
        for (Wanted& wanted : wanted_) {
            if (wanted.shot->width != 0 || !wanted.shows()) continue;
            take_picture();
            *wanted.shot = {width, height, pixels};
        }
    }
    void stop() override { post(platform::MessageKind::Close); }
    void want(Shot& shot, std::function<bool()> shows) { wanted_.push_back({&shot, std::move(shows)}); }
    // Set: holds the latest frame drawn.
    Shot* latest = nullptr;
    // A key pressed and let go, as the window's system delivers it.
    static void press(SDL_Scancode scancode) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = scancode;
            event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
            SDL_PushEvent(&event);
        }
    }
    std::function<void(int)> on_frame;

private:
    struct Wanted {
        Shot* shot;
        std::function<bool()> shows;
    };
    std::vector<Wanted> wanted_;
    int frame_ = 0;
};

TEST(SettingsWindow, APaletteShowsOnTheNextFrameAndAWindowSizeAtOnce) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    std::string error;
    std::unique_ptr<platform::Platform> real = platform::make_sdl_platform(error);
    ASSERT_TRUE(real) << error;
    test_support::GameSandbox sandbox;
    const std::string init =
        "Comment lines stay.\n[WINDOWED:YES]\n[SOUND:OFF]\n[WINDOW_SCALING:WHOLE]\n[WINDOWEDX:640]\n[WINDOWEDY:300]\n"
        "[GUIDED_INTERFACE:YES]\n";
    sandbox.dir().write("data/init/init.txt", init);

    ActingPlatform spy(*real);
    bm::Game game(spy, "");
    Shot before, after, resized;
    // A blank cell of the Colours line: its ground is the highlight's light grey.
    const int x = 25 * 8 + 4, y = 20 * 12 + 6;
    auto colours_line = [&] { return game.screen.row_text(20); };
    spy.want(before, [&] {
        return colours_line().find("Readable") != std::string::npos && game.screen.cell(2, 20).glyph == 16;
    });
    spy.want(after, [&] { return colours_line().find("High contrast") != std::string::npos; });
    spy.on_frame = [&](int frame) {
        // The display's pointer starts over the window's middle lines, and a
        // pointer seen moving lights the line under it: off the window with
        // it before the screen opens, however late its motion arrives.
        if (frame == 1) SDL_WarpMouseGlobal(0, 0);
        if (frame == 5) game.open_settings();
        // Chosen directly: the system's pointer may rest over any line.
        auto* screen = dynamic_cast<bm::SettingsScreen*>(game.interface.top_screen());
        if (frame == 10 && screen) screen->selection = 9;  // Colours
        // The guided default, Readable, back past Classic round to High contrast.
        if (frame == 20 || frame == 25) ActingPlatform::press(SDL_SCANCODE_LEFT);
        if (frame == 30 && screen) {
            screen->selection = 4;                      // Window size
            ActingPlatform::press(SDL_SCANCODE_RIGHT);  // 640 x 300 to 960 x 450
            spy.latest = &resized;
        }
        if (frame == 60) spy.stop();
    };
    EXPECT_EQ(game.run(), 0);
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(after.width, 640);
    const auto& high = bm::palette_bytes(bm::PaletteChoice::HighContrast);
    EXPECT_EQ(before.at(x, y), (std::array<uint8_t, 3>{192, 192, 192}));
    EXPECT_EQ(after.at(x, y), high[7]);
    EXPECT_EQ(resized.width, 960);
    EXPECT_EQ(resized.height, 450);

    const std::string kept = sandbox.dir().read("data/init/init.txt");
    EXPECT_EQ(kept.rfind("Comment lines stay.\n", 0), 0u) << kept;
    EXPECT_NE(kept.find("[PALETTE:HIGH_CONTRAST]"), std::string::npos) << kept;
    // The size kept as the game ended is the one chosen on the screen.
    EXPECT_NE(kept.find("[WINDOWEDX:960]"), std::string::npos) << kept;
    EXPECT_NE(kept.find("[WINDOWEDY:450]"), std::string::npos) << kept;
}

TEST(SettingsWindow, TheWindowStaysLegibleOnTheScreenAndTheSettingsReadItsSize) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    // No sound device opens: there is no such driver.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    std::unique_ptr<platform::Platform> real = platform::make_sdl_platform(error);
    ASSERT_TRUE(real) << error;
    SDL_Rect screen_area{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen_area), 0);
    if (screen_area.w < 1000 || screen_area.h < 700) GTEST_SKIP() << "the X display is smaller than 1000 x 700";
    test_support::GameSandbox sandbox;
    // Remembered too small and far off this screen, as from another one.
    sandbox.dir().write("data/init/init.txt",
                        "[WINDOWED:YES]\n[SOUND:ON]\n[WINDOW_SCALING:WHOLE]\n[WINDOWEDX:320]\n[WINDOWEDY:150]\n"
                        "[WINDOW_LEFT:9000]\n[WINDOW_TOP:7000]\n[GUIDED_INTERFACE:YES]\n");
    ActingPlatform spy(*real);
    bm::Game game(spy, "");
    using Place = test_support::WindowPlace;
    const auto place = test_support::current_window_place;
    Place opened, shrunk;
    Shot shot;
    std::string size_line, sound_line;
    spy.want(shot, [&] {
        return game.screen.row_text(0).find("Settings") != std::string::npos && spy.viewport_width == 1000;
    });
    spy.on_frame = [&](int frame) {
        if (frame == 2) {
            opened = place();
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 150);  // as a player's drag would ask
        }
        if (frame == 8) {
            shrunk = place();
            SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 700);
            SDL_WarpMouseGlobal(0, 0);
        }
        if (frame == 15) game.open_settings();
        if (frame == 30) size_line = game.screen.row_text(10), sound_line = game.screen.row_text(2);
        if (frame == 45) spy.stop();
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(opened.width, 640);
    EXPECT_EQ(opened.height, 300);
    EXPECT_GE(opened.x, screen_area.x);
    EXPECT_GE(opened.y, screen_area.y);
    EXPECT_LE(opened.x + opened.width, screen_area.x + screen_area.w);
    EXPECT_LE(opened.y + opened.height, screen_area.y + screen_area.h);
    EXPECT_EQ(shrunk.width, 640);
    EXPECT_EQ(shrunk.height, 300);
    EXPECT_NE(size_line.find("< 1000 x 700 >"), std::string::npos) << size_line;
    EXPECT_NE(sound_line.find("< Off (no sound device) >"), std::string::npos) << sound_line;
    // Fitted, not once: the lit Sound line (row 2) reaches column 10, where
    // once in the middle of the window would leave bare border.
    ASSERT_EQ(shot.width, 1000);
    EXPECT_EQ(shot.at(130, 160), (std::array<uint8_t, 3>{192, 192, 192}));
    EXPECT_EQ(shot.at(130, 60), (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
