#pragma once
// A tile window: the drawable copy of a character grid, with each cell's
// glyph and its foreground and background as palette colours, drawn over the
// whole viewport with one font's glyphs.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "render/font.h"

namespace bm {

// The grid's colours are the ones every back end is handed with the frame.
using Colour = platform::Colour;
using Palette = platform::Palette;
Palette default_palette();

struct TileWindow {
    int32_t id = 0;
    std::array<platform::TextureId, 256> glyph_textures{};
    int32_t font_id = 0;
    float glyph_width = 0, glyph_height = 0, texture_width = 0, texture_height = 0;
    int32_t columns = 0, rows = 0;
    // Column-major: cell (c, r) is element c × rows + r.
    std::vector<uint8_t> glyphs;
    std::vector<float> fg_red, fg_green, fg_blue;
    std::vector<float> bg_red, bg_green, bg_blue;

    // Copied from the font with the glyph textures, for batched drawing.
    platform::TextureId atlas = 0;
    std::array<GlyphSpan, 256> atlas_spans{};
    std::array<bool, 256> glyph_inked{};
    // The cells and palette of the last load: loading the same again changes
    // nothing, so it is noticed without touching the arrays.
    std::vector<platform::Cell> last_cells;
    Palette last_palette{};

    // For batched drawing: one texel per cell holding its background colour
    // (row 0 the top row), stretched over the grid in one quad. 0 when none.
    platform::TextureId background_texture = 0;
    int32_t background_texture_width = 0, background_texture_height = 0;
};

// A grid of columns × rows cells (negative sizes count as 0).
TileWindow make_tile_window(int32_t id, int32_t font_id, int32_t columns, int32_t rows);

// Copies a font's textures and sizes into the window; with no font, every
// glyph texture becomes 0.
void bind_tile_window(TileWindow& window, const Font* font);

// The window's background texture, made with every other texture of a new
// window and released with them.
void build_tile_window_background(TileWindow& window, platform::Graphics& graphics);
void release_tile_window_background(TileWindow& window, platform::Graphics& graphics);

// Loads a grid's cells into the window, in column order, as many as both
// hold. A colour that is no palette entry keeps the cell's previous colour.
// Answers whether any glyph or colour changed.
bool load_tile_window_cells(TileWindow& window, const Palette& palette, const platform::CellGrid& grid);

// Draws the window glyph by glyph: a background quad per cell, then a quad per
// glyph with its own texture.
void draw_tile_window(const TileWindow& window, platform::Graphics& graphics, int viewport_width, int viewport_height);

// Scratch space for batched drawing, kept from frame to frame.
struct TileBatch {
    std::vector<uint8_t> background_texels;
    std::vector<platform::ArrayVertex> background;
    std::vector<platform::ArrayVertex> glyphs;
};

// Draws exactly the pixels of draw_tile_window with two calls: the
// backgrounds (the background texture in one quad) and the glyphs from the
// font's atlas (glyphs without ink left out). Falls back to draw_tile_window
// without the atlas or the background texture. Exact for palette colours in
// whole steps of 1/255, the only ones the settings can give.
void draw_tile_window_batched(const TileWindow& window, platform::Graphics& graphics, int viewport_width,
                              int viewport_height, TileBatch& batch);

}  // namespace bm
