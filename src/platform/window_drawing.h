#pragma once
// Which road a window's frames take to the screen: OpenGL, or the window's
// own pixels copied by the processor (cheaper when OpenGL itself runs on
// the processor, as Mesa's software renderers do).

#include <cstdint>
#include <string_view>

namespace platform {

enum class WindowDrawing : uint8_t {
    // OpenGL on a real GPU, the window's own pixels otherwise.
    Automatic,
    Gl,
    Software,
};

// Whether an OpenGL renderer's name (GL_RENDERER) is one that draws on the
// processor: llvmpipe, softpipe, swrast and their kin.
bool software_renderer(std::string_view renderer);

}  // namespace platform
