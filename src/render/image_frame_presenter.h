#pragma once
// The window's way of presenting a frame at any window size: the grid, the
// title picture and the pointer composed into one native-size image
// (grid_image.h) and shown as one quad scaled into the drawable
// (image_presenter.h), centred, with borders in the background colour.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/frame.h"
#include "render/bitmap.h"
#include "render/grid_image.h"
#include "render/grid_scaling.h"
#include "render/image_presenter.h"
#include "render/surface_presenter.h"

namespace bm {

class ImageFramePresenter final : public platform::FramePresenter {
public:
    ImageFramePresenter(int columns = 80, int rows = 25) : image_(columns, rows) {}

    // The font the grid is drawn with (a bitmap read by read_bmp_rgba, a
    // table of 16 x 16 glyphs); without one only the backgrounds show.
    void set_font(std::optional<Bitmap> font);
    GridScaling scaling = GridScaling::WholeMultiples;

    void window_opened(platform::Graphics& graphics) override;
    void window_closing(platform::Graphics& graphics) override;
    // Draws into the frame's surface (its viewport when no surface is given);
    // the frame's pictures are placed in image pixels.
    bool draw(const platform::Frame& frame, platform::Graphics& graphics) override;
    // The same pixels into a window's own surface, the frame's surface size
    // being the surface's.
    bool draws_pixels() const override { return true; }
    bool draw_pixels(const platform::Frame& frame, platform::PixelSurface& surface,
                     std::vector<platform::SurfaceRect>& changed) override;

    // The next frame is drawn even if nothing in it changed (the window's
    // pixels were damaged).
    void invalidate() {
        fresh_ = true;
        surface_presenter_.invalidate();
    }

    // The image's size in pixels: the viewport the game lays frames out on.
    int image_width() const { return image_.width(); }
    int image_height() const { return image_.height(); }

private:
    struct KeptPicture {
        uint32_t version = 0;
        PictureImage image;
    };
    const PictureImage* kept_picture(const platform::ImageView& view);
    // Brings the image up to the frame: the part that changed.
    PixelRect compose(const platform::Frame& frame, PaletteBytes& palette);

    std::optional<Bitmap> font_;
    GridImage image_;
    std::unique_ptr<ImagePresenter> presenter_;
    SurfacePresenter surface_presenter_;
    std::map<uint32_t, KeptPicture> pictures_;
    std::vector<PicturePlacement> placements_;
    // What the last drawn frame was shown on, to redraw when it changes.
    int surface_width_ = 0, surface_height_ = 0;
    bool fresh_ = true;
};

}  // namespace bm
