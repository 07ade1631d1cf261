#pragma once
// The windowed back end: SDL2 for the window, GL context, input, timing and
// message boxes; SDL2_mixer for sound.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Where the window goes, as the back end that opens it knows.
struct SdlDisplay {
    // A display is there whatever the environment says (a page's canvas);
    // otherwise one must be named in DISPLAY or WAYLAND_DISPLAY.
    bool always_present = false;
    // OpenGL's compatibility profile, for the renderer's immediate mode on a
    // desktop driver; WebGL under emulation takes no profile.
    bool compatibility_profile = true;
    // A software renderer may be passed by for the window's own pixels; a
    // page's WebGL is a GPU's.
    bool may_draw_without_gl = true;
    // A remembered size and place are brought onto the screen; a page's
    // canvas is laid out by the page.
    bool fits_onto_screen = true;
};

// Initialises SDL; on failure returns null and says why in `error`. With
// `seed_given`, `seed` replaces the clock as the random seed.
std::unique_ptr<Platform> make_sdl_platform(std::string& error, bool seed_given = false, uint32_t seed = 0,
                                            SdlDisplay display = {});

// Shows an error in SDL's message box when a display is there to show it.
void show_error_box(const std::string& caption, const std::string& text);

}  // namespace platform
