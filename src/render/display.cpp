/*
 * Owns fonts, pictures, tile windows and a reusable list of picture draw commands, and draws them
 * through whichever device it currently points at, falling back to its own null device. Each frame
 * goes begin_draw_frame, then any number of draw_picture calls, then render_frame. render_frame
 * compares the undrawn commands, the viewport size and the change flags with the last frame it
 * drew, and skips a frame that would repeat it. rebuild_textures and release_textures bracket a
 * graphics context's life.
 */
#include "render/display.h"

namespace bm {

Display::Display() = default;
Display::Display(platform::Graphics& graphics) : graphics_(&graphics) {}
Display::~Display() = default;

platform::Graphics& Display::graphics() { return *graphics_; }

// Null maps to the owned no_graphics_, so graphics() can always dereference graphics_ without a
// check.
void Display::set_graphics(platform::Graphics* graphics) { graphics_ = graphics ? graphics : &no_graphics_; }

TileWindow* Display::find_tile_window(int32_t window_id) {
    for (TileWindow& window : tile_windows_)
        if (window.id == window_id) return &window;
    return nullptr;
}

Font* Display::find_font(int32_t font_id) {
    for (Font& font : fonts_)
        if (font.id == font_id) return &font;
    return nullptr;
}

const TileWindow* Display::tile_window(int32_t window_id) const {
    // The const lookups reuse the non-const searches; the pointer is handed back as const, so
    // nothing is changed through it.
    return const_cast<Display*>(this)->find_tile_window(window_id);
}
const Font* Display::font(int32_t font_id) const { return const_cast<Display*>(this)->find_font(font_id); }
const Picture* Display::picture(int32_t index) const {
    // Indices are positions in pictures_, as add_picture returns them; a negative or past-the-end
    // index gives null.
    return index >= 0 && size_t(index) < pictures_.size() ? &pictures_[index] : nullptr;
}

int32_t Display::create_tile_window(int32_t font_id, int32_t columns, int32_t rows) {
    // Ids start at 1 and only grow, so an id is never reused. Setting cells_changed_ makes the
    // next render_frame draw.
    const int32_t id = next_tile_window_id_++;
    tile_windows_.push_back(make_tile_window(id, font_id, columns, rows));
    cells_changed_ = true;
    return id;
}

void Display::set_tile_window_font(int32_t window_id, int32_t font_id) {
    if (TileWindow* window = find_tile_window(window_id)) window->font_id = font_id;
}

void Display::load_tile_window_cells(int32_t window_id, const platform::CellGrid& grid) {
    // Only a load that reports a change marks the cells changed, so loading an identical grid
    // still lets the frame be skipped.
    if (TileWindow* window = find_tile_window(window_id))
        if (bm::load_tile_window_cells(*window, palette, grid)) cells_changed_ = true;
}

int32_t Display::add_font(const std::string& path, int32_t columns, int32_t rows) {
    Font font;
    font.id = next_font_id_++;
    font.file_name = path;
    font.columns = columns;
    font.rows = rows;
    fonts_.push_back(std::move(font));
    return fonts_.back().id;
}

int32_t Display::add_picture(const std::string& path, bool transparent, bool soften) {
    // Pictures are never removed, so there is no empty slot to take.
    Picture picture;
    picture.file_name = path;
    picture.transparent = transparent;
    picture.soften = soften;
    load_picture(picture);
    pictures_.push_back(std::move(picture));
    return int32_t(pictures_.size() - 1);
}

void Display::set_draw_colour(float red, float green, float blue, float alpha) {
    draw_colour_[0] = red;
    draw_colour_[1] = green;
    draw_colour_[2] = blue;
    draw_colour_[3] = alpha;
}

void Display::set_draw_origin(double x, double y, double z) {
    draw_origin_[0] = x;
    draw_origin_[1] = y;
    draw_origin_[2] = z;
}

void Display::draw_picture(int32_t picture) {
    DrawCommand* command;
    // draw_recycle_ of -1 means there is no slot to reuse, so the command is appended. Otherwise
    // the slot at draw_recycle_ is overwritten and the cursor advances, dropping back to -1 past
    // the end. Example: with 3 commands after begin_draw_frame, four calls fill slots 0, 1 and 2,
    // then append a fourth.
    if (draw_recycle_ == -1) {
        command = &draw_commands_.emplace_back();
    } else {
        command = &draw_commands_[draw_recycle_];
        if (size_t(++draw_recycle_) >= draw_commands_.size()) draw_recycle_ = -1;
    }
    *command = {picture,         draw_origin_[0], draw_origin_[1], false,
                draw_colour_[0], draw_colour_[1], draw_colour_[2], draw_colour_[3]};
}

void Display::begin_draw_frame() {
    // Every command from the last frame becomes stale, and reuse starts at slot 0. Slots not
    // refilled this frame stay marked drawn and are skipped.
    for (DrawCommand& command : draw_commands_) command.drawn = true;
    draw_recycle_ = draw_commands_.empty() ? -1 : 0;
}

void Display::rebuild_textures() {
    platform::Graphics& device = graphics();
    // Fonts are built before the windows are bound to them by font id.
    for (auto font = fonts_.rbegin(); font != fonts_.rend(); ++font) build_font_textures(*font, device);
    for (auto picture = pictures_.rbegin(); picture != pictures_.rend(); ++picture)
        build_picture_texture(*picture, device);
    for (auto window = tile_windows_.rbegin(); window != tile_windows_.rend(); ++window) {
        bm::bind_tile_window(*window, find_font(window->font_id));
        build_tile_window_background(*window, device);
    }
    // New textures make the screen out of date, so the next render_frame draws instead of
    // skipping.
    invalidate();
}

void Display::release_textures() {
    platform::Graphics& device = graphics();
    for (auto font = fonts_.rbegin(); font != fonts_.rend(); ++font) release_font_textures(*font, device);
    for (auto picture = pictures_.rbegin(); picture != pictures_.rend(); ++picture)
        release_picture_texture(*picture, device);
    // The windows' copies of the names would dangle until the next binding.
    for (TileWindow& window : tile_windows_) {
        bm::bind_tile_window(window, nullptr);
        release_tile_window_background(window, device);
    }
    // The next render_frame draws instead of comparing against a frame shown with the released
    // textures.
    invalidate();
}

void Display::invalidate() { invalidated_ = true; }

void Display::set_glyph_drawing(GlyphDrawing drawing) {
    // Only a real change of mode forces a redraw.
    if (drawing != glyph_drawing_) invalidate();
    glyph_drawing_ = drawing;
}

bool Display::render_frame(int viewport_width, int viewport_height) {
    // pending_ gathers the undrawn commands in order. A frame is skipped only with no
    // invalidation, no cell change, the same viewport and a pending list equal element by element
    // to the last drawn. The first call always draws, since invalidated_ starts true and the last
    // viewport starts at -1.
    pending_.clear();
    for (const DrawCommand& command : draw_commands_)
        if (!command.drawn) pending_.push_back(command);
    const bool same = !invalidated_ && !cells_changed_ && viewport_width == last_viewport_width_ &&
                      viewport_height == last_viewport_height_ && pending_ == last_pending_;
    if (same) {
        // The screen already shows this frame; only the bookkeeping of the
        // draw list goes on as if it had been drawn.
        for (DrawCommand& command : draw_commands_) command.drawn = true;
        // The same reset that begin_draw_frame does, so reuse of slots goes on as after a drawn
        // frame.
        draw_recycle_ = draw_commands_.empty() ? -1 : 0;
        return false;
    }

    platform::Graphics& device = graphics();
    device.clear();
    device.reset_model_view();
    // Tile windows are drawn in creation order before the pictures, so the pictures lie over them.
    for (const TileWindow& window : tile_windows_) {
        if (glyph_drawing_ == GlyphDrawing::Batched)
            draw_tile_window_batched(window, device, viewport_width, viewport_height, batch_);
        else draw_tile_window(window, device, viewport_width, viewport_height);
    }
    draw_pending_pictures();

    // The swap keeps both vectors' capacity; pending_ is cleared at the start of the next call.
    last_pending_.swap(pending_);
    last_viewport_width_ = viewport_width;
    last_viewport_height_ = viewport_height;
    cells_changed_ = false;
    invalidated_ = false;
    return true;
}

void Display::draw_pending_pictures() {
    platform::Graphics& device = graphics();
    for (DrawCommand& command : draw_commands_) {
        if (command.drawn) continue;
        const Picture* picture = this->picture(command.picture);
        // A command whose index finds no picture, or whose picture has no texture, is skipped but
        // still marked drawn.
        if (picture && picture->texture != 0) draw_picture_command(command, *picture, device);
        command.drawn = true;
    }
    draw_recycle_ = draw_commands_.empty() ? -1 : 0;
}

}  // namespace bm
