/*
 * Reads a picture's bitmap once and keeps two copies: the bytes as read, which build its texture,
 * and top-first RGBA rows, which picture_image hands to frames. load_picture must run before
 * picture_image or build_picture_texture, as both only read what it leaves. A bitmap that fails to
 * read leaves both copies empty, so frames get a view with no pixels and the texture stays 0.
 * build_picture_texture and release_picture_texture pair around a graphics context's life, and
 * draw_picture_command draws one request as a single textured quad.
 */
#include "render/picture.h"

#include <optional>
#include <utility>

#include "render/bitmap.h"

namespace bm {

using platform::Capability;

void load_picture(Picture& picture) {
    // Both copies are cleared first, so a reload that fails leaves no pixels from an earlier read.
    picture.pixels.clear();
    picture.rgba.clear();
    std::optional<Bitmap> bitmap;
    if (picture.transparent) {
        bitmap = read_bmp_rgba(picture.file_name);
        if (bitmap && picture.soften) soften_edges(bitmap->pixels.data(), bitmap->width, bitmap->height, false);
    } else {
        bitmap = read_bmp_rgb(picture.file_name);
    }
    if (!bitmap) return;
    picture.width = bitmap->width;
    picture.height = bitmap->height;
    picture.pixels = std::move(bitmap->pixels);

    // Transparent pictures were read as RGBA (4 bytes a pixel), the others as RGB (3).
    const size_t step = picture.transparent ? 4 : 3;
    const size_t width = size_t(picture.width), height = size_t(picture.height);
    picture.rgba.resize(width * height * 4);
    for (size_t row = 0; row < height; ++row) {
        // The row index is flipped: in a 2-row picture, RGBA row 0 takes stored row 1, which is
        // the top, since bitmaps are stored bottom row first.
        const uint8_t* from = &picture.pixels[(height - 1 - row) * width * step];
        uint8_t* to = &picture.rgba[row * width * 4];
        for (size_t x = 0; x < width; ++x, from += step, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            // RGB pixels have no alpha and become fully opaque.
            to[3] = step == 4 ? from[3] : 255;
        }
    }
}

platform::ImageView picture_image(const Picture& picture, uint32_t id) {
    // Pictures are read once and never change. One that did not read is
    // still named, without pixels.
    if (picture.rgba.empty()) return {id, 1, 0, 0, nullptr};
    return {id, 1, picture.width, picture.height, picture.rgba.data()};
}

void build_picture_texture(Picture& picture, platform::Graphics& graphics) {
    picture.texture = 0;
    if (picture.pixels.empty()) return;
    picture.texture =
        graphics.create_texture(picture.pixels.data(), picture.width, picture.height,
                                picture.transparent ? platform::PixelLayout::Rgba : platform::PixelLayout::Rgb);
}

void release_picture_texture(Picture& picture, platform::Graphics& graphics) {
    if (picture.texture != 0) graphics.delete_texture(picture.texture);
    picture.texture = 0;
}

void draw_picture_command(const DrawCommand& command, const Picture& picture, platform::Graphics& graphics) {
    graphics.disable(Capability::CullFace);
    graphics.enable(Capability::Texture2D);
    // A see-through picture or a faded request blends with the alpha test on; an opaque one at
    // full alpha draws with both off.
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
