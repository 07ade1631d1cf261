#include "render/picture.h"

#include <optional>

#include "render/bitmap.h"

namespace bm {

using platform::Capability;

void build_picture_texture(Picture& picture, platform::Graphics& graphics) {
    picture.texture = 0;
    std::optional<Bitmap> bitmap;
    if (picture.transparent) {
        bitmap = read_bmp_rgba(picture.file_name);
        if (bitmap && picture.soften)
            soften_edges(bitmap->pixels.data(), bitmap->width, bitmap->height, false);
    } else {
        bitmap = read_bmp_rgb(picture.file_name);
    }
    if (!bitmap) return;
    picture.width = bitmap->width;
    picture.height = bitmap->height;
    picture.texture = graphics.create_texture(
        bitmap->pixels.data(), bitmap->width, bitmap->height,
        picture.transparent ? platform::PixelLayout::Rgba : platform::PixelLayout::Rgb);
}

void release_picture_texture(Picture& picture, platform::Graphics& graphics) {
    if (picture.texture != 0) graphics.delete_texture(picture.texture);
    picture.texture = 0;
}

void draw_picture_command(const DrawCommand& command, const Picture& picture,
                          platform::Graphics& graphics) {
    graphics.disable(Capability::CullFace);
    graphics.enable(Capability::Texture2D);
    if (picture.transparent || command.alpha != 1.0f) {
        graphics.enable(Capability::Blend);
        graphics.enable(Capability::AlphaTest);
    } else {
        graphics.disable(Capability::Blend);
        graphics.disable(Capability::AlphaTest);
    }
    graphics.set_colour(command.red, command.green, command.blue, command.alpha);
    graphics.bind_texture(picture.texture);
    const float x0 = float(command.x), y0 = float(command.y);
    const float x1 = x0 + float(picture.width), y1 = y0 + float(picture.height);
    // Rows are stored bottom row first, so t = 1 is the picture's top.
    graphics.draw_quad({{x0, y0, 0, 1}, {x1, y0, 1, 1}, {x1, y1, 1, 0}, {x0, y1, 0, 0}});
    graphics.disable(Capability::AlphaTest);
}

}  // namespace bm
