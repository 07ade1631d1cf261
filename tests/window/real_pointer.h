#pragma once
// Synthetic clicks in a real window: the display's own pointer may move over
// the window at any moment (a window opening under it reports where it is),
// and a button press takes the place of the last motion. Putting the real
// pointer where the synthetic one goes makes whichever motion comes last
// land on the same cell.

#include <SDL.h>

namespace window_input {

inline void pin_real_pointer(int x, int y) {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            SDL_WarpMouseInWindow(window, x, y);
            return;
        }
    }
}

}  // namespace window_input
