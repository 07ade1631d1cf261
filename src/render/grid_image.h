#pragma once
// The character grid composed on the CPU into one RGBA image at the font's
// own cell size (640 x 300 for our 8 x 12 font), with the title picture and
// the pointer laid over it. Each call re-composes only the cells that
// changed, so a quiet frame costs a comparison and a frame where one cell
// changed costs that cell. The image is what the per-glyph drawing would
// show on a viewport of exactly this size, pixel for pixel: the window then
// shows it as one textured quad at any size (image_presenter.h).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/cells.h"
#include "render/bitmap.h"
#include "render/grid_scaling.h"
#include "render/picture.h"
#include "render/tile_window.h"

namespace bm {

// The sixteen grid colours as bytes (red, green, blue).
using PaletteBytes = std::array<std::array<uint8_t, 3>, 16>;
PaletteBytes palette_bytes(const Palette& palette);

// A picture ready to be laid over the grid: RGBA, top row first.
struct PictureImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Transparent pictures are mixed with what lies under them by their
    // alpha (magenta gone, a softened outline half see-through).
    bool transparent = false;
};

// From a bitmap as read for a picture: RGBA when transparent, RGB otherwise,
// bottom row first.
PictureImage picture_image(const Bitmap& bitmap, bool transparent);
// Reads a registered picture's file the way its texture is made (softened
// when asked); nothing when the file does not read.
std::optional<PictureImage> load_picture_image(const Picture& picture);

// A picture requested for the frame: its top-left corner in image pixels and
// the colour it is drawn in (white and opaque for the game's own).
struct PicturePlacement {
    const PictureImage* image = nullptr;
    int x = 0, y = 0;
    float red = 1, green = 1, blue = 1, alpha = 1;
    bool operator==(const PicturePlacement&) const = default;
};

class GridImage {
public:
    // A grid of columns x rows cells (each clamped to 1 to 256), with no font
    // yet: backgrounds only, in cells of 8 x 12.
    explicit GridImage(int columns = 80, int rows = 25);

    // The font: a bitmap read by read_bmp_rgba, a table of font_columns x
    // font_rows glyphs in code order. With no font, or one whose image would
    // be absurdly large, only the backgrounds are drawn. Answers whether the
    // font is used. Everything is composed again at the next call.
    bool set_font(const Bitmap* font, int font_columns, int font_rows);
    bool has_font() const { return has_font_; }

    // Brings the image up to date with the grid's cells (loaded in column
    // order, as many as both hold; a colour that is no palette entry keeps
    // the cell's previous colour), the palette and the pictures, which are
    // drawn in order over the grid. Answers the rectangle of the image that
    // changed since the last call (empty when nothing did).
    PixelRect compose(const platform::CellGrid& grid, const PaletteBytes& palette,
                      std::span<const PicturePlacement> pictures = {});
    // The next compose draws everything (a picture's pixels were replaced).
    void invalidate() { full_ = true; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cell_width() const { return cell_width_; }
    int cell_height() const { return cell_height_; }
    int width() const { return columns_ * cell_width_; }
    int height() const { return rows_ * cell_height_; }
    // RGBA, top row first, width() x 4 bytes a row; alpha is always 255.
    const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(image_.data()); }

private:
    void compose_cell(int column, int row);
    void lay_picture(const PicturePlacement& placement, const PixelRect& area);
    void mark_cells_under(int x, int y, int width, int height);

    int columns_, rows_;
    int cell_width_ = 8, cell_height_ = 12;
    bool has_font_ = false;
    // Per glyph, cell_width_ x cell_height_ texels, top row first, packed
    // RGBA; the ink mask (all ones where alpha is not 0); and whether every
    // inked texel is white, so the foreground colour shows unchanged.
    std::vector<uint32_t> glyph_texels_;
    std::vector<uint32_t> glyph_masks_;
    std::array<bool, 256> glyph_white_{};

    std::vector<uint32_t> image_;
    bool full_ = true;

    // What each cell shows: glyph and packed colours.
    std::vector<uint8_t> glyphs_;
    std::vector<uint32_t> fg_, bg_;
    std::vector<uint8_t> dirty_;
    // The last call's input, to notice a quiet frame at once.
    std::vector<platform::Cell> last_cells_;
    PaletteBytes last_palette_{};
    std::vector<PicturePlacement> last_pictures_;
};

}  // namespace bm
