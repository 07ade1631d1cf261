#pragma once
// What the X server shows in an SDL window, read with XGetImage: what a
// player sees, whichever road drew it. Kept apart from the tests because
// Xlib's macros clash with the game's names.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace x_shot {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
    bool operator==(const Shot&) const = default;
};

// Once the X window is width x height (the window system may take a while
// to resize it); empty when it is no X window or never gets there.
Shot window_shot(SDL_Window* window, int width, int height);

}  // namespace x_shot
