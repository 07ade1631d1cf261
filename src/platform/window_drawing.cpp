/*
 * Tells whether an OpenGL renderer name belongs to a renderer that draws on the processor, by
 * lowercasing the name and looking for any of four known names inside it.
 */
#include "platform/window_drawing.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool software_renderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's three, and Windows' own GDI fallback.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "gdi generic"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace platform
