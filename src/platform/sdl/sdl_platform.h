#pragma once
// The windowed back end: SDL2 for the window, GL context, input, timing and
// message boxes; SDL2_mixer for sound.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Initialises SDL; on failure returns null and says why in `error`. With
// `seed_given`, `seed` replaces the clock as the random seed.
std::unique_ptr<Platform> make_sdl_platform(std::string& error, bool seed_given = false, uint32_t seed = 0);

// Shows an error in SDL's message box when a display is there to show it.
void show_error_box(const std::string& caption, const std::string& text);

}  // namespace platform
