#pragma once
// Reading the game's 24-bit bitmaps: the font, the title and the pointer.
// Every file may be missing, truncated or hostile; anything that is not a
// plain uncompressed 24-bit bitmap of a sane size yields nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bm {

// Pixels bottom row first, without row padding: 3 bytes (red, green, blue)
// or 4 bytes (red, green, blue, alpha) per pixel.
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The most pixel data a bitmap may hold (width × height × 3 bytes), and its
// longest side: far beyond any art of ours, and within what a texture allows.
inline constexpr uint64_t MAX_BITMAP_BYTES = 16ull << 20;
inline constexpr int32_t MAX_BITMAP_SIDE = 8192;

std::optional<Bitmap> read_bmp_rgb(const std::string& path);
// As read_bmp_rgb, with alpha 0 for pure magenta (255, 0, 255) and 255 for
// every other colour.
std::optional<Bitmap> read_bmp_rgba(const std::string& path);

// Gives the outermost opaque pixels next to transparent ones alpha 128. With
// `border` set, opaque pixels on the image's edge are softened too.
void soften_edges(uint8_t* rgba, int32_t width, int32_t height, bool border);

}  // namespace bm
