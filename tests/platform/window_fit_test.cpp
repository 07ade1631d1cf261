// A sizable window kept legible and brought onto the screen it opens on.

#include <gtest/gtest.h>

#include "platform/sdl/window_fit.h"

namespace {

using platform::ScreenArea;
using platform::WindowFit;

// fit_onto_screen keeps a window at least 640 by 300 and moves a placed window onto its screen.
// Example: 1280x600 at 3000,2000 on a 1920x1080 screen is moved to 1920-1280 = 640 and 1080-600 =
// 480.
TEST(WindowFit, SizeAndPlaceAreBroughtOntoTheScreenAndKeptLegible) {
    struct Case {
        const char* what;
        WindowFit asked;
        bool placed;
        ScreenArea screen;
        WindowFit expected;
    };
    const ScreenArea hd{0, 0, 1920, 1080};
    // A window too large is cut to the screen, and a screen smaller than the minimum wins over
    // that minimum, giving 600x280. An empty ScreenArea leaves everything as asked.
    const Case cases[] = {
        {"fits already", {100, 50, 1280, 600}, true, hd, {100, 50, 1280, 600}},
        {"too small", {100, 50, 320, 150}, true, hd, {100, 50, 640, 300}},
        {"saved on a 4K screen", {1800, 1000, 3840, 2100}, true, hd, {0, 0, 1920, 1080}},
        {"off to the right and below", {3000, 2000, 1280, 600}, true, hd, {640, 480, 1280, 600}},
        {"above and left", {-900, -400, 800, 400}, true, hd, {0, 0, 800, 400}},
        {"a second screen's area", {2000, 100, 1280, 600}, true, {1920, 0, 1280, 1024}, {1920, 100, 1280, 600}},
        {"asked without a place: as asked, but legible", {5000, 5000, 4000, 200}, false, hd, {5000, 5000, 4000, 300}},
        {"a screen smaller than one cell size", {0, 0, 320, 150}, true, {0, 0, 600, 280}, {0, 0, 600, 280}},
        {"an unknown screen changes nothing", {5000, 5000, 100, 100}, true, {}, {5000, 5000, 100, 100}},
    };
    for (const Case& c : cases) {
        // With placed false, the position and a width beyond the screen stand; only the height is
        // raised, from 200 to 300.
        const WindowFit got = platform::fit_onto_screen(c.asked, c.placed, c.screen);
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

}  // namespace
