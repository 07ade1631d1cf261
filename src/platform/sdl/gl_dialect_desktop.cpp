/*
 * The desktop side of gl_dialect, using fixed-function OpenGL 1.x calls. Pixel transfer scales are
 * set to 1 and biases to 0 so values pass through unchanged.
 */
#include "platform/sdl/gl_dialect.h"

namespace platform::gl_dialect {

GLint edge_wrap() { return GL_CLAMP; }

GLint stored_format(PixelLayout) { return GL_RGBA8; }

void reset_pixel_transfer() {
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    for (GLenum scale : {GL_RED_SCALE, GL_GREEN_SCALE, GL_BLUE_SCALE, GL_ALPHA_SCALE}) glPixelTransferf(scale, 1.0f);
    for (GLenum bias : {GL_RED_BIAS, GL_GREEN_BIAS, GL_BLUE_BIAS, GL_ALPHA_BIAS}) glPixelTransferf(bias, 0.0f);
}

void upload_region(int x, int y, int width, int height, GLenum format, const uint8_t* pixels, int row_length, size_t) {
    // GL_UNPACK_ROW_LENGTH lets a sub-rectangle be sent straight from a wider image. It is set
    // back to 0 afterwards so later uploads read tightly packed rows again.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void read_from_drawing_buffer() { glReadBuffer(GL_BACK); }

void set_texture_replaces_colour(bool replaces) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replaces ? GL_REPLACE : GL_MODULATE);
}

}  // namespace platform::gl_dialect
