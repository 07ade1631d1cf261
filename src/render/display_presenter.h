#pragma once
// The window's way of presenting a frame: the display's tile window loaded
// with the frame's grid and drawn with OpenGL, glyph by glyph or batched, the
// frame's pictures over it. The window back end calls it; it knows nothing of
// the back end.

#include <cstdint>

#include "platform/frame.h"
#include "render/display.h"

namespace bm {

class DisplayPresenter final : public platform::FramePresenter {
public:
    explicit DisplayPresenter(Display& display) : display_(display) {}

    // The tile window the frame's grid goes into.
    int32_t tile_window = 0;

    void window_opened(platform::Graphics& graphics) override;
    void window_closing(platform::Graphics& graphics) override;
    bool draw(const platform::Frame& frame, platform::Graphics& graphics) override;

    // The image id a frame gives the display's picture `index`, and back.
    static uint32_t image_id(int32_t index) { return static_cast<uint32_t>(index) + 1; }
    static int32_t picture_index(uint32_t id) { return static_cast<int32_t>(id) - 1; }

private:
    Display& display_;
    // The surface size the device was last set up for; 0 when not yet.
    int surface_width_ = 0, surface_height_ = 0;
};

}  // namespace bm
