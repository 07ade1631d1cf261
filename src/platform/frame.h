#pragma once
// What a back end is handed at the end of every frame: the character grid,
// the palette to colour it with, and the pictures to show over it. Each back
// end presents it its own way (OpenGL, ncurses, a text dump).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/cells.h"

namespace platform {

class Graphics;

// A colour with channels from 0 to 1, as the settings give them (they may
// stray outside: whoever shows it clamps).
struct Colour {
    float red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

// The sixteen colours of the grid, entries 8 to 15 the bright half.
using Palette = std::array<Colour, 16>;

// A channel of 0 to 1 as a byte, rounded, out-of-range values clamped.
inline uint8_t colour_byte(float level) {
    const float scaled = level * 255.0f + 0.5f;
    if (!(scaled > 0.0f)) return 0;  // NaN as well
    return static_cast<uint8_t>(scaled > 255.0f ? 255.0f : scaled);
}

// A picture's pixels: RGBA, rows from the top, no padding. `id` names the
// picture for the whole run and `version` changes whenever its pixels do, so a
// back end can keep what it made of them (a texture, a scaled copy) between
// frames. Valid only during the call it is handed to.
struct ImageView {
    uint32_t id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    const uint8_t* rgba = nullptr;

    bool empty() const { return !rgba || width <= 0 || height <= 0; }
};

// A picture shown this frame, its top-left corner at (x, y) in viewport
// pixels, at its own size. The pointer is marked: a back end with a pointer
// of its own may leave it out.
struct FramePicture {
    ImageView image;
    int x = 0, y = 0;
    bool pointer = false;
};

struct Frame {
    // The grid as the frame left it.
    CellGrid grid;
    const Palette* palette = nullptr;
    // The viewport the game laid the frame out on, in pixels.
    int viewport_width = 0, viewport_height = 0;
    // The drawing device's own pixels when the frame is scaled into them (a
    // window of any size); 0: the viewport's.
    int surface_width = 0, surface_height = 0;
    // In drawing order, the last on top.
    const FramePicture* pictures = nullptr;
    int picture_count = 0;
    // Whether the frame showed anything anew. False: what is on screen still
    // stands (a back end that draws may skip the frame; one that records
    // the grid still takes it).
    bool show = false;
};

// A window's own pixels in memory (the software road to the screen): 32 bits
// a pixel, each colour channel a byte at the given shift.
struct PixelSurface {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // bytes from one row to the next
    int red_shift = 16, green_shift = 8, blue_shift = 0;
    // Its pixels are not what was drawn last (a new surface, a window
    // uncovered): everything is drawn.
    bool lost = false;
};

// A rectangle of a surface's pixels, x and y its top-left corner.
struct SurfaceRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SurfaceRect&) const = default;
};

// Draws frames on a window's drawing device. The window back end is given
// one by whoever puts the program together and calls it as its window comes
// and goes; it never knows how the grid is drawn.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    // A new drawing device (a new window and context): make what it needs.
    virtual void window_opened(Graphics& graphics) = 0;
    // The device is about to go: release what was made on it.
    virtual void window_closing(Graphics& graphics) = 0;
    // Draws the frame; answers false when the screen already shows exactly
    // this (nothing drawn, nothing to swap).
    virtual bool draw(const Frame& frame, Graphics& graphics) = 0;

    // Whether the frames can be drawn into a window's own pixels as well
    // (draw_pixels), so the window may do without OpenGL.
    virtual bool draws_pixels() const { return false; }
    // Draws the frame into the surface, answering the rectangles that changed
    // (to be shown); false when the screen already shows exactly this. A new
    // surface, or one of another size, is drawn whole.
    virtual bool draw_pixels(const Frame& /*frame*/, PixelSurface& /*surface*/, std::vector<SurfaceRect>& /*changed*/) {
        return false;
    }
};

}  // namespace platform
