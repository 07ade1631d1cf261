#include "render/bitmap.h"

#include <cstring>
#include <utility>

#include "system/files.h"

namespace bm {
namespace {

uint32_t read_u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t read_u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr long FILE_HEADER_SIZE = 14;
constexpr long INFO_HEADER_SIZE = 40;

}  // namespace

std::optional<Bitmap> read_bmp_rgb(const std::string& path) {
    // The file is read whole, within a bound that any bitmap we accept fits
    // in (its pixels, their row padding and a header), so a huge or endless
    // file is refused before any of it is read.
    constexpr size_t MAX_FILE_BYTES = MAX_BITMAP_BYTES + 3 * uint64_t(MAX_BITMAP_SIDE) + (1u << 20);
    std::string file;
    std::string reason;
    if (platform::read_whole_file(path, MAX_FILE_BYTES, file, reason) != platform::ReadStatus::Read)
        return std::nullopt;
    if (file.size() < size_t(FILE_HEADER_SIZE + INFO_HEADER_SIZE)) return std::nullopt;
    const auto* header = reinterpret_cast<const uint8_t*>(file.data());
    if (header[0] != 'B' || header[1] != 'M') return std::nullopt;
    const uint8_t* info = header + FILE_HEADER_SIZE;
    const uint32_t pixel_offset = read_u32(header + 10);
    const uint32_t info_size = read_u32(info);
    const int32_t width = int32_t(read_u32(info + 4));
    const int32_t height = int32_t(read_u32(info + 8));
    const uint16_t bit_count = read_u16(info + 14);
    const uint32_t compression = read_u32(info + 16);
    // Only the plain form the game's art uses: a full information header,
    // bottom-up rows, 24 bits a pixel, no compression. A negative height
    // (top-down rows) would come out upside down, so it is refused too.
    if (info_size < INFO_HEADER_SIZE || bit_count != 24 || compression != 0) return std::nullopt;
    if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE) return std::nullopt;
    const uint64_t size = uint64_t(width) * uint64_t(height) * 3;
    if (size > MAX_BITMAP_BYTES) return std::nullopt;

    // Rows are stored padded to 4 bytes; the last row's padding may be
    // missing from a file cut short by a careless writer, its pixels may not.
    const uint64_t row_bytes = uint64_t(width) * 3;
    const uint64_t stride = (row_bytes + 3) & ~uint64_t(3);
    if (file.size() < pixel_offset) return std::nullopt;
    const uint64_t needed = stride * uint64_t(height - 1) + row_bytes;
    if (file.size() - pixel_offset < needed) return std::nullopt;

    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(size);
    const uint8_t* in = header + pixel_offset;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* out = bitmap.pixels.data() + uint64_t(row) * row_bytes;
        std::memcpy(out, in + uint64_t(row) * stride, row_bytes);
    }
    // Blue, green, red on disk.
    for (uint64_t i = 0; i < size; i += 3) std::swap(bitmap.pixels[i], bitmap.pixels[i + 2]);
    return bitmap;
}

std::optional<Bitmap> read_bmp_rgba(const std::string& path) {
    std::optional<Bitmap> rgb = read_bmp_rgb(path);
    if (!rgb) return std::nullopt;
    const uint64_t count = uint64_t(rgb->width) * uint64_t(rgb->height);
    Bitmap rgba;
    rgba.width = rgb->width;
    rgba.height = rgb->height;
    rgba.pixels.resize(count * 4);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* in = &rgb->pixels[i * 3];
        uint8_t* out = &rgba.pixels[i * 4];
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = (in[0] == 255 && in[1] == 0 && in[2] == 255) ? 0 : 255;
    }
    return rgba;
}

void soften_edges(uint8_t* rgba, int32_t width, int32_t height, bool border) {
    auto alpha = [&](int32_t x, int32_t y) -> uint8_t& { return rgba[(int64_t(y) * width + x) * 4 + 3]; };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (alpha(x, y) == 0) continue;
            const bool inner = x > 0 && x < width - 1 && y > 0 && y < height - 1;
            if (inner) {
                if (alpha(x - 1, y) != 0 && alpha(x + 1, y) != 0 && alpha(x, y - 1) != 0 && alpha(x, y + 1) != 0)
                    continue;
            } else if (!border) {
                continue;
            }
            alpha(x, y) = 128;
        }
    }
}

}  // namespace bm
