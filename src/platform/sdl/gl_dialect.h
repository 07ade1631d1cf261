#pragma once
// Where the OpenGL of a desktop driver and the page's WebGL (under
// emscripten's emulation of OpenGL 1.1) part ways. Each build links one side:
// gl_dialect_desktop.cpp here, or the page's own in platform/web/.

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"

namespace platform::gl_dialect {

// How a texture is clamped at its edge, and the format it is stored in.
GLint edge_wrap();
GLint stored_format(PixelLayout layout);
// Pixel transfers leave the values as they are.
void reset_pixel_transfer();
// Sends a region of an image `row_length` pixels wide into the bound texture.
void upload_region(int x, int y, int width, int height, GLenum format, const uint8_t* pixels, int row_length,
                   size_t bytes_per_pixel);
// The next read of pixels reads the buffer being drawn.
void read_from_drawing_buffer();
// Whether a texture's colours replace the drawing colour or are tinted by it.
void set_texture_replaces_colour(bool replaces);

}  // namespace platform::gl_dialect
