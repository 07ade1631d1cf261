#pragma once
// The few things the interface and its screens ask of the display beyond the
// character grid. The shell answers them with its window and pictures; tests
// record them.

#include <cstdint>

namespace bm {

class DisplayControls {
public:
    virtual ~DisplayControls() = default;
    // Switches between window and full screen once the frame is over.
    virtual void toggle_fullscreen() = 0;
    // Draws the pointer picture at a pixel of the surface, this frame only.
    virtual void draw_pointer(int32_t x, int32_t y) = 0;
    virtual void show_system_cursor(bool visible) = 0;
    // Draws a picture with its top left corner at a pixel, this frame only.
    virtual void draw_picture(int32_t picture, int32_t x, int32_t y) = 0;
};

}  // namespace bm
