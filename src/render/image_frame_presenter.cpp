/*
 * Turns each platform frame into a composed GridImage and hands the changed part to a presenter.
 * draw goes through an ImagePresenter on the graphics device, made on the first draw or when a
 * window opens; draw_pixels goes through surface_presenter_ onto a pixel surface. Both paths first
 * run compose, which copies the frame's pictures into a cache keyed by view id, turns the palette
 * into bytes and re-composes only the changed cells.
 */
#include "render/image_frame_presenter.h"

#include <algorithm>

#include "platform/graphics.h"

namespace bm {

void ImageFramePresenter::set_font(std::optional<Bitmap> font) {
    font_ = std::move(font);
    // The font bitmap is read as a 16 x 16 table, one cell for each of the 256 codes.
    image_.set_font(font_ ? &*font_ : nullptr, 16, 16);
}

void ImageFramePresenter::window_opened(platform::Graphics& graphics) {
    presenter_ = std::make_unique<ImagePresenter>(graphics);
    // A zero size makes the next draw count as resized, so it configures the surface again.
    surface_width_ = surface_height_ = 0;
    fresh_ = true;
    image_.invalidate();
}

void ImageFramePresenter::window_closing(platform::Graphics&) {
    if (presenter_) presenter_->release();
    presenter_.reset();
}

const PictureImage* ImageFramePresenter::kept_picture(const platform::ImageView& view) {
    if (view.empty()) return nullptr;
    // A picture larger than any screen is no picture of ours.
    if (view.width > 4096 || view.height > 4096) return nullptr;
    KeptPicture& kept = pictures_[view.id];
    // A new version or size replaces the cached copy; the whole grid is then re-composed, because
    // cells under the old pixels still carry them.
    if (kept.image.rgba.empty() || kept.version != view.version || kept.image.width != view.width ||
        kept.image.height != view.height) {
        kept.version = view.version;
        kept.image.width = view.width;
        kept.image.height = view.height;
        kept.image.rgba.assign(view.rgba, view.rgba + size_t(view.width) * view.height * 4);
        // Opaque texels are copied either way; see-through ones are mixed.
        kept.image.transparent = true;
        image_.invalidate();
    }
    return &kept.image;
}

PixelRect ImageFramePresenter::compose(const platform::Frame& frame, PaletteBytes& bytes) {
    placements_.clear();
    for (int i = 0; i < frame.picture_count; ++i) {
        const platform::FramePicture& picture = frame.pictures[i];
        if (const PictureImage* image = kept_picture(picture.image))
            placements_.push_back({image, picture.x, picture.y});
    }
    // A frame with no palette is drawn with a default-constructed one.
    static const platform::Palette black{};
    bytes = palette_bytes(frame.palette ? *frame.palette : black);
    return image_.compose(frame.grid, bytes, placements_);
}

bool ImageFramePresenter::draw(const platform::Frame& frame, platform::Graphics& graphics) {
    if (!presenter_) window_opened(graphics);
    // A surface size of 0 falls back to the viewport size: a surface of 0 x 600 in a 800 x 600
    // viewport uses 800 x 600.
    const int width = frame.surface_width > 0 ? frame.surface_width : frame.viewport_width;
    const int height = frame.surface_height > 0 ? frame.surface_height : frame.viewport_height;
    if (width <= 0 || height <= 0) return false;

    PaletteBytes bytes;
    const PixelRect changed = compose(frame, bytes);
    const bool resized = width != surface_width_ || height != surface_height_;
    // Drawing is skipped only when no cell changed, the size is the same and the window is not
    // new.
    if (changed.empty() && !resized && !fresh_) return false;
    if (resized) {
        graphics.configure_surface(width, height);
        surface_width_ = width;
        surface_height_ = height;
    }
    fresh_ = false;
    presenter_->draw(image_, changed, scaling, width, height, bytes[0]);
    return true;
}

bool ImageFramePresenter::draw_pixels(const platform::Frame& frame, platform::PixelSurface& surface,
                                      std::vector<platform::SurfaceRect>& changed) {
    PaletteBytes bytes;
    const PixelRect part = compose(frame, bytes);
    surface_presenter_.draw(image_, part, scaling, surface, bytes[0], changed);
    return !changed.empty();
}

}  // namespace bm
