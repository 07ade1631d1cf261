#pragma once
// Where the grid's image goes in a drawable of any size, and which cell a
// pointer pixel lands on through that placement. Pure arithmetic: the window
// back end, the tests and the benchmark all place the grid the same way.

#include <cstdint>
#include <optional>

namespace bm {

// How the grid's image is scaled into the drawable.
enum class GridScaling : uint8_t {
    // The largest whole multiple of the image that fits, centred; cells stay
    // crisp. Falls back to ShapeTrueFit when not even one times fits, or when
    // one times would cover less than half the drawable.
    WholeMultiples,
    // As large as fits with the image's shape kept, centred.
    ShapeTrueFit,
    // The whole drawable, the shape lost: the classic drawing.
    Stretch,
};

// A rectangle of drawable pixels, x and y its top-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const PixelRect&) const = default;
};

// The image's rectangle in a drawable_width × drawable_height drawable, for
// an image of image_width × image_height pixels. Empty when either has no
// pixels.
PixelRect grid_destination(GridScaling scaling, int drawable_width, int drawable_height, int image_width,
                           int image_height);

// The whole multiple the image is drawn at, or 0 when the rectangle is no
// whole multiple of the image (then pixels are interpolated, not repeated).
int whole_multiple(const PixelRect& destination, int image_width, int image_height);

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// The image pixel a drawable pixel shows: the one under the pixel's centre,
// which is what nearest sampling draws there. Nothing for a pixel outside
// the rectangle (the border).
std::optional<PixelPoint> image_pixel_at(const PixelRect& destination, int image_width, int image_height, int px,
                                         int py);

struct GridCell {
    int column = 0, row = 0;
    bool operator==(const GridCell&) const = default;
};

// The cell of a columns × rows grid that fills the rectangle, under a
// drawable pixel; nothing on the border.
std::optional<GridCell> cell_at(const PixelRect& destination, int columns, int rows, int px, int py);

}  // namespace bm
