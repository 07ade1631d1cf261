#include "render/grid_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bm {
namespace {

// Past this the image would be no game's grid; a font that asks for more is
// not used.
constexpr int MAX_IMAGE_SIDE = 4096;
constexpr int MAX_GRID_SIDE = 256;

uint32_t pack(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    const uint8_t bytes[4] = {red, green, blue, alpha};
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

struct Bytes {
    uint8_t c[4];
};
Bytes unpack(uint32_t packed) {
    Bytes bytes;
    std::memcpy(bytes.c, &packed, 4);
    return bytes;
}

uint8_t colour_byte(float component) { return uint8_t(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

// a x b / 255, rounded, for two bytes: how the drawing device multiplies a
// colour by a texel, and how it weighs each side of a blend.
struct ProductTable {
    uint8_t value[256][256];
    ProductTable() {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) value[a][b] = uint8_t((2 * a * b + 255) / 510);
    }
};
const ProductTable& products() {
    static const ProductTable table;
    return table;
}

// Source over destination by the source's alpha, each side rounded on its
// own and the sum saturated: the blend exactly as the drawing device does it.
uint8_t blend(uint8_t source, uint8_t destination, uint8_t alpha) {
    const auto& p = products().value;
    return uint8_t(std::min(255, p[alpha][source] + p[255 - alpha][destination]));
}

// A cell of a font with white ink: each pixel the foreground where the
// glyph's mask is set, the background elsewhere. WIDTH fixes the cell width
// at compile time (0: width is used).
template <int WIDTH>
void select_ink(uint32_t* out, size_t stride, const uint32_t* masks, int width, int height, uint32_t fg, uint32_t bg) {
    const int w = WIDTH > 0 ? WIDTH : width;
    const uint32_t difference = fg ^ bg;
    for (int y = 0; y < height; ++y, out += stride, masks += w)
        for (int x = 0; x < w; ++x) out[x] = bg ^ (difference & masks[x]);
}

}  // namespace

PaletteBytes palette_bytes(const Palette& palette) {
    PaletteBytes bytes{};
    for (size_t i = 0; i < palette.size(); ++i)
        bytes[i] = {colour_byte(palette[i].red), colour_byte(palette[i].green), colour_byte(palette[i].blue)};
    return bytes;
}

PictureImage picture_image(const Bitmap& bitmap, bool transparent) {
    PictureImage image;
    const size_t in_bytes = transparent ? 4 : 3;
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() < size_t(bitmap.width) * size_t(bitmap.height) * in_bytes)
        return image;
    image.width = bitmap.width;
    image.height = bitmap.height;
    image.transparent = transparent;
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = &bitmap.pixels[size_t(image.height - 1 - y) * image.width * in_bytes];
        uint8_t* out = &image.rgba[size_t(y) * image.width * 4];
        for (int32_t x = 0; x < image.width; ++x, in += in_bytes, out += 4) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            out[3] = transparent ? in[3] : 255;
        }
    }
    return image;
}

std::optional<PictureImage> load_picture_image(const Picture& picture) {
    std::optional<Bitmap> bitmap;
    if (picture.transparent) {
        bitmap = read_bmp_rgba(picture.file_name);
        if (bitmap && picture.soften) soften_edges(bitmap->pixels.data(), bitmap->width, bitmap->height, false);
    } else {
        bitmap = read_bmp_rgb(picture.file_name);
    }
    if (!bitmap) return std::nullopt;
    return picture_image(*bitmap, picture.transparent);
}

GridImage::GridImage(int columns, int rows)
    : columns_(std::clamp(columns, 1, MAX_GRID_SIDE)), rows_(std::clamp(rows, 1, MAX_GRID_SIDE)) {
    const size_t cells = size_t(columns_) * rows_;
    glyphs_.assign(cells, 0);
    fg_.assign(cells, pack(0, 0, 0, 255));
    bg_.assign(cells, pack(0, 0, 0, 255));
    dirty_.assign(cells, 0);
    set_font(nullptr, 0, 0);
}

bool GridImage::set_font(const Bitmap* font, int font_columns, int font_rows) {
    has_font_ = false;
    cell_width_ = 8, cell_height_ = 12;
    if (font && font_columns > 0 && font_rows > 0 &&
        font->pixels.size() >= size_t(font->width) * size_t(font->height) * 4) {
        const int glyph_width = font->width / font_columns, glyph_height = font->height / font_rows;
        if (glyph_width > 0 && glyph_height > 0 && glyph_width <= MAX_IMAGE_SIDE / columns_ &&
            glyph_height <= MAX_IMAGE_SIDE / rows_) {
            has_font_ = true;
            cell_width_ = glyph_width, cell_height_ = glyph_height;
        }
    }
    const size_t glyph_size = size_t(cell_width_) * cell_height_;
    glyph_texels_.assign(256 * glyph_size, 0);
    glyph_masks_.assign(256 * glyph_size, 0);
    glyph_white_.fill(true);
    if (has_font_) {
        // Glyph g sits in the table read like text: the bitmap's rows run
        // from the bottom, so its cell counts from the far end.
        for (int g = 0; g < 256; ++g) {
            const int i = 255 - g;
            const int cell_column = font_columns - 1 - (i % font_columns);
            const int cell_row_from_bottom = i / font_columns;
            // A table with fewer than 256 cells leaves the rest of the codes blank.
            if (cell_row_from_bottom >= font_rows) continue;
            for (int y = 0; y < cell_height_; ++y) {
                const int64_t bitmap_row = int64_t(cell_row_from_bottom) * cell_height_ + (cell_height_ - 1 - y);
                const uint8_t* in =
                    &font->pixels[size_t((bitmap_row * font->width + int64_t(cell_column) * cell_width_) * 4)];
                for (int x = 0; x < cell_width_; ++x, in += 4) {
                    const size_t at = g * glyph_size + size_t(y) * cell_width_ + x;
                    glyph_texels_[at] = pack(in[0], in[1], in[2], in[3]);
                    if (in[3] == 0) continue;
                    glyph_masks_[at] = ~uint32_t(0);
                    if (in[0] != 255 || in[1] != 255 || in[2] != 255) glyph_white_[g] = false;
                }
            }
        }
    }
    image_.assign(size_t(width()) * height(), pack(0, 0, 0, 255));
    full_ = true;
    return has_font_;
}

void GridImage::mark_cells_under(int x, int y, int width, int height) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = int(std::min<int64_t>(this->width(), int64_t(x) + width));
    const int y1 = int(std::min<int64_t>(this->height(), int64_t(y) + height));
    if (x0 >= x1 || y0 >= y1) return;
    for (int c = x0 / cell_width_; c <= (x1 - 1) / cell_width_; ++c)
        for (int r = y0 / cell_height_; r <= (y1 - 1) / cell_height_; ++r) dirty_[size_t(c) * rows_ + r] = 1;
}

PixelRect GridImage::compose(const platform::CellGrid& grid, const PaletteBytes& palette,
                             std::span<const PicturePlacement> pictures) {
    const size_t count = std::min(size_t(columns_) * rows_, size_t(grid.count()));
    // A cell as it was last time, with the same palette, shows the same: only
    // the cells that differ are looked at then (a frame where one changed
    // costs that cell, not a pass over the grid).
    const bool same_grounds = !full_ && last_cells_.size() == count && palette == last_palette_;
    auto take = [&](size_t i) {
        const platform::Cell& cell = grid.cells[i];
        const auto [fg, bg] = platform::cell_colours(cell);
        const uint32_t new_fg =
            platform::is_palette_entry(fg) ? pack(palette[fg][0], palette[fg][1], palette[fg][2], 255) : fg_[i];
        const uint32_t new_bg =
            platform::is_palette_entry(bg) ? pack(palette[bg][0], palette[bg][1], palette[bg][2], 255) : bg_[i];
        if (glyphs_[i] != cell.glyph || fg_[i] != new_fg || bg_[i] != new_bg) {
            glyphs_[i] = cell.glyph, fg_[i] = new_fg, bg_[i] = new_bg;
            dirty_[i] = 1;
        }
    };
    if (same_grounds) {
        static_assert(sizeof(platform::Cell) == 4);
        for (size_t i = 0; i < count;) {
            // Whole runs of unchanged cells compared at once.
            const size_t run = std::min<size_t>(64, count - i);
            if (std::memcmp(&grid.cells[i], &last_cells_[i], run * sizeof(platform::Cell)) == 0) {
                i += run;
                continue;
            }
            for (const size_t end = i + run; i < end; ++i) {
                if (grid.cells[i] == last_cells_[i]) continue;
                take(i);
                last_cells_[i] = grid.cells[i];
            }
        }
    } else {
        last_cells_.assign(grid.cells, grid.cells + count);
        last_palette_ = palette;
        for (size_t i = 0; i < count; ++i) take(i);
    }
    const bool same_pictures =
        !full_ && std::equal(pictures.begin(), pictures.end(), last_pictures_.begin(), last_pictures_.end());
    if (!same_pictures) {
        // What the old pictures covered shows the grid again, and the new
        // ones are laid over their cells.
        auto mark = [this](const PicturePlacement& placement) {
            if (placement.image)
                mark_cells_under(placement.x, placement.y, placement.image->width, placement.image->height);
        };
        std::for_each(last_pictures_.begin(), last_pictures_.end(), mark);
        std::for_each(pictures.begin(), pictures.end(), mark);
        last_pictures_.assign(pictures.begin(), pictures.end());
    }
    if (full_) std::fill(dirty_.begin(), dirty_.end(), 1);
    full_ = false;

    int c0 = columns_, c1 = -1, r0 = rows_, r1 = -1;
    // The cells are in column order, as dirty_ is: a search for the next
    // marked one skips the quiet runs quickly.
    for (auto at = std::find(dirty_.begin(), dirty_.end(), 1); at != dirty_.end();
         at = std::find(at + 1, dirty_.end(), 1)) {
        const size_t i = size_t(at - dirty_.begin());
        const int c = int(i / size_t(rows_)), r = int(i % size_t(rows_));
        compose_cell(c, r);
        c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
    }
    if (c1 < 0) return {};
    for (const PicturePlacement& placement : last_pictures_) {
        if (!placement.image) continue;
        // Only over the re-composed cells: the others still carry it.
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                if (dirty_[size_t(c) * rows_ + r])
                    lay_picture(placement, {c * cell_width_, r * cell_height_, cell_width_, cell_height_});
    }
    std::fill(dirty_.begin(), dirty_.end(), 0);
    return {c0 * cell_width_, r0 * cell_height_, (c1 - c0 + 1) * cell_width_, (r1 - r0 + 1) * cell_height_};
}

void GridImage::compose_cell(int column, int row) {
    const size_t i = size_t(column) * rows_ + row;
    const uint32_t fg = fg_[i], bg = bg_[i];
    const size_t glyph_size = size_t(cell_width_) * cell_height_;
    const uint32_t* masks = &glyph_masks_[glyphs_[i] * glyph_size];
    uint32_t* out = &image_[size_t(row) * cell_height_ * width() + size_t(column) * cell_width_];
    const size_t stride = size_t(width());
    if (glyph_white_[glyphs_[i]]) {
        // Ink takes the foreground, the rest shows the background.
        if (cell_width_ == 8) select_ink<8>(out, stride, masks, 8, cell_height_, fg, bg);  // our font: unrolled
        else select_ink<0>(out, stride, masks, cell_width_, cell_height_, fg, bg);
        return;
    }
    // A coloured font: the foreground is multiplied by the ink's colour.
    const auto& p = products().value;
    const Bytes f = unpack(fg);
    const uint32_t* texels = &glyph_texels_[glyphs_[i] * glyph_size];
    for (int y = 0; y < cell_height_; ++y, out += stride, masks += cell_width_, texels += cell_width_) {
        for (int x = 0; x < cell_width_; ++x) {
            if (!masks[x]) {
                out[x] = bg;
                continue;
            }
            const Bytes t = unpack(texels[x]);
            out[x] = pack(p[f.c[0]][t.c[0]], p[f.c[1]][t.c[1]], p[f.c[2]][t.c[2]], 255);
        }
    }
}

void GridImage::lay_picture(const PicturePlacement& placement, const PixelRect& area) {
    const PictureImage& picture = *placement.image;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < size_t(picture.width) * size_t(picture.height) * 4)
        return;
    const int x0 = std::max(area.x, placement.x), y0 = std::max(area.y, placement.y);
    const int x1 = int(std::min<int64_t>(area.x + area.width, int64_t(placement.x) + picture.width));
    const int y1 = int(std::min<int64_t>(area.y + area.height, int64_t(placement.y) + picture.height));
    if (x0 >= x1 || y0 >= y1) return;
    const auto& p = products().value;
    const uint8_t colour[4] = {colour_byte(placement.red), colour_byte(placement.green), colour_byte(placement.blue),
                               colour_byte(placement.alpha)};
    // As the picture's own quad would be drawn: mixed by alpha when it is
    // see-through or drawn see-through, otherwise copied.
    const bool mixed = picture.transparent || placement.alpha != 1.0f;
    const bool white = colour[0] == 255 && colour[1] == 255 && colour[2] == 255 && colour[3] == 255;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* in = &picture.rgba[(size_t(y - placement.y) * picture.width + (x0 - placement.x)) * 4];
        uint32_t* out = &image_[size_t(y) * width() + x0];
        if (white) {
            // The game's own case: see-through, half or whole texels.
            for (int x = x0; x < x1; ++x, in += 4, ++out) {
                if (in[3] == 0 && mixed) continue;
                if (in[3] == 255 || !mixed) {
                    *out = pack(in[0], in[1], in[2], 255);
                    continue;
                }
                const Bytes under = unpack(*out);
                *out = pack(blend(in[0], under.c[0], in[3]), blend(in[1], under.c[1], in[3]),
                            blend(in[2], under.c[2], in[3]), 255);
            }
            continue;
        }
        for (int x = x0; x < x1; ++x, in += 4, ++out) {
            const uint8_t alpha = p[colour[3]][in[3]];
            if (!mixed) {
                *out = pack(p[colour[0]][in[0]], p[colour[1]][in[1]], p[colour[2]][in[2]], 255);
                continue;
            }
            if (alpha == 0) continue;
            const Bytes under = unpack(*out);
            *out = pack(blend(p[colour[0]][in[0]], under.c[0], alpha), blend(p[colour[1]][in[1]], under.c[1], alpha),
                        blend(p[colour[2]][in[2]], under.c[2], alpha), 255);
        }
    }
}

}  // namespace bm
