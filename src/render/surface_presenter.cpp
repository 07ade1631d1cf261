/*
 * Draws a GridImage into a 32-bit surface by nearest-pixel mapping. Each draw compares the
 * surface, scaling, border, image size and destination with the previous call's. Any difference, a
 * lost surface or invalidate forces a whole redraw: the column and row maps are rebuilt, the
 * borders filled and the full image converted and written. Otherwise only the changed part of the
 * image is converted into converted_, the image cached in the surface's format, and only the
 * surface pixels showing it are rewritten. `shown` reports the rectangles that were written.
 */
#include "render/surface_presenter.h"

#include <algorithm>
#include <cstring>

namespace bm {
namespace {

// Pointer, size, pitch and channel shifts are all compared, so a new buffer or pixel format at the
// same size still forces a whole redraw.
bool same_surface(const platform::PixelSurface& a, const platform::PixelSurface& b) {
    return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.pitch == b.pitch &&
           a.red_shift == b.red_shift && a.green_shift == b.green_shift && a.blue_shift == b.blue_shift;
}

// With red_shift 16, green_shift 8 and blue_shift 0, the colour (255, 128, 0) packs to 0x00FF8000;
// bits outside the three channels stay zero.
uint32_t surface_pixel(const platform::PixelSurface& surface, uint8_t red, uint8_t green, uint8_t blue) {
    return uint32_t(red) << surface.red_shift | uint32_t(green) << surface.green_shift |
           uint32_t(blue) << surface.blue_shift;
}

// The destination offsets in [0, span) whose image pixel lies in [from, to):
// the map is non-decreasing, so they are one run.
std::pair<int, int> offsets_showing(const std::vector<int>& map, int from, int to) {
    // With the map {0, 0, 1, 1, 2, 2}, from 1 to 2 finds offsets [2, 4), the two destination
    // columns that show image column 1.
    const auto first = std::lower_bound(map.begin(), map.end(), from);
    const auto last = std::lower_bound(first, map.end(), to);
    return {int(first - map.begin()), int(last - map.begin())};
}

}  // namespace

void SurfacePresenter::fill(const platform::PixelSurface& surface, const PixelRect& rect, uint32_t pixel) const {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.pixels + size_t(y) * size_t(surface.pitch)) + rect.x;
        std::fill(row, row + rect.width, pixel);
    }
}

void SurfacePresenter::draw(const GridImage& image, const PixelRect& changed, GridScaling scaling,
                            const platform::PixelSurface& surface, std::array<uint8_t, 3> border,
                            std::vector<platform::SurfaceRect>& shown) {
    shown.clear();
    // A surface with no pixels, no area, or rows too short for 4 bytes a pixel gets nothing, and
    // `shown` stays empty.
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.pitch < surface.width * 4) return;
    const int iw = image.width(), ih = image.height();
    const PixelRect d = grid_destination(scaling, surface.width, surface.height, iw, ih);
    const bool whole = fresh_ || surface.lost || !same_surface(surface, last_) || scaling != scaling_ ||
                       border != border_ || iw != image_width_ || ih != image_height_ || d != destination_;
    // The state is recorded before drawing, so the next call compares against this one.
    fresh_ = false;
    last_ = surface;
    scaling_ = scaling;
    border_ = border;
    image_width_ = iw, image_height_ = ih;
    destination_ = d;

    PixelRect part = changed;
    if (whole) {
        column_of_.resize(size_t(std::max(0, d.width)));
        row_of_.resize(size_t(std::max(0, d.height)));
        for (int x = 0; x < d.width; ++x) column_of_[size_t(x)] = image_pixel_at(d, iw, ih, d.x + x, d.y)->x;
        for (int y = 0; y < d.height; ++y) row_of_[size_t(y)] = image_pixel_at(d, iw, ih, d.x, d.y + y)->y;
        // The cache is zeroed, because its old contents belong to another format or size; the
        // whole image is converted again below.
        converted_.assign(size_t(iw) * size_t(ih), 0);
        // The borders in the background colour; the image covers the rest.
        const uint32_t background = surface_pixel(surface, border[0], border[1], border[2]);
        const int w = surface.width, h = surface.height;
        if (d.empty()) {
            fill(surface, {0, 0, w, h}, background);
        } else {
            fill(surface, {0, 0, w, d.y}, background);
            fill(surface, {0, d.y + d.height, w, h - d.y - d.height}, background);
            fill(surface, {0, d.y, d.x, d.height}, background);
            fill(surface, {d.x + d.width, d.y, w - d.x - d.width, d.height}, background);
        }
        // A whole redraw reports the entire surface and treats the whole image as changed.
        shown.push_back({0, 0, w, h});
        part = {0, 0, iw, ih};
    }
    if (d.empty()) return;
    // The part is clipped to the image; an empty result leaves nothing more to write.
    const int x0 = std::max(0, part.x), y0 = std::max(0, part.y);
    const int x1 = std::min(iw, part.x + part.width), y1 = std::min(ih, part.y + part.height);
    if (x0 >= x1 || y0 >= y1) return;

    const uint8_t* rgba = image.pixels();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* from = rgba + (size_t(y) * size_t(iw) + size_t(x0)) * 4;
        uint32_t* to = &converted_[size_t(y) * size_t(iw) + size_t(x0)];
        for (int x = x0; x < x1; ++x, from += 4) *to++ = surface_pixel(surface, from[0], from[1], from[2]);
    }

    // Only the destination columns and rows whose image pixel lies inside the converted part are
    // rewritten.
    const auto [left, right] = offsets_showing(column_of_, x0, x1);
    const auto [top, bottom] = offsets_showing(row_of_, y0, y1);
    if (left >= right || top >= bottom) return;
    const int multiple = whole_multiple(d, iw, ih);
    const size_t row_bytes = size_t(right - left) * 4;
    const uint8_t* previous = nullptr;
    for (int y = top; y < bottom; ++y) {
        uint8_t* row_start = surface.pixels + size_t(d.y + y) * size_t(surface.pitch) + size_t(d.x + left) * 4;
        // A row that shows the same image row as the one above is a copy of it.
        if (previous && row_of_[size_t(y)] == row_of_[size_t(y - 1)]) {
            // At scale 2, destination rows 4 and 5 both show image row 2, so row 5 copies the
            // bytes just written for row 4.
            std::memcpy(row_start, previous, row_bytes);
            continue;
        }
        const uint32_t* source = &converted_[size_t(row_of_[size_t(y)]) * size_t(iw)];
        auto* out = reinterpret_cast<uint32_t*>(row_start);
        if (multiple > 0) {
            // Whole multiples: each image pixel repeated, the runs starting
            // on the image's pixel edges.
            for (int x = left / multiple; x < right / multiple; ++x)
                for (int r = 0; r < multiple; ++r) *out++ = source[x];
        } else {
            // Any other scaling looks up each destination column's image column in column_of_.
            for (int x = left; x < right; ++x) *out++ = source[column_of_[size_t(x)]];
        }
        previous = row_start;
    }
    // A partial redraw reports only the rewritten rectangle; a whole one has already reported the
    // entire surface.
    if (!whole) shown.push_back({d.x + left, d.y + top, right - left, bottom - top});
}

}  // namespace bm
