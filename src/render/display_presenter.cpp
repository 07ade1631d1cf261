/*
 * Adapts the window back end's calls to a Display. Opening and closing a window build and release
 * textures. Each draw hands over the frame's palette, grid and pictures, then lets the display
 * decide whether anything needs drawing.
 */
#include "render/display_presenter.h"

#include "platform/graphics.h"

namespace bm {

void DisplayPresenter::window_opened(platform::Graphics& graphics) {
    display_.set_graphics(&graphics);
    display_.rebuild_textures();
    // Zero forces the next draw to configure the surface of the new context.
    surface_width_ = surface_height_ = 0;
}

void DisplayPresenter::window_closing(platform::Graphics&) {
    display_.release_textures();
    display_.set_graphics(nullptr);
}

bool DisplayPresenter::draw(const platform::Frame& frame, platform::Graphics& graphics) {
    display_.set_graphics(&graphics);
    if (frame.viewport_width != surface_width_ || frame.viewport_height != surface_height_) {
        graphics.configure_surface(frame.viewport_width, frame.viewport_height);
        surface_width_ = frame.viewport_width;
        surface_height_ = frame.viewport_height;
    }
    // The palette is replaced only when the frame carries one; otherwise the last one stays.
    if (frame.palette) display_.palette = *frame.palette;
    display_.load_tile_window_cells(tile_window, frame.grid);
    display_.begin_draw_frame();
    display_.set_draw_colour(1, 1, 1, 1);
    for (int i = 0; i < frame.picture_count; ++i) {
        const platform::FramePicture& picture = frame.pictures[i];
        display_.set_draw_origin(picture.x, picture.y, 0);
        // The image id is turned back into an index as id - 1. Id 0 gives -1, for which picture()
        // finds nothing, so that request is skipped.
        display_.draw_picture(picture_index(picture.image.id));
    }
    return display_.render_frame(frame.viewport_width, frame.viewport_height);
}

}  // namespace bm
