#include "platform/sdl/gl_dialect.h"

// The emulation's header may stop short of OpenGL 1.2.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace platform::gl_dialect {

// WebGL stores a texture in the format it is given and clamps only to the
// edge; it has no pixel transfer state and reads only the drawing buffer.
GLint edge_wrap() { return GL_CLAMP_TO_EDGE; }

GLint stored_format(PixelLayout layout) { return layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB; }

void reset_pixel_transfer() {}

// WebGL 1 has no row length to skip by: a region narrower than its image
// goes up a row at a time.
void upload_region(int x, int y, int width, int height, GLenum format, const uint8_t* pixels, int row_length,
                   size_t bytes_per_pixel) {
    if (row_length == width) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    for (int row = 0; row < height; ++row)
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, width, 1, format, GL_UNSIGNED_BYTE,
                        pixels + size_t(row) * size_t(row_length) * bytes_per_pixel);
}

void read_from_drawing_buffer() {}

// The emulation of fixed-function drawing keeps to modulation.
void set_texture_replaces_colour(bool) {}

}  // namespace platform::gl_dialect
