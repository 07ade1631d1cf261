/*
 * Turns a font bitmap of columns × rows glyph cells into 256 per-glyph textures. When the glyphs
 * fit, it also builds one 16 × 16 atlas, with a rim copied from each glyph's edge texels, and
 * records each glyph's span in it and whether the glyph has any opaque pixel.
 * release_font_textures deletes these textures and zeroes their ids.
 */
#include "render/font.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "render/bitmap.h"

namespace bm {
namespace {

// The atlas holds 16 × 16 glyphs; past this size a font is drawn glyph by
// glyph instead (only an absurdly large font gets there).
constexpr int32_t MAX_ATLAS_SIZE = 4096;

// Copies glyph g's cell of the bitmap into the lower-left corner of a cleared
// texture_width × texture_height image, bottom row first.
void cut_glyph(const Font& font, const Bitmap& bitmap, int g, std::vector<uint8_t>& image) {
    std::fill(image.begin(), image.end(), 0);
    // Code g takes cell 255 - g, counted from the bottom-right cell leftwards, then upwards. Since
    // rows are stored bottom first, with 16 × 16 cells g = 0 lands in the image's top-left cell
    // and g = 255 in its bottom-right.
    const int i = 255 - g;
    const int32_t cell_column = font.columns - 1 - (i % font.columns);
    const int32_t cell_row_from_bottom = i / font.columns;
    // A table with fewer than 256 cells leaves the rest of the codes blank.
    if (cell_row_from_bottom >= font.rows) return;
    // 64-bit offsets keep cell position × glyph size from overflowing.
    const int64_t x0 = int64_t(cell_column) * font.glyph_width;
    const int64_t y0 = int64_t(cell_row_from_bottom) * font.glyph_height;
    for (int32_t y = 0; y < font.glyph_height; ++y) {
        const uint8_t* in = &bitmap.pixels[((y0 + y) * bitmap.width + x0) * 4];
        uint8_t* out = &image[int64_t(y) * font.texture_width * 4];
        std::copy(in, in + int64_t(font.glyph_width) * 4, out);
    }
}

// Any nonzero alpha counts as ink, including the 128 that softened edges get.
bool has_ink(const std::vector<uint8_t>& image) {
    for (size_t i = 3; i < image.size(); i += 4)
        if (image[i] != 0) return true;
    return false;
}

}  // namespace

int32_t power_of_two_at_least(int32_t n) {
    int32_t p = 1;
    while (p < n) p *= 2;
    return p;
}

int32_t glyph_texture_size(int32_t glyph_size) {
    // Sizes above 128 are kept as they are, not rounded up: 12 gives 16, 200 stays 200.
    return glyph_size > 128 ? glyph_size : power_of_two_at_least(glyph_size);
}

void build_font_textures(Font& font, platform::Graphics& graphics) {
    // Everything is reset first, so a font whose bitmap cannot be read ends with no textures.
    font.glyph_textures.fill(0);
    font.atlas = 0;
    font.atlas_spans.fill({});
    font.glyph_inked.fill(false);

    std::optional<Bitmap> bitmap;
    if (font.columns > 0 && font.rows > 0) bitmap = read_bmp_rgba(font.file_name);
    // Integer division drops leftover pixels: a 130-pixel-wide bitmap with 16 columns gives
    // 8-pixel glyphs. A failed read gives 0, and a texture size of 1.
    font.glyph_width = bitmap ? bitmap->width / font.columns : 0;
    font.glyph_height = bitmap ? bitmap->height / font.rows : 0;
    font.texture_width = glyph_texture_size(font.glyph_width);
    font.texture_height = glyph_texture_size(font.glyph_height);
    if (!bitmap) return;

    const int32_t tw = font.texture_width, th = font.texture_height;
    std::vector<uint8_t> image(size_t(tw) * th * 4);

    // Each atlas cell is the padded glyph texture plus a one-texel rim.
    const int32_t cell_w = tw + 2, cell_h = th + 2;
    // Example: an 8 × 8 glyph texture makes 10 × 10 cells, so 160, rounded up to a 256 atlas. A
    // 256 texture makes 258 × 16 = 4128, past the limit, so no atlas is made.
    const int32_t atlas_w = power_of_two_at_least(16 * cell_w);
    const int32_t atlas_h = power_of_two_at_least(16 * cell_h);
    const bool make_atlas = 16 * cell_w <= MAX_ATLAS_SIZE && 16 * cell_h <= MAX_ATLAS_SIZE;
    std::vector<uint8_t> atlas;
    if (make_atlas) atlas.assign(size_t(atlas_w) * atlas_h * 4, 0);

    for (int g = 0; g < 256; ++g) {
        cut_glyph(font, *bitmap, g, image);
        font.glyph_textures[g] = graphics.create_texture(image.data(), tw, th, platform::PixelLayout::Rgba);
        font.glyph_inked[g] = has_ink(image);
        if (!make_atlas) continue;

        // Glyph g sits at column g % 16, row g / 16, one texel in from its cell's corner. The
        // clamps copy the glyph's edge texels into the surrounding rim.
        const int32_t ox = (g % 16) * cell_w + 1, oy = (g / 16) * cell_h + 1;
        for (int32_t y = -1; y <= th; ++y) {
            const int32_t sy = std::clamp(y, 0, th - 1);
            for (int32_t x = -1; x <= tw; ++x) {
                const int32_t sx = std::clamp(x, 0, tw - 1);
                const uint8_t* in = &image[(size_t(sy) * tw + sx) * 4];
                std::copy(in, in + 4, &atlas[(size_t(oy + y) * atlas_w + (ox + x)) * 4]);
            }
        }
        // Spans cover only the glyph's own width and height, not the texture's padding, and are
        // shifted by TEXEL_NUDGE before being scaled to 0–1.
        const float u0 = float(ox) + TEXEL_NUDGE, v0 = float(oy) + TEXEL_NUDGE;
        font.atlas_spans[g] = {u0 / float(atlas_w), (u0 + float(font.glyph_width)) / float(atlas_w),
                               v0 / float(atlas_h), (v0 + float(font.glyph_height)) / float(atlas_h)};
    }
    // The atlas is uploaded once, after all 256 cells are filled.
    if (make_atlas) font.atlas = graphics.create_texture(atlas.data(), atlas_w, atlas_h, platform::PixelLayout::Rgba);
}

void release_font_textures(Font& font, platform::Graphics& graphics) {
    // Id 0 means no texture. Zeroing each id after deleting it means a second release deletes
    // nothing.
    for (platform::TextureId& texture : font.glyph_textures) {
        if (texture != 0) graphics.delete_texture(texture);
        texture = 0;
    }
    if (font.atlas != 0) graphics.delete_texture(font.atlas);
    font.atlas = 0;
}

}  // namespace bm
