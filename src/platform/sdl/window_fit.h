#pragma once
// A sizable window kept legible and on the screen it opens on: never smaller
// than one whole cell size of the grid (640 x 300), unless the screen itself
// is smaller; a size or place remembered from another screen (a 4K one, a
// second monitor since unplugged) brought onto this one.

namespace platform {

// A screen's area a window may take (without its task bars).
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowSize {
    int width = 0, height = 0;
};

inline constexpr WindowSize LEGIBLE_WINDOW{640, 300};

// The smallest window the player may make on `screen`.
WindowSize minimum_window_size(const ScreenArea& screen);

// A window's requested size made no smaller than the minimum; when `placed`
// (remembered from a run before) also no larger than `screen` and wholly on
// it. An empty screen area (unknown) changes nothing.
struct WindowFit {
    int left = 0, top = 0, width = 0, height = 0;
};
WindowFit fit_onto_screen(WindowFit window, bool placed, const ScreenArea& screen);

}  // namespace platform
