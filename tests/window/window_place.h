#pragma once
// Where the game's window stands and how large it is, as the window system
// has it: the window of the OpenGL context the game draws with.

#include <SDL.h>

namespace test_support {

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

inline WindowPlace current_window_place() {
    WindowPlace place;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
    return place;
}

}  // namespace test_support
