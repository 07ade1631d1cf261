#pragma once
// Shows the grid's image (grid_image.h) in a window's own pixels, the
// software road to the screen: each surface pixel takes the image pixel
// under its centre (image_pixel_at), which is exactly what the GL road's
// nearest sampling draws, so both roads give the same bytes at any size and
// scaling. Only the part of the surface under the image's changed part is
// written, and only that is answered to be shown.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame.h"
#include "render/grid_image.h"
#include "render/grid_scaling.h"

namespace bm {

class SurfacePresenter {
public:
    // Draws `image` into `surface` after its compose answered `changed`;
    // `shown` gets the surface rectangles written (none: nothing to show).
    // Everything is drawn when the surface, its size, the scaling, the
    // border or the image's size differs from the last call's.
    void draw(const GridImage& image, const PixelRect& changed, GridScaling scaling,
              const platform::PixelSurface& surface, std::array<uint8_t, 3> border,
              std::vector<platform::SurfaceRect>& shown);

    // The next draw writes every pixel (the surface's pixels were lost).
    void invalidate() { fresh_ = true; }

    // The rectangle of the last draw, through which the pointer is mapped.
    const PixelRect& destination() const { return destination_; }

private:
    void fill(const platform::PixelSurface& surface, const PixelRect& rect, uint32_t pixel) const;

    bool fresh_ = true;
    platform::PixelSurface last_{};
    GridScaling scaling_ = GridScaling::WholeMultiples;
    std::array<uint8_t, 3> border_{};
    int image_width_ = 0, image_height_ = 0;
    PixelRect destination_;
    // The image pixel column and row each destination column and row shows.
    std::vector<int> column_of_, row_of_;
    // The image in the surface's pixel format.
    std::vector<uint32_t> converted_;
};

}  // namespace bm
