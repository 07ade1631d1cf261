#pragma once
// The windowed back end: SDL2 for the window, GL context, input, timing and
// message boxes; SDL2_mixer for sound.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Initialises SDL; on failure returns null and says why in `error`.
std::unique_ptr<Platform> make_sdl_platform(std::string& error);

}  // namespace platform
