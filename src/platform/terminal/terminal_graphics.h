#pragma once
// The drawing device of the terminal: the grid itself reaches the terminal
// cell by cell from the game's own character buffer, so the renderer's glyph
// quads are dropped; what this device keeps are the textures and the
// textured quads of each frame, which are the pictures the game draws.

#include <map>
#include <vector>

#include "platform/graphics.h"
#include "platform/terminal/half_block_picture.h"

namespace platform {

class TerminalGraphics final : public Graphics {
public:
    void configure_surface(int, int) override {}
    TextureId create_texture(const uint8_t* pixels, int width, int height, PixelLayout layout) override;
    void update_texture(TextureId texture, const uint8_t* pixels, int width, int height,
                        PixelLayout layout) override;
    void delete_texture(TextureId texture) override { textures_.erase(texture); }
    // A frame begins with a clear: the pictures of the last one are gone.
    void clear() override { pictures_.clear(); }
    void reset_model_view() override {}
    void enable(Capability capability) override {
        if (capability == Capability::Texture2D) texturing_ = true;
    }
    void disable(Capability capability) override {
        if (capability == Capability::Texture2D) texturing_ = false;
    }
    void set_colour(float red, float green, float blue, float alpha) override;
    void bind_texture(TextureId texture) override { bound_ = texture; }
    void draw_quad(const QuadCorner (&corners)[4]) override;
    void draw_quads(const ArrayVertex*, int, bool) override {}
    void finish() override {}
    bool read_pixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

    // The pictures drawn since the frame's clear, and their images.
    const std::vector<PictureDraw>& pictures() const { return pictures_; }
    const TextureImage* image(TextureId texture) const;

private:
    static void store(TextureImage& image, const uint8_t* pixels, int width, int height, PixelLayout layout);

    std::map<TextureId, TextureImage> textures_;
    TextureId next_texture_ = 1;
    TextureId bound_ = 0;
    bool texturing_ = false;
    float colour_[4] = {1, 1, 1, 1};
    std::vector<PictureDraw> pictures_;
};

}  // namespace platform
