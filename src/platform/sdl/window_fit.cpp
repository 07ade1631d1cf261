#include "platform/sdl/window_fit.h"

#include <algorithm>

namespace platform {

WindowSize minimum_window_size(const ScreenArea& screen) {
    if (screen.width <= 0 || screen.height <= 0) return LEGIBLE_WINDOW;
    return {std::min(LEGIBLE_WINDOW.width, screen.width), std::min(LEGIBLE_WINDOW.height, screen.height)};
}

WindowFit fit_onto_screen(WindowFit window, bool placed, const ScreenArea& screen) {
    if (screen.width <= 0 || screen.height <= 0) return window;
    const WindowSize least = minimum_window_size(screen);
    window.width = std::max(window.width, least.width);
    window.height = std::max(window.height, least.height);
    // A size asked without a place is taken as asked (a larger one included);
    // a place is the game's memory of another run, perhaps on another screen.
    if (!placed) return window;
    window.width = std::min(window.width, screen.width);
    window.height = std::min(window.height, screen.height);
    window.left = std::clamp(window.left, screen.x, screen.x + screen.width - window.width);
    window.top = std::clamp(window.top, screen.y, screen.y + screen.height - window.height);
    return window;
}

}  // namespace platform
