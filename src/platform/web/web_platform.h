#pragma once
// The page's back end: the window back end (SDL on the page's canvas, WebGL,
// the browser's audio) with the page's own clock, abilities and grid.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

// On failure returns null and says why in `error`. With `seed_given`, `seed`
// replaces the clock as the random seed.
std::unique_ptr<Platform> make_web_platform(std::string& error, bool seed_given, uint32_t seed);

}  // namespace platform
