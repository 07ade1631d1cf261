#pragma once
// Writes small 24-bit bitmap files for tests, with every header field open
// to being made wrong on purpose.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct BitmapFile {
    int32_t width = 0;
    int32_t height = 0;
    // Pixel at column x, row y counted from the top.
    std::function<Rgb(int, int)> pixel = [](int, int) { return Rgb{}; };
    // Header fields as written; the defaults make a well-formed file.
    std::string signature = "BM";
    uint32_t pixel_offset = 54;
    uint32_t info_size = 40;
    uint16_t bit_count = 24;
    uint32_t compression = 0;
    bool pad_rows = true;

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        auto u16 = [&](uint32_t v) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        };
        out.push_back(uint8_t(signature[0]));
        out.push_back(uint8_t(signature[1]));
        u32(0);  // file size: not read
        u32(0);  // reserved
        u32(pixel_offset);
        u32(info_size);
        u32(uint32_t(width));
        u32(uint32_t(height));
        u16(1);
        u16(bit_count);
        u32(compression);
        for (int i = 0; i < 5; ++i) u32(0);
        while (out.size() < pixel_offset && out.size() < 4096) out.push_back(0);
        if (width > 0 && height > 0 && int64_t(width) * height <= 1 << 20) {
            for (int row = height - 1; row >= 0; --row) {
                size_t row_bytes = 0;
                for (int x = 0; x < width; ++x) {
                    const Rgb p = pixel(x, row);
                    out.insert(out.end(), {p.blue, p.green, p.red});
                    row_bytes += 3;
                }
                while (pad_rows && row_bytes % 4 != 0) {
                    out.push_back(0xEE);
                    ++row_bytes;
                }
            }
        }
        return out;
    }

    void write(const std::string& path) const { write_bytes(path, bytes()); }

    static void write_bytes(const std::string& path, const std::vector<uint8_t>& data) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
};

}  // namespace test_support
