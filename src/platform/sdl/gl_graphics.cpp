/*
 * Implements GlGraphics on fixed-function OpenGL, with the calls that differ between the desktop
 * and the page routed through gl_dialect. configure_surface sets a pixel projection with its
 * origin at the top left and keeps the surface height, which read_pixels needs to turn top-down
 * rows into OpenGL's bottom-up ones. Textures are OpenGL texture names used directly as TextureId,
 * with 0 meaning creation failed; a texture must be bound before it is updated or drawn, and each
 * method binds the one it needs.
 */
#include "platform/sdl/gl_graphics.h"

#include <GL/gl.h>
// Windows' own header stops at OpenGL 1.1; the driver takes the value all the same.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

#include <cstddef>
#include <cstring>

#include "platform/sdl/gl_dialect.h"

namespace platform {
namespace {

GLenum gl_capability(Capability capability) {
    switch (capability) {
        case Capability::Texture2D: return GL_TEXTURE_2D;
        case Capability::AlphaTest: return GL_ALPHA_TEST;
        case Capability::Blend: return GL_BLEND;
        case Capability::CullFace: return GL_CULL_FACE;
        case Capability::DepthTest: return GL_DEPTH_TEST;
    }
    // Reached only for a value outside the enumeration.
    return GL_TEXTURE_2D;
}

}  // namespace

std::string current_gl_renderer() {
    // glGetString can give null, for instance with no current context; an empty string is returned
    // then.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? std::string(name) : std::string();
}

void GlGraphics::configure_surface(int width, int height) {
    // Turns off every fixed-function state, so the only ones on are those switched on later
    // through enable().
    for (GLenum capability : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_LIGHTING, GL_LOGIC_OP,
                              GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D})
        glDisable(capability);
    glShadeModel(GL_FLAT);
    gl_dialect::reset_pixel_transfer();
    surface_height_ = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top 0 and bottom height make y grow downward in pixels: (0, 0) is the top-left corner.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TextureId GlGraphics::create_texture(const uint8_t* pixels, int width, int height, PixelLayout layout) {
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    // Sizes are checked against the driver's limit before any texture is made; 0 is the failure
    // value.
    if (width <= 0 || height <= 0 || width > max_size || height > max_size) return 0;
    // Clears up to 16 errors already pending, so the glGetError after the upload reports only this
    // texture's errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl_dialect::edge_wrap());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl_dialect::edge_wrap());
    // Rows are tightly packed, whatever their width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, gl_dialect::stored_format(layout), width, height, 0,
                 layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

// Nothing is checked here: the size must fit the texture's existing size.
void GlGraphics::update_texture(TextureId texture, const uint8_t* pixels, int width, int height, PixelLayout layout) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB,
                    GL_UNSIGNED_BYTE, pixels);
}

bool GlGraphics::update_texture_region(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels,
                                       int row_length, PixelLayout layout) {
    // A row_length below width would make the source rows overlap, so it is refused.
    if (width <= 0 || height <= 0 || row_length < width) return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB;
    gl_dialect::upload_region(x, y, width, height, format, pixels, row_length, layout == PixelLayout::Rgba ? 4 : 3);
    return true;
}

void GlGraphics::set_texture_smoothing(TextureId texture, bool smooth) {
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Smoothing at the image's edge would weigh in the texture's black
    // border colour under plain clamping.
    const GLint wrap = smooth ? GL_CLAMP_TO_EDGE : gl_dialect::edge_wrap();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GlGraphics::delete_texture(TextureId texture) {
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

void GlGraphics::clear() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlGraphics::reset_model_view() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GlGraphics::enable(Capability capability) {
    // The alpha test passes only pixels whose alpha is not zero; blending mixes by source alpha.
    if (capability == Capability::AlphaTest) glAlphaFunc(GL_NOTEQUAL, 0.0f);
    if (capability == Capability::Blend) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(gl_capability(capability));
}

void GlGraphics::disable(Capability capability) { glDisable(gl_capability(capability)); }

void GlGraphics::set_colour(float red, float green, float blue, float alpha) { glColor4f(red, green, blue, alpha); }

void GlGraphics::bind_texture(TextureId texture) { glBindTexture(GL_TEXTURE_2D, texture); }

void GlGraphics::set_texture_replaces_colour(bool replaces) { gl_dialect::set_texture_replaces_colour(replaces); }

void GlGraphics::draw_quad(const QuadCorner (&corners)[4]) {
    glBegin(GL_QUADS);
    for (const QuadCorner& corner : corners) {
        glTexCoord2f(corner.s, corner.t);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

void GlGraphics::draw_quads(const ArrayVertex* vertices, int vertex_count, bool textured) {
    if (vertex_count <= 0) return;
    const GLsizei stride = sizeof(ArrayVertex);
    const auto* base = reinterpret_cast<const char*>(vertices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, base + offsetof(ArrayVertex, x));
    // Three colour components per vertex, so the vertices carry no alpha.
    glColorPointer(3, GL_FLOAT, stride, base + offsetof(ArrayVertex, red));
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ArrayVertex, s));
    }
    glDrawArrays(GL_QUADS, 0, vertex_count);
    // Client arrays are switched off again so that later immediate-mode drawing is not fed from
    // them.
    if (textured) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void GlGraphics::finish() { glFinish(); }

bool GlGraphics::read_pixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> bottom_up(size_t(width) * height * 4);
    gl_dialect::read_from_drawing_buffer();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // OpenGL counts rows from the bottom: with a surface 300 high, y 10 and height 20 start at row
    // 270.
    glReadPixels(x, surface_height_ - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottom_up.size());
    const size_t row = size_t(width) * 4;
    // Reverses the row order, so rgba holds the top row first.
    for (int r = 0; r < height; ++r) std::memcpy(&rgba[size_t(r) * row], &bottom_up[size_t(height - 1 - r) * row], row);
    return true;
}

}  // namespace platform
