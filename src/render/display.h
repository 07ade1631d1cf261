#pragma once
// The display resources the shell owns: the palette, the tile windows that
// hold a drawable copy of the character grid, the fonts, the pictures and the
// pictures requested for the current frame. Drawing goes through the device
// it is given: without one it draws nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "render/font.h"
#include "render/picture.h"
#include "render/tile_window.h"

namespace bm {

// How tile windows are drawn: in two batched calls (the game's way) or one
// quad and one texture bind per glyph. Both give the same pixels.
enum class GlyphDrawing : uint8_t { Batched, PerGlyph };

class Display {
public:
    // Draws nothing until given a device.
    Display();
    explicit Display(platform::Graphics& graphics);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Palette palette = default_palette();

    // Tile windows; an id that is not found makes an operation do nothing.
    int32_t create_tile_window(int32_t font_id, int32_t columns, int32_t rows);
    void set_tile_window_font(int32_t window_id, int32_t font_id);
    void load_tile_window_cells(int32_t window_id, const platform::CellGrid& grid);

    // The device to draw on from now; null for none.
    void set_graphics(platform::Graphics* graphics);

    // Fonts and pictures are registered before any window exists; their
    // textures are made by rebuild_textures. A picture is read at once.
    int32_t add_font(const std::string& path, int32_t columns, int32_t rows);
    int32_t add_picture(const std::string& path, bool transparent, bool soften);

    // Picture requests for the current frame.
    void set_draw_colour(float red, float green, float blue, float alpha);
    void set_draw_origin(double x, double y, double z);
    void draw_picture(int32_t picture);

    // Window lifetime: textures for a new GL context, and their release before
    // the context goes.
    void rebuild_textures();
    void release_textures();
    // Marks every draw command drawn at the start of a frame.
    void begin_draw_frame();
    // Clears, draws the tile windows and the pending pictures on a viewport of
    // the given size. A frame that would look exactly like the last one drawn
    // is skipped: answers false when nothing was drawn (nothing to swap).
    bool render_frame(int viewport_width, int viewport_height);
    // The window's contents were lost (exposed, resized, re-created): the next
    // render_frame draws even if nothing changed.
    void invalidate();

    void set_glyph_drawing(GlyphDrawing drawing);

    // What the display holds, for the shell's tests and tools.
    const TileWindow* tile_window(int32_t window_id) const;
    const Font* font(int32_t font_id) const;
    const Picture* picture(int32_t index) const;
    const std::vector<DrawCommand>& draw_commands() const { return draw_commands_; }
    int32_t draw_recycle() const { return draw_recycle_; }

private:
    platform::Graphics& graphics();
    TileWindow* find_tile_window(int32_t window_id);
    Font* find_font(int32_t font_id);
    void draw_pending_pictures();

    platform::NullGraphics no_graphics_;
    platform::Graphics* graphics_ = &no_graphics_;

    std::vector<TileWindow> tile_windows_;
    std::vector<Font> fonts_;
    std::vector<Picture> pictures_;
    std::vector<DrawCommand> draw_commands_;
    int32_t draw_recycle_ = -1;
    int32_t next_tile_window_id_ = 1;
    int32_t next_font_id_ = 1;
    double draw_origin_[3] = {0, 0, 0};
    float draw_colour_[4] = {1, 1, 1, 1};

    GlyphDrawing glyph_drawing_ = GlyphDrawing::Batched;
    TileBatch batch_;

    // What the last drawn frame showed, to skip frames that would repeat it.
    bool cells_changed_ = true;
    bool invalidated_ = true;
    int last_viewport_width_ = -1, last_viewport_height_ = -1;
    std::vector<DrawCommand> pending_;
    std::vector<DrawCommand> last_pending_;
};

}  // namespace bm
