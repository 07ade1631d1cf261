#include "render/image_presenter.h"

#include <algorithm>
#include <vector>

namespace bm {

using platform::Capability;

void ImagePresenter::release() {
    if (texture_ != 0) graphics_.delete_texture(texture_);
    texture_ = 0;
    texture_width_ = texture_height_ = 0;
}

void ImagePresenter::upload(const GridImage& image, const PixelRect& changed) {
    const int width = image.width(), height = image.height();
    if (texture_ == 0 || texture_width_ != width || texture_height_ != height) {
        release();
        texture_ = graphics_.create_texture(image.pixels(), width, height, platform::PixelLayout::Rgba);
        if (texture_ == 0) return;
        texture_width_ = width, texture_height_ = height;
        return;
    }
    // Only the changed part, clipped to the image.
    const int x0 = std::max(0, changed.x), y0 = std::max(0, changed.y);
    const int x1 = std::min(width, changed.x + changed.width), y1 = std::min(height, changed.y + changed.height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint8_t* first = image.pixels() + (size_t(y0) * width + x0) * 4;
    if (!graphics_.update_texture_region(texture_, x0, y0, x1 - x0, y1 - y0, first, width, platform::PixelLayout::Rgba))
        graphics_.update_texture(texture_, image.pixels(), width, height, platform::PixelLayout::Rgba);
}

void ImagePresenter::draw(const GridImage& image, const PixelRect& changed, GridScaling scaling, int drawable_width,
                          int drawable_height, std::array<uint8_t, 3> border) {
    upload(image, changed);
    destination_ = grid_destination(scaling, drawable_width, drawable_height, image.width(), image.height());

    graphics_.clear();
    graphics_.reset_model_view();
    for (Capability off :
         {Capability::AlphaTest, Capability::Blend, Capability::CullFace, Capability::DepthTest, Capability::Texture2D})
        graphics_.disable(off);

    const PixelRect& d = destination_;
    const bool black = border[0] == 0 && border[1] == 0 && border[2] == 0;
    if (!black) {
        // The clear gave black; the borders take the background colour.
        const float red = border[0] / 255.0f, green = border[1] / 255.0f, blue = border[2] / 255.0f;
        border_quads_.clear();
        auto band = [&](float x0, float y0, float x1, float y1) {
            if (x0 >= x1 || y0 >= y1) return;
            border_quads_.push_back({x0, y0, 0, 0, red, green, blue});
            border_quads_.push_back({x1, y0, 0, 0, red, green, blue});
            border_quads_.push_back({x1, y1, 0, 0, red, green, blue});
            border_quads_.push_back({x0, y1, 0, 0, red, green, blue});
        };
        const float w = float(drawable_width), h = float(drawable_height);
        band(0, 0, w, float(d.y));
        band(0, float(d.y + d.height), w, h);
        band(0, float(d.y), float(d.x), float(d.y + d.height));
        band(float(d.x + d.width), float(d.y), w, float(d.y + d.height));
        if (d.empty()) band(0, 0, w, h);
        if (!border_quads_.empty()) graphics_.draw_quads(border_quads_.data(), int(border_quads_.size()), false);
    }
    if (texture_ == 0 || d.empty()) return;

    // Every scale samples the nearest texel, as the software road copies
    // pixels (surface_presenter.h): both roads give the same bytes. A pixel
    // centre's texel position is a multiple of 1 / (2 x span) texels; moved on
    // by half of that, one falling exactly on a texel edge takes the texel
    // after it whatever the rounding, as image_pixel_at does.
    (void)scaling;
    graphics_.enable(Capability::Texture2D);
    graphics_.set_colour(1, 1, 1, 1);
    graphics_.set_texture_replaces_colour(true);
    graphics_.bind_texture(texture_);
    const float x0 = float(d.x), y0 = float(d.y), x1 = float(d.x + d.width), y1 = float(d.y + d.height);
    const float ds = 0.25f / (float(d.width) * float(image.width()));
    const float dt = 0.25f / (float(d.height) * float(image.height()));
    // The image's first row is its top.
    graphics_.draw_quad({{x0, y0, ds, dt}, {x1, y0, 1 + ds, dt}, {x1, y1, 1 + ds, 1 + dt}, {x0, y1, ds, 1 + dt}});
    graphics_.set_texture_replaces_colour(false);
    graphics_.disable(Capability::Texture2D);
}

}  // namespace bm
