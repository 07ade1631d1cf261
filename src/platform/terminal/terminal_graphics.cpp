/*
 * Keeps textures as RGBA copies keyed by id and records each textured quad with the current colour
 * as a picture draw, rasterising nothing. A texture must exist before update_texture or draw_quad
 * act on it, and image() hands its pixels to whoever draws the pictures.
 */
#include "platform/terminal/terminal_graphics.h"

namespace platform {

namespace {
// A texture larger than this is nothing the game makes; it is refused like
// one the device cannot hold.
constexpr int LARGEST_TEXTURE = 4096;
}  // namespace

// RGB input gets alpha 255; `pixels` must hold width × height × 3 or × 4 bytes.
void TerminalGraphics::store(TextureImage& image, const uint8_t* pixels, int width, int height, PixelLayout layout) {
    image.width = width;
    image.height = height;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.rgba.resize(count * 4);
    const size_t step = layout == PixelLayout::Rgba ? 4 : 3;
    for (size_t i = 0; i < count; ++i) {
        image.rgba[i * 4] = pixels[i * step];
        image.rgba[i * 4 + 1] = pixels[i * step + 1];
        image.rgba[i * 4 + 2] = pixels[i * step + 2];
        image.rgba[i * 4 + 3] = step == 4 ? pixels[i * step + 3] : 255;
    }
}

TextureId TerminalGraphics::create_texture(const uint8_t* pixels, int width, int height, PixelLayout layout) {
    // 0 is the refusal value: null pixels, a non-positive size or one over 4096 on either side.
    if (!pixels || width <= 0 || height <= 0 || width > LARGEST_TEXTURE || height > LARGEST_TEXTURE) return 0;
    const TextureId id = next_texture_++;
    store(textures_[id], pixels, width, height, layout);
    return id;
}

void TerminalGraphics::update_texture(TextureId texture, const uint8_t* pixels, int width, int height,
                                      PixelLayout layout) {
    auto found = textures_.find(texture);
    // An unknown id or a change of size is ignored, never resized.
    if (found == textures_.end() || !pixels || width != found->second.width || height != found->second.height)
        return;
    store(found->second, pixels, width, height, layout);
}

void TerminalGraphics::set_colour(float red, float green, float blue, float alpha) {
    colour_[0] = red;
    colour_[1] = green;
    colour_[2] = blue;
    colour_[3] = alpha;
}

void TerminalGraphics::draw_quad(const QuadCorner (&corners)[4]) {
    // Drawn without texturing, or with a texture not in the map, the quad is dropped.
    if (!texturing_ || textures_.find(bound_) == textures_.end()) return;
    PictureDraw draw;
    draw.texture = bound_;
    for (int i = 0; i < 4; ++i) draw.corners[i] = corners[i];
    for (int i = 0; i < 4; ++i) draw.colour[i] = colour_[i];
    pictures_.push_back(draw);
}

const TextureImage* TerminalGraphics::image(TextureId texture) const {
    auto found = textures_.find(texture);
    // The pointer stays valid while the texture stays in the map, since unordered_map elements
    // keep their place on insertion.
    return found == textures_.end() ? nullptr : &found->second;
}

}  // namespace platform
