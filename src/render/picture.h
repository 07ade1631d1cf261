#pragma once
// Pictures (the title and the pointer) and the per-frame requests to draw
// them.

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace bm {

struct Picture {
    std::string file_name;
    bool transparent = false;  // pure magenta is see-through
    bool soften = false;       // the outline of a transparent picture is half see-through
    int32_t width = 0, height = 0;
    platform::TextureId texture = 0;
};

// A request to draw a picture in the current frame, top-left corner at (x, y).
struct DrawCommand {
    int32_t picture = 0;
    double x = 0, y = 0;
    bool drawn = false;
    float red = 1, green = 1, blue = 1, alpha = 1;

    bool operator==(const DrawCommand&) const = default;
};

// Reads the picture's bitmap and makes its texture at the bitmap's own size;
// a bitmap that does not read leaves the texture 0, so nothing is drawn.
void build_picture_texture(Picture& picture, platform::Graphics& graphics);
void release_picture_texture(Picture& picture, platform::Graphics& graphics);

// Draws one request of a picture that has a texture.
void draw_picture_command(const DrawCommand& command, const Picture& picture,
                          platform::Graphics& graphics);

}  // namespace bm
