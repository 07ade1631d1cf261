#pragma once
// The drawing device of a window: the few OpenGL 1.1 operations the renderer
// needs. The window back end draws with OpenGL; a back end without a window
// uses NullGraphics, which draws nothing.

#include <cstdint>
#include <vector>

namespace platform {

// A texture name of the current context; 0 stands for no texture.
using TextureId = uint32_t;

enum class PixelLayout : uint8_t {
    Rgb,   // 3 bytes a pixel: red, green, blue
    Rgba,  // 4 bytes a pixel: red, green, blue, alpha
};

// Switches the renderer turns on and off. The alpha test always passes
// fragments whose alpha is not 0; blending always mixes by source alpha.
enum class Capability : uint8_t { Texture2D, AlphaTest, Blend, CullFace, DepthTest };

// One corner of an immediate-mode quad: pixel position and texture coordinate
// (the texture coordinate matters only while texturing is on).
struct QuadCorner {
    float x = 0, y = 0;
    float s = 0, t = 0;
};

// One vertex of a batched draw: position, texture coordinate, colour.
struct ArrayVertex {
    float x = 0, y = 0;
    float s = 0, t = 0;
    float red = 0, green = 0, blue = 0;
};

class Graphics {
public:
    virtual ~Graphics() = default;
    // Sets up pixel coordinates for a drawing surface of width × height:
    // origin top-left, y growing downwards, one unit per pixel.
    virtual void configure_surface(int width, int height) = 0;

    // Makes a texture from `pixels` (rows from the first uploaded, no row
    // padding), nearest filtering, clamped in both directions. Answers 0 when
    // no texture can be made (no device, or larger than the device allows).
    virtual TextureId create_texture(const uint8_t* pixels, int width, int height, PixelLayout layout) = 0;
    // Replaces the whole image of a texture made by create_texture with
    // pixels of the same size and layout.
    virtual void update_texture(TextureId texture, const uint8_t* pixels, int width, int height,
                                PixelLayout layout) = 0;
    virtual void delete_texture(TextureId texture) = 0;
    // Replaces a width × height part of a texture made by create_texture, its
    // first texel at (x, y), from pixels whose rows lie row_length pixels
    // apart. Answers false when the device cannot, and then the caller
    // replaces the whole image instead.
    virtual bool update_texture_region(TextureId /*texture*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                       const uint8_t* /*pixels*/, int /*row_length*/, PixelLayout /*layout*/) {
        return false;
    }
    // Sampling of a texture from now on: smooth (weighing the four nearest
    // texels) or, as every texture starts, the nearest texel.
    virtual void set_texture_smoothing(TextureId /*texture*/, bool /*smooth*/) {}
    // Textured quads from now on take the texture's colours as they are
    // rather than modulated by the current colour: the same pixels as a
    // white colour gives, for less work where the drawing is done in software.
    virtual void set_texture_replaces_colour(bool /*replaces*/) {}

    // Clears the colour buffer to transparent black.
    virtual void clear() = 0;
    virtual void reset_model_view() = 0;
    virtual void enable(Capability capability) = 0;
    virtual void disable(Capability capability) = 0;

    // Immediate mode: the current colour (also what textures are modulated
    // by), the bound texture, and one quad given corner by corner.
    virtual void set_colour(float red, float green, float blue, float alpha) = 0;
    virtual void bind_texture(TextureId texture) = 0;
    virtual void draw_quad(const QuadCorner (&corners)[4]) = 0;

    // Batched: every four vertices are one quad, each vertex with its own
    // colour, drawn in one call; texture coordinates are used when `textured`.
    virtual void draw_quads(const ArrayVertex* vertices, int vertex_count, bool textured) = 0;

    // Waits until everything drawn so far is finished (for timing).
    virtual void finish() = 0;
    // Reads the frame being drawn (before it is shown) as RGBA bytes, rows
    // from the top. Answers false when there is nothing to read.
    virtual bool read_pixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) = 0;
};

class NullGraphics final : public Graphics {
public:
    void configure_surface(int, int) override {}
    TextureId create_texture(const uint8_t*, int, int, PixelLayout) override { return 0; }
    void update_texture(TextureId, const uint8_t*, int, int, PixelLayout) override {}
    void delete_texture(TextureId) override {}
    void clear() override {}
    void reset_model_view() override {}
    void enable(Capability) override {}
    void disable(Capability) override {}
    void set_colour(float, float, float, float) override {}
    void bind_texture(TextureId) override {}
    void draw_quad(const QuadCorner (&)[4]) override {}
    void draw_quads(const ArrayVertex*, int, bool) override {}
    void finish() override {}
    bool read_pixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }
};

}  // namespace platform
