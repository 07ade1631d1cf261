#pragma once
// Pictures (the title and the pointer) and the per-frame requests to draw
// them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"
#include "platform/graphics.h"

namespace bm {

struct Picture {
    std::string file_name;
    bool transparent = false;  // pure magenta is see-through
    bool soften = false;       // the outline of a transparent picture is half see-through
    int32_t width = 0, height = 0;
    // As read: bottom row first, RGBA when transparent, else RGB; empty when
    // the bitmap did not read.
    std::vector<uint8_t> pixels;
    // The same as RGBA rows from the top, as back ends are handed it.
    std::vector<uint8_t> rgba;
    platform::TextureId texture = 0;
};

// Reads the picture's bitmap (softened when asked); one that does not read
// leaves the picture without pixels, so nothing is drawn.
void load_picture(Picture& picture);
// The picture's pixels for a frame, named `id` (none when it did not read).
platform::ImageView picture_image(const Picture& picture, uint32_t id);

// A request to draw a picture in the current frame, top-left corner at (x, y).
struct DrawCommand {
    int32_t picture = 0;
    double x = 0, y = 0;
    bool drawn = false;
    float red = 1, green = 1, blue = 1, alpha = 1;

    bool operator==(const DrawCommand&) const = default;
};

// Makes the picture's texture at the bitmap's own size; without pixels the
// texture stays 0, so nothing is drawn.
void build_picture_texture(Picture& picture, platform::Graphics& graphics);
void release_picture_texture(Picture& picture, platform::Graphics& graphics);

// Draws one request of a picture that has a texture.
void draw_picture_command(const DrawCommand& command, const Picture& picture, platform::Graphics& graphics);

}  // namespace bm
