#pragma once
// The drawing device of an OpenGL window: OpenGL 1.1 calls on the context
// that is current when they are made.

#include <string>

#include "platform/graphics.h"

namespace platform {

// The name of the current context's renderer (GL_RENDERER); empty without one.
std::string current_gl_renderer();

class GlGraphics final : public Graphics {
public:
    void configure_surface(int width, int height) override;
    TextureId create_texture(const uint8_t* pixels, int width, int height, PixelLayout layout) override;
    void update_texture(TextureId texture, const uint8_t* pixels, int width, int height, PixelLayout layout) override;
    void delete_texture(TextureId texture) override;
    bool update_texture_region(TextureId texture, int x, int y, int width, int height, const uint8_t* pixels,
                               int row_length, PixelLayout layout) override;
    void set_texture_smoothing(TextureId texture, bool smooth) override;
    void clear() override;
    void reset_model_view() override;
    void enable(Capability capability) override;
    void disable(Capability capability) override;
    void set_colour(float red, float green, float blue, float alpha) override;
    void bind_texture(TextureId texture) override;
    void set_texture_replaces_colour(bool replaces) override;
    void draw_quad(const QuadCorner (&corners)[4]) override;
    void draw_quads(const ArrayVertex* vertices, int vertex_count, bool textured) override;
    void finish() override;
    bool read_pixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) override;

private:
    int surface_height_ = 0;
};

}  // namespace platform
