#pragma once
// Shows the grid's image (grid_image.h) in a drawable of any size: one
// texture holding the image, re-filled only where it changed, drawn as one
// quad into the rectangle grid_scaling.h gives, with the borders around it
// in the background colour.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "render/grid_image.h"
#include "render/grid_scaling.h"

namespace bm {

class ImagePresenter {
public:
    explicit ImagePresenter(platform::Graphics& graphics) : graphics_(graphics) {}
    ImagePresenter(const ImagePresenter&) = delete;
    ImagePresenter& operator=(const ImagePresenter&) = delete;

    // Draws `image` on a surface configured for drawable_width x
    // drawable_height pixels, after uploading the part `changed` (what the
    // image's last compose answered). The whole image is uploaded when the
    // texture is new or the image changed size. Every scale samples the
    // nearest texel, the pixel-repeating copy of the software road
    // (surface_presenter.h). The caller shows the frame.
    void draw(const GridImage& image, const PixelRect& changed, GridScaling scaling, int drawable_width,
              int drawable_height, std::array<uint8_t, 3> border = {0, 0, 0});

    // The rectangle of the last draw, through which the pointer is mapped.
    const PixelRect& destination() const { return destination_; }

    // Before the device's context goes: the texture is deleted, and the next
    // draw makes a new one.
    void release();

private:
    void upload(const GridImage& image, const PixelRect& changed);

    platform::Graphics& graphics_;
    platform::TextureId texture_ = 0;
    int texture_width_ = 0, texture_height_ = 0;
    PixelRect destination_;
    std::vector<platform::ArrayVertex> border_quads_;
};

}  // namespace bm
