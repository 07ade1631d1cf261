#pragma once
// The terminal back end: the game's 80 × 25 grid drawn cell for cell through
// ncurses, keys and the mouse read from the terminal's own input, the real
// clock, and sound through SDL2_mixer alone.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// Takes over the terminal on standard input and output; on failure (no
// terminal there, one ncurses cannot drive) returns null and says why. A
// `seed` given on the command line replaces the clock as the random seed.
std::unique_ptr<Platform> make_terminal_platform(uint32_t seed, bool seed_given, std::string& error);

}  // namespace platform
