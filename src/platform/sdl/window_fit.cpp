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
    window.width = std::clamp(window.width, least.width, screen.width);
    window.height = std::clamp(window.height, least.height, screen.height);
    if (placed) {
        window.left = std::clamp(window.left, screen.x, screen.x + screen.width - window.width);
        window.top = std::clamp(window.top, screen.y, screen.y + screen.height - window.height);
    }
    return window;
}

}  // namespace platform
