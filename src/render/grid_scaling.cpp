#include "render/grid_scaling.h"

#include <algorithm>
#include <cstdint>

namespace bm {
namespace {

PixelRect centred(int drawable_width, int drawable_height, int width, int height) {
    return {(drawable_width - width) / 2, (drawable_height - height) / 2, width, height};
}

// Rounds a / b to the nearest whole number (b > 0, a >= 0).
int64_t rounded_quotient(int64_t a, int64_t b) { return (2 * a + b) / (2 * b); }

PixelRect shape_true_fit(int drawable_width, int drawable_height, int image_width, int image_height) {
    // Whichever side binds first takes the whole drawable; the other follows
    // the image's shape, rounded to whole pixels (never past the drawable,
    // since the exact value is at most the drawable's side).
    const int64_t dw = drawable_width, dh = drawable_height, iw = image_width, ih = image_height;
    if (dw * ih <= dh * iw) {
        const int height = int(std::max<int64_t>(1, rounded_quotient(dw * ih, iw)));
        return centred(drawable_width, drawable_height, drawable_width, height);
    }
    const int width = int(std::max<int64_t>(1, rounded_quotient(dh * iw, ih)));
    return centred(drawable_width, drawable_height, width, drawable_height);
}

// The coordinate in [0, size) that the centre of `offset` in [0, span) maps to.
int scaled_centre(int offset, int span, int size) {
    return int((2 * int64_t(offset) + 1) * size / (2 * int64_t(span)));
}

}  // namespace

PixelRect grid_destination(GridScaling scaling, int drawable_width, int drawable_height, int image_width,
                           int image_height) {
    if (drawable_width <= 0 || drawable_height <= 0 || image_width <= 0 || image_height <= 0) return {};
    switch (scaling) {
        case GridScaling::WholeMultiples: {
            const int multiple = std::min(drawable_width / image_width, drawable_height / image_height);
            // Once is crisp but tiny when it leaves most of the drawable bare
            // (1x in a 1000 x 700 window): then as large as fits instead.
            const bool mostly_bare =
                multiple == 1 && 2 * int64_t(image_width) * image_height < int64_t(drawable_width) * drawable_height;
            if (multiple >= 1 && !mostly_bare)
                return centred(drawable_width, drawable_height, multiple * image_width, multiple * image_height);
            return shape_true_fit(drawable_width, drawable_height, image_width, image_height);
        }
        case GridScaling::ShapeTrueFit:
            return shape_true_fit(drawable_width, drawable_height, image_width, image_height);
        case GridScaling::Stretch: return {0, 0, drawable_width, drawable_height};
    }
    return {};
}

int whole_multiple(const PixelRect& destination, int image_width, int image_height) {
    if (destination.empty() || image_width <= 0 || image_height <= 0) return 0;
    if (destination.width % image_width != 0) return 0;
    const int multiple = destination.width / image_width;
    return destination.height == multiple * image_height ? multiple : 0;
}

std::optional<PixelPoint> image_pixel_at(const PixelRect& destination, int image_width, int image_height, int px,
                                         int py) {
    if (image_width <= 0 || image_height <= 0 || !destination.contains(px, py)) return std::nullopt;
    return PixelPoint{scaled_centre(px - destination.x, destination.width, image_width),
                      scaled_centre(py - destination.y, destination.height, image_height)};
}

std::optional<GridCell> cell_at(const PixelRect& destination, int columns, int rows, int px, int py) {
    if (columns <= 0 || rows <= 0 || !destination.contains(px, py)) return std::nullopt;
    return GridCell{scaled_centre(px - destination.x, destination.width, columns),
                    scaled_centre(py - destination.y, destination.height, rows)};
}

}  // namespace bm
