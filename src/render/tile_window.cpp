/*
 * Holds a character grid as column-major arrays of glyph bytes and float colour channels and draws
 * it across a viewport through platform::Graphics. A window is made with make_tile_window, given a
 * font by bind_tile_window and, for batched drawing, a background texture by
 * build_tile_window_background. load_tile_window_cells copies each frame's cells and palette
 * colours in, and skips the work when they match the last load. draw_tile_window issues one quad
 * per cell and one per glyph. draw_tile_window_batched fills the caller's TileBatch scratch
 * vectors and draws two quad lists, falling back to the per-cell path when the atlas or background
 * texture id is 0.
 */
#include "render/tile_window.h"

#include <algorithm>
#include <cmath>

namespace bm {
namespace {

// Far beyond any grid the game makes; keeps a bad size from asking for
// unbounded memory.
constexpr int32_t MAX_GRID_SIDE = 1024;

using platform::Capability;

struct CellSize {
    float width, height;
};

CellSize cell_size(const TileWindow& window, int viewport_width, int viewport_height) {
    return {float(viewport_width) / float(window.columns), float(viewport_height) / float(window.rows)};
}

// The byte a colour component becomes in the frame buffer.
uint8_t colour_byte(float component) { return uint8_t(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

// Backgrounds as one quad showing one texel per cell. A pixel takes the
// texel under its centre, which is the cell whose own quad would cover it:
// a cell edge either passes through a pixel centre or lies at least
// 1/(2 x columns) of a pixel from it (1/(2 x rows) down), far more than the
// rasteriser's rounding, and an edge through a centre gives the pixel to the
// cell on its right, as the nudge does here.
void draw_background_texture(const TileWindow& window, platform::Graphics& graphics, CellSize cell, TileBatch& batch) {
    const int32_t tw = window.background_texture_width, th = window.background_texture_height;
    // Every byte starts at 255, so each texel's alpha is opaque and texels beyond the grid are
    // filled too; the vector keeps its capacity from frame to frame.
    batch.background_texels.assign(size_t(tw) * th * 4, 255);
    for (int32_t c = 0; c < window.columns; ++c) {
        for (int32_t r = 0; r < window.rows; ++r) {
            // The window arrays are column-major but the texture is row-major. With tw = 128 and
            // 25 rows, cell (3, 2) reads element 3 x 25 + 2 = 77 and writes from byte (2 x 128 +
            // 3) x 4 = 1036.
            const size_t i = size_t(c) * window.rows + r;
            uint8_t* texel = &batch.background_texels[(size_t(r) * tw + c) * 4];
            texel[0] = colour_byte(window.bg_red[i]);
            texel[1] = colour_byte(window.bg_green[i]);
            texel[2] = colour_byte(window.bg_blue[i]);
        }
    }
    graphics.update_texture(window.background_texture, batch.background_texels.data(), tw, th,
                            platform::PixelLayout::Rgba);
    const float x1 = float(window.columns) * cell.width, y1 = float(window.rows) * cell.height;
    // The quad maps onto only the first `columns` texels of each row, moved by TEXEL_NUDGE texels;
    // with 80 columns in 128 texels, s runs from TEXEL_NUDGE / 128 to (80 + TEXEL_NUDGE) / 128.
    const float s0 = TEXEL_NUDGE / float(tw), s1 = (float(window.columns) + TEXEL_NUDGE) / float(tw);
    const float t0 = TEXEL_NUDGE / float(th), t1 = (float(window.rows) + TEXEL_NUDGE) / float(th);
    batch.background.clear();
    // Corners run top-left, top-right, bottom-right, bottom-left, with t0 at the top so texture
    // row 0 lands on the grid's top row.
    batch.background.push_back({0, 0, s0, t0, 1, 1, 1});
    batch.background.push_back({x1, 0, s1, t0, 1, 1, 1});
    batch.background.push_back({x1, y1, s1, t1, 1, 1, 1});
    batch.background.push_back({0, y1, s0, t1, 1, 1, 1});
    graphics.enable(Capability::Texture2D);
    graphics.bind_texture(window.background_texture);
    graphics.draw_quads(batch.background.data(), 4, true);
}

}  // namespace

// Builds the 16 entries from byte triples divided by 255, so every component is a whole step of
// 1/255, the case the batched drawing is exact for; 128 becomes about 0.502.
Palette default_palette() {
    static constexpr uint8_t RGB[16][3] = {
        {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    };
    Palette palette;
    for (int i = 0; i < 16; ++i) palette[i] = {RGB[i][0] / 255.0f, RGB[i][1] / 255.0f, RGB[i][2] / 255.0f};
    return palette;
}

TileWindow make_tile_window(int32_t id, int32_t font_id, int32_t columns, int32_t rows) {
    TileWindow window;
    window.id = id;
    window.font_id = font_id;
    // Clamped to 0 through MAX_GRID_SIDE, so columns of -5 give an empty grid and no request
    // exceeds 1024 x 1024 cells.
    window.columns = std::clamp(columns, 0, MAX_GRID_SIDE);
    window.rows = std::clamp(rows, 0, MAX_GRID_SIDE);
    const size_t cells = size_t(window.columns) * size_t(window.rows);
    window.glyphs.assign(cells, 0);
    for (std::vector<float>* channel :
         {&window.fg_red, &window.fg_green, &window.fg_blue, &window.bg_red, &window.bg_green, &window.bg_blue})
        channel->assign(cells, 0.0f);
    return window;
}

void build_tile_window_background(TileWindow& window, platform::Graphics& graphics) {
    // Releasing first means a rebuild never leaves the earlier texture alive; an empty grid then
    // keeps the id at 0, which sends batched drawing to its fallback.
    release_tile_window_background(window, graphics);
    if (window.columns == 0 || window.rows == 0) return;
    window.background_texture_width = power_of_two_at_least(window.columns);
    window.background_texture_height = power_of_two_at_least(window.rows);
    // Zero-filled; every batched draw rewrites all texels, so these bytes only give the texture
    // its size.
    const std::vector<uint8_t> black(size_t(window.background_texture_width) * window.background_texture_height * 4);
    window.background_texture = graphics.create_texture(black.data(), window.background_texture_width,
                                                        window.background_texture_height, platform::PixelLayout::Rgba);
}

void release_tile_window_background(TileWindow& window, platform::Graphics& graphics) {
    // Only a live id is deleted and the id is reset, so a second release does nothing.
    if (window.background_texture != 0) graphics.delete_texture(window.background_texture);
    window.background_texture = 0;
}

void bind_tile_window(TileWindow& window, const Font* font) {
    // Without a font only glyph_textures and atlas are cleared; sizes, spans and ink flags keep
    // their old values, unused since every glyph is then skipped and batched drawing falls back.
    if (!font) {
        window.glyph_textures.fill(0);
        window.atlas = 0;
        return;
    }
    window.glyph_textures = font->glyph_textures;
    window.glyph_width = float(font->glyph_width);
    window.glyph_height = float(font->glyph_height);
    window.texture_width = float(font->texture_width);
    window.texture_height = float(font->texture_height);
    window.atlas = font->atlas;
    window.atlas_spans = font->atlas_spans;
    window.glyph_inked = font->glyph_inked;
}

bool load_tile_window_cells(TileWindow& window, const Palette& palette, const platform::CellGrid& grid) {
    bool changed = false;
    auto store = [&changed](float& slot, float value) {
        if (slot != value) {
            slot = value;
            changed = true;
        }
    };
    // As many cells as both hold: a 10 x 5 window given a 60-cell grid loads 50, and given a
    // 30-cell grid loads 30, leaving the rest untouched.
    const int64_t cell_count = std::min(int64_t(window.columns) * window.rows, int64_t(grid.count()));
    if (cell_count <= 0) return false;
    const platform::Cell* cells = grid.cells;
    // Loading is idempotent, so the same cells with the same palette again
    // (an idle screen, a hundred times a second) leave everything as it is.
    const size_t count = size_t(cell_count);
    auto same_colour = [](const Colour& a, const Colour& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    // The quick return needs the same count as last time, equal cells, and every palette entry
    // equal in red, green and blue.
    if (window.last_cells.size() == count && std::equal(cells, cells + count, window.last_cells.begin()) &&
        std::equal(palette.begin(), palette.end(), window.last_palette.begin(), same_colour))
        return false;
    window.last_cells.assign(cells, cells + count);
    window.last_palette = palette;
    // Grid element i fills window cell i, so the grid must already be in column order.
    for (int64_t i = 0; i < cell_count; ++i) {
        const platform::Cell& cell = cells[i];
        if (window.glyphs[i] != cell.glyph) {
            window.glyphs[i] = cell.glyph;
            changed = true;
        }
        const auto [fg, bg] = platform::cell_colours(cell);
        // A colour that is no palette entry keeps the cell's earlier colour; a palette entry is
        // used directly as the index into palette.
        if (platform::is_palette_entry(fg)) {
            store(window.fg_red[i], palette[fg].red);
            store(window.fg_green[i], palette[fg].green);
            store(window.fg_blue[i], palette[fg].blue);
        }
        if (platform::is_palette_entry(bg)) {
            store(window.bg_red[i], palette[bg].red);
            store(window.bg_green[i], palette[bg].green);
            store(window.bg_blue[i], palette[bg].blue);
        }
    }
    // Can be false even when the quick return was missed, for instance when only a palette entry
    // no cell uses changed.
    return changed;
}

void draw_tile_window(const TileWindow& window, platform::Graphics& graphics, int viewport_width, int viewport_height) {
    // State is reset before the emptiness check, so even an empty grid leaves texturing, culling
    // and depth testing off.
    graphics.disable(Capability::Texture2D);
    graphics.disable(Capability::CullFace);
    graphics.disable(Capability::DepthTest);
    if (window.columns == 0 || window.rows == 0) return;
    const CellSize cell = cell_size(window, viewport_width, viewport_height);

    for (int32_t c = 0; c < window.columns; ++c) {
        for (int32_t r = 0; r < window.rows; ++r) {
            const size_t i = size_t(c) * window.rows + r;
            // With cells of 8 by 19.2, cell (3, 2) spans x from 24 to 32 and y from 38.4 to 57.6.
            const float x0 = float(c) * cell.width, x1 = float(c + 1) * cell.width;
            const float y0 = float(r) * cell.height, y1 = float(r + 1) * cell.height;
            graphics.set_colour(window.bg_red[i], window.bg_green[i], window.bg_blue[i], 1.0f);
            graphics.draw_quad({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        }
    }

    graphics.enable(Capability::Texture2D);
    graphics.enable(Capability::AlphaTest);
    // The glyph sits bottom row first in the lower-left part of its texture.
    const float s0 = TEXEL_NUDGE / window.texture_width;
    // Only glyph_width by glyph_height texels from the lower-left corner are used; t1 goes on the
    // top vertices so the bottom-first rows appear upright.
    const float s1 = (window.glyph_width + TEXEL_NUDGE) / window.texture_width;
    const float t0 = TEXEL_NUDGE / window.texture_height;
    const float t1 = (window.glyph_height + TEXEL_NUDGE) / window.texture_height;
    for (int32_t c = 0; c < window.columns; ++c) {
        for (int32_t r = 0; r < window.rows; ++r) {
            const size_t i = size_t(c) * window.rows + r;
            // glyphs holds bytes and the array has 256 entries, so every glyph indexes within it;
            // a 0 id means nothing is drawn for that cell.
            const platform::TextureId texture = window.glyph_textures[window.glyphs[i]];
            if (texture == 0) continue;
            const float x0 = float(c) * cell.width, x1 = float(c + 1) * cell.width;
            const float y0 = float(r) * cell.height, y1 = float(r + 1) * cell.height;
            graphics.set_colour(window.fg_red[i], window.fg_green[i], window.fg_blue[i], 1.0f);
            graphics.bind_texture(texture);
            graphics.draw_quad({{x0, y0, s0, t1}, {x1, y0, s1, t1}, {x1, y1, s1, t0}, {x0, y1, s0, t0}});
        }
    }
    graphics.disable(Capability::AlphaTest);
}

void draw_tile_window_batched(const TileWindow& window, platform::Graphics& graphics, int viewport_width,
                              int viewport_height, TileBatch& batch) {
    // Falls back when the font gave no atlas or no background texture was built.
    if (window.atlas == 0 || window.background_texture == 0) {
        draw_tile_window(window, graphics, viewport_width, viewport_height);
        return;
    }
    graphics.disable(Capability::Texture2D);
    graphics.disable(Capability::CullFace);
    graphics.disable(Capability::DepthTest);
    if (window.columns == 0 || window.rows == 0) return;
    const CellSize cell = cell_size(window, viewport_width, viewport_height);

    draw_background_texture(window, graphics, cell, batch);

    // Glyphs: a glyph without ink is wholly dropped by the alpha test.
    batch.glyphs.clear();
    for (int32_t c = 0; c < window.columns; ++c) {
        const float x0 = float(c) * cell.width, x1 = float(c + 1) * cell.width;
        for (int32_t r = 0; r < window.rows; ++r) {
            const size_t i = size_t(c) * window.rows + r;
            const uint8_t glyph = window.glyphs[i];
            // Skipping glyphs without a texture matches draw_tile_window, and skipping uninked
            // ones changes no pixel.
            if (window.glyph_textures[glyph] == 0 || !window.glyph_inked[glyph]) continue;
            const GlyphSpan& span = window.atlas_spans[glyph];
            const float y0 = float(r) * cell.height, y1 = float(r + 1) * cell.height;
            // The colour rides on each vertex instead of set_colour, so one draw covers glyphs of
            // every colour.
            const float red = window.fg_red[i], green = window.fg_green[i], blue = window.fg_blue[i];
            batch.glyphs.push_back({x0, y0, span.s0, span.t1, red, green, blue});
            batch.glyphs.push_back({x1, y0, span.s1, span.t1, red, green, blue});
            batch.glyphs.push_back({x1, y1, span.s1, span.t0, red, green, blue});
            batch.glyphs.push_back({x0, y1, span.s0, span.t0, red, green, blue});
        }
    }
    graphics.enable(Capability::Texture2D);
    graphics.enable(Capability::AlphaTest);
    if (!batch.glyphs.empty()) {
        graphics.bind_texture(window.atlas);
        graphics.draw_quads(batch.glyphs.data(), int(batch.glyphs.size()), true);
    }
    graphics.disable(Capability::AlphaTest);
}

}  // namespace bm
