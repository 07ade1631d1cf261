#pragma once
// A font: 256 glyphs cut from a bitmap that is a table of glyphs in code
// order, read like text. Each glyph gets its own texture, padded to powers of
// two; the same glyphs also go into one atlas texture so that a whole grid
// can be drawn in a single call.

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace bm {

// Where a glyph lies in a texture, as texture coordinates of its left, right,
// bottom and top edges.
struct GlyphSpan {
    float s0 = 0, s1 = 0, t0 = 0, t1 = 0;
};

// Texture coordinates are shifted by this fraction of a texel. A pixel centre
// that falls exactly on a texel edge (a 10-pixel cell showing an 8-texel
// glyph, say) then takes the texel exact arithmetic gives, rather than
// whichever way the rasteriser's rounding falls; that is what makes the
// per-glyph textures and the atlas give the same pixels. It is far below the
// smallest distance between a pixel centre and a texel edge that any
// viewport under 2048 pixels produces.
inline constexpr float TEXEL_NUDGE = 1.0f / 4096.0f;

struct Font {
    int32_t id = 0;
    std::string file_name;
    int32_t columns = 0, rows = 0;
    int32_t glyph_width = 0, glyph_height = 0;
    int32_t texture_width = 0, texture_height = 0;
    std::array<platform::TextureId, 256> glyph_textures{};

    // The atlas: every padded glyph texture with a one-texel rim copying its
    // edge texels, so that sampling just outside a glyph behaves as clamping
    // does on its own texture. 0 when it could not be made.
    platform::TextureId atlas = 0;
    std::array<GlyphSpan, 256> atlas_spans{};
    // Glyphs with no opaque pixel draw nothing and can be left out of a batch.
    std::array<bool, 256> glyph_inked{};
};

// The smallest power of two at least n (1 for n below 1).
int32_t power_of_two_at_least(int32_t n);
// Texture size for a glyph size: the next power of two up to 128, the glyph
// size itself above that.
int32_t glyph_texture_size(int32_t glyph_size);

// Reads the font's bitmap and makes its textures; a bitmap that does not read
// leaves every texture 0, so nothing is drawn with the font.
void build_font_textures(Font& font, platform::Graphics& graphics);
void release_font_textures(Font& font, platform::Graphics& graphics);

}  // namespace bm
