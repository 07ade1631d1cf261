/*
 * Checks the BMP readers read_bmp_rgb and read_bmp_rgba, and the alpha softening done by
 * soften_edges. BitmapFile writes the files, with any header field open to being set wrong, and
 * the readers read them back; pixel rows come back in the file's bottom-first order. The global
 * operator new is replaced so that, while tracking is on, it records the largest single request.
 * That lets the hostile-file test check that a refused file never led to a large allocation.
 * soften_edges is checked on alpha pictures drawn with '#' and '.' and read back with 'h' for
 * halved pixels.
 */
#include "render/bitmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "render/bitmap_file_maker.h"
#include "support/temp_dir.h"

// The largest single allocation made while `tracking` is on: a hostile
// header must not make the reader ask for memory it has no data for.
namespace {
// These are atomic because operator new can be called from any thread of the test program.
std::atomic<bool> tracking{false};
std::atomic<size_t> largest_allocation{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (tracking && size > largest_allocation) largest_allocation = size;
    // malloc(0) may return null, which would look like failure, so a zero-size request asks for
    // one byte. A real failure throws std::bad_alloc, as operator new must.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The plain and the sized delete both go to free, to match the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using test_support::BitmapFile;
using test_support::Rgb;

// A distinct colour for every pixel position.
Rgb pattern(int x, int y) { return {uint8_t(10 + x), uint8_t(100 + y), uint8_t(x * 7 + y * 3)}; }

TEST(BitmapReading, ReadsRowsBottomFirstAsRgbForPaddedAndUnpaddedWidths) {
    test_support::TempDir dir;
    // Width 4 has unpadded rows; 5, 6 and 7 have 1, 2 and 3 bytes of padding.
    for (int width : {4, 5, 6, 7}) {
        SCOPED_TRACE(width);
        BitmapFile file{width, 3, pattern};
        file.write("a.bmp");
        std::optional<bm::Bitmap> bitmap = bm::read_bmp_rgb("a.bmp");
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width, width);
        EXPECT_EQ(bitmap->height, 3);
        // Three bytes a pixel over three rows, with no row padding kept.
        ASSERT_EQ(bitmap->pixels.size(), size_t(width) * 3 * 3);
        for (int row = 0; row < 3; ++row) {
            for (int x = 0; x < width; ++x) {
                const Rgb expected = pattern(x, 2 - row);  // first stored row is the bottom one
                // Pixels are packed row after row as red, green, blue, although the file stores
                // blue first.
                const uint8_t* p = &bitmap->pixels[(size_t(row) * width + x) * 3];
                EXPECT_EQ((Rgb{p[0], p[1], p[2]}), expected) << "x " << x << " row " << row;
            }
        }
    }
}

TEST(BitmapReading, AcceptsAFileThatLacksOnlyTheLastRowsPadding) {
    test_support::TempDir dir;
    // Width 5 gives 15-byte rows with one padding byte each, so dropping the final byte removes
    // only the last row's padding.
    std::vector<uint8_t> bytes = BitmapFile{5, 2, pattern}.bytes();
    bytes.pop_back();
    BitmapFile::write_bytes("a.bmp", bytes);
    EXPECT_TRUE(bm::read_bmp_rgb("a.bmp"));
}

TEST(BitmapReading, OnlyPureMagentaBecomesTransparent) {
    test_support::TempDir dir;
    // Pure magenta, then magenta with red or green off by one, then black; only the first is keyed
    // out.
    const Rgb colours[4] = {{255, 0, 255}, {254, 0, 255}, {255, 1, 255}, {0, 0, 0}};
    BitmapFile{4, 1, [&](int x, int) { return colours[x]; }}.write("a.bmp");
    std::optional<bm::Bitmap> bitmap = bm::read_bmp_rgba("a.bmp");
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->pixels.size(), 16u);
    const uint8_t alphas[4] = {0, 255, 255, 255};
    for (int x = 0; x < 4; ++x) {
        // RGBA output keeps every pixel's colour bytes, the transparent one's included, and puts
        // alpha after them.
        EXPECT_EQ(bitmap->pixels[x * 4 + 3], alphas[x]) << x;
        EXPECT_EQ(bitmap->pixels[x * 4 + 0], colours[x].red);
        EXPECT_EQ(bitmap->pixels[x * 4 + 1], colours[x].green);
        EXPECT_EQ(bitmap->pixels[x * 4 + 2], colours[x].blue);
    }
}

TEST(BitmapReading, HostileFilesYieldNothingWithoutLargeAllocations) {
    test_support::TempDir dir;
    // Builds the well-formed 4 x 4 file with one field changed by the given lambda.
    auto with = [](auto change) {
        BitmapFile file{4, 4, pattern};
        change(file);
        return file.bytes();
    };
    const std::vector<uint8_t> good = with([](BitmapFile&) {});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"signature only", {'B', 'M'}},
        {"header cut inside the information header", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"no pixels at all", std::vector<uint8_t>(good.begin(), good.begin() + 54)},
        {"wrong signature", with([](BitmapFile& f) { f.signature = "MB"; })},
        {"pixel offset past the end", with([](BitmapFile& f) { f.pixel_offset = 0xFFFFFFF0u; })},
        {"pixel offset leaving the data a row short",
         [&] {
             std::vector<uint8_t> bytes = good;
             // Byte 10 is the low byte of the pixel offset. 54 + 12 moves the start of the data
             // one 4-pixel, 12-byte row later, so what remains is a row short.
             bytes[10] = 54 + 4 * 3;
             return bytes;
         }()},
        {"zero width", with([](BitmapFile& f) { f.width = 0; })},
        {"zero height", with([](BitmapFile& f) { f.height = 0; })},
        {"negative width", with([](BitmapFile& f) { f.width = -4; })},
        {"negative (top-down) height", with([](BitmapFile& f) { f.height = -4; })},
        {"most negative height", with([](BitmapFile& f) { f.height = INT32_MIN; })},
        {"size overflowing 32 bits", with([](BitmapFile& f) {
             // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits.
             f.width = 65536;
             f.height = 65536;
         })},
        {"size overflowing 64-bit products", with([](BitmapFile& f) {
             f.width = INT32_MAX;
             f.height = INT32_MAX;
         })},
        {"over 64 MiB of pixels", with([](BitmapFile& f) {
             // 8192 x 2731 pixels at 3 bytes each is 67,117,056 bytes, just over 64 MiB
             // (67,108,864).
             f.width = 8192;
             f.height = 2731;
         })},
        {"large size claimed by a small file", with([](BitmapFile& f) {
             // BitmapFile writes pixel data only up to 1 << 20 pixels, so this case and the other
             // large ones are a bare header claiming a big image.
             f.width = 4096;
             f.height = 4096;
         })},
        {"32 bits a pixel", with([](BitmapFile& f) { f.bit_count = 32; })},
        {"8 bits a pixel", with([](BitmapFile& f) { f.bit_count = 8; })},
        {"run-length compressed", with([](BitmapFile& f) { f.compression = 1; })},
        {"bit fields", with([](BitmapFile& f) { f.compression = 3; })},
        {"old core header", with([](BitmapFile& f) { f.info_size = 12; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapFile::write_bytes("hostile.bmp", c.bytes);
        // Both readers run under tracking for each case, so the limit below applies to each
        // hostile file on its own.
        largest_allocation = 0;
        tracking = true;
        const bool rgb = bm::read_bmp_rgb("hostile.bmp").has_value();
        const bool rgba = bm::read_bmp_rgba("hostile.bmp").has_value();
        tracking = false;
        EXPECT_FALSE(rgb);
        EXPECT_FALSE(rgba);
        // The limit is 64 KiB, far below what any of the large claimed sizes would need.
        EXPECT_LT(largest_allocation.load(), size_t(1) << 16);
    }
    EXPECT_FALSE(bm::read_bmp_rgb("missing.bmp"));
    std::filesystem::create_directory("folder.bmp");
    // A directory with a .bmp name must also read as nothing.
    EXPECT_FALSE(bm::read_bmp_rgb("folder.bmp"));
    // The well-formed file the cases were made from does read.
    BitmapFile::write_bytes("good.bmp", good);
    // The unchanged file reads, so each failure above comes from its own change.
    EXPECT_TRUE(bm::read_bmp_rgb("good.bmp"));
}

// A whole file with a side longer than any texture (a column of four
// million pixels took seconds to read row by row) is refused; the longest
// side allowed still reads, from every side.
TEST(BitmapReading, ASideLongerThanAnyTextureIsRefused) {
    test_support::TempDir dir;
    const struct {
        int32_t width, height;
        bool reads;
    } cases[] = {
        {1, bm::MAX_BITMAP_SIDE, true},
        {bm::MAX_BITMAP_SIDE, 1, true},
        {1, bm::MAX_BITMAP_SIDE + 1, false},
        {bm::MAX_BITMAP_SIDE + 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Each side is tried alone, with the other side kept at 1, both at the limit and one past
        // it.
        BitmapFile::write_bytes("side.bmp", BitmapFile{c.width, c.height, pattern}.bytes());
        EXPECT_EQ(bm::read_bmp_rgba("side.bmp").has_value(), c.reads);
    }
}

// Alpha of an RGBA image drawn from a picture of '#' (opaque) and '.' (clear).
std::vector<uint8_t> alpha_image(const std::vector<std::string>& rows) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows)
        for (char c : row) rgba.insert(rgba.end(), {1, 2, 3, uint8_t(c == '#' ? 255 : 0)});
    return rgba;
}

std::vector<std::string> alpha_picture(const std::vector<uint8_t>& rgba, int width) {
    std::vector<std::string> rows;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        // A new row starts at every multiple of width pixels.
        if ((i / 4) % width == 0) rows.emplace_back();
        // A halved opaque pixel shows as 128 and prints as 'h'; any other nonzero alpha prints as
        // '#'.
        rows.back() += rgba[i] == 0 ? '.' : rgba[i] == 128 ? 'h' : '#';
    }
    return rows;
}

TEST(SoftenEdges, HalvesTheAlphaOfOpaquePixelsNextToClearOnes) {
    const std::vector<std::string> picture = {
        "#####.", "######", "######", "###.##", "######",
    };
    std::vector<uint8_t> rgba = alpha_image(picture);
    // The last argument says whether pixels on the image's border soften too.
    bm::soften_edges(rgba.data(), 6, 5, false);
    // Border pixels stay opaque with the border flag clear, even beside a
    // clear pixel; an inner pixel beside a clear one is halved; a halved
    // pixel does not make its neighbours count as clear.
    EXPECT_EQ(alpha_picture(rgba, 6), (std::vector<std::string>{
                                          "#####.",
                                          "######",
                                          "###h##",
                                          "##h.h#",
                                          "######",
                                      }));

    rgba = alpha_image(picture);
    // With the flag set, every opaque border pixel is halved as well. In both runs only the four
    // side neighbours of the clear pixel count, so its diagonal neighbours at (2, 2) and (4, 2)
    // stay opaque.
    bm::soften_edges(rgba.data(), 6, 5, true);
    EXPECT_EQ(alpha_picture(rgba, 6), (std::vector<std::string>{
                                          "hhhhh.",
                                          "h####h",
                                          "h##h#h",
                                          "h#h.hh",
                                          "hhhhhh",
                                      }));
}

}  // namespace
