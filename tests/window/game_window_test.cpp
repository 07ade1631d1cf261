// The whole game in a real window: the title screen drawn through OpenGL from
// our font and pictures, and the window's close button quitting it.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/graphics.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/game.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"

namespace {

// On the chosen swap it keeps the picture and asks the window to close.
class ScreenshotPlatform final : public test_support::WindowSpyPlatform {
public:
    // Never wait for ever on a picture that does not come.
    ScreenshotPlatform(platform::Platform& real, int shot_at) : WindowSpyPlatform(real, 500), shot_at_(shot_at) {}

    void frame_drawn() override {
        if (++swaps == shot_at_) {
            take_picture();
            stop();
        }
    }
    void stop() override { post(platform::MessageKind::Close); }

    int swaps = 0;

private:
    int shot_at_;
};

struct Rgb {
    int r, g, b;
};

Rgb pixel(const ScreenshotPlatform& shot, int x, int y) {
    const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Counts the pixels of one colour in a text cell of the 80 × 25 grid.
int cell_pixels(const ScreenshotPlatform& shot, int column, int row, Rgb colour) {
    const int cw = shot.width / 80, ch = shot.height / 25;
    int count = 0;
    for (int y = row * ch; y < (row + 1) * ch; ++y)
        for (int x = column * cw; x < (column + 1) * cw; ++x) {
            Rgb p = pixel(shot, x, y);
            count += p.r == colour.r && p.g == colour.g && p.b == colour.b;
        }
    return count;
}

TEST(GameWindow, TitleScreenIsDrawnAndTheCloseButtonQuits) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    sandbox.dir().write("data/init/init.txt", "[WINDOWED:YES][SOUND:OFF]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n");
    ScreenshotPlatform shot(*real, 1);  // an idle title screen is drawn once
    // The display's own pointer may rest on the menu and light it: away first.
    SDL_WarpMouseGlobal(0, 0);
    bm::Game game(shot, "");
    EXPECT_EQ(game.run(), 0);  // the close request arrived as Escape: the title quits
    EXPECT_TRUE(shot.boxes.empty());
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 600);
    ASSERT_EQ(shot.pixels.size(), 1280u * 600u * 4u);

    // Menu text in light grey glyphs of our font on black, 16 × 24 cells.
    const Rgb grey{192, 192, 192}, black{0, 0, 0}, dark_grey{128, 128, 128};
    for (int column = 38; column < 42; ++column) {
        EXPECT_GT(cell_pixels(shot, column, 18, grey), 20) << "Play, column " << column;
        EXPECT_GT(cell_pixels(shot, column, 18, black), 100);
    }
    EXPECT_GT(cell_pixels(shot, 0, 24, dark_grey), 20);    // "Version 1.02"
    EXPECT_EQ(cell_pixels(shot, 10, 18, black), 16 * 24);  // nothing beside the menu

    // The title picture, 256 pixels wide and centred from the top edge.
    int lit = 0, outside = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 1280; ++x) {
            Rgb p = pixel(shot, x, y);
            bool any = p.r || p.g || p.b;
            if (x >= 512 && x < 768) lit += any;
            else outside += any;
        }
    }
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(outside, 0);
}

// The guided title's lit entry as the window draws it: black glyphs on a
// light grey ground, a white triangle in the cell before.
TEST(GameWindow, TheLitMenuEntryIsBlackOnLightGrey) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    sandbox.dir().write("data/init/init.txt",
                        "[WINDOWED:YES]\n[SOUND:OFF]\n[GUIDED_INTERFACE:YES]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n");
    ScreenshotPlatform shot(*real, 1);
    bm::Game game(shot, "");
    EXPECT_EQ(game.run(), 0);
    ASSERT_EQ(shot.pixels.size(), 1280u * 600u * 4u);
    const Rgb grey{192, 192, 192}, black{0, 0, 0}, white{255, 255, 255};
    for (int column = 38; column < 42; ++column) {  // "Play", lit from the start
        EXPECT_GT(cell_pixels(shot, column, 18, grey), 16 * 24 / 2) << "Play, column " << column;
        EXPECT_GT(cell_pixels(shot, column, 18, black), 20) << "Play, column " << column;
    }
    EXPECT_GT(cell_pixels(shot, 37, 18, white), 20);
    EXPECT_EQ(cell_pixels(shot, 37, 18, grey), 0);
    EXPECT_EQ(cell_pixels(shot, 31, 20, white), 0);  // no marker before an unlit entry
    EXPECT_EQ(cell_pixels(shot, 33, 20, grey) < 16 * 24 / 2, true);
}

}  // namespace
