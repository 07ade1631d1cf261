/*
 * Tests CompressedFile, which stores a byte stream as a sequence of blocks, each a 4-byte length
 * followed by a zlib stream, and reads it back through typed helpers. Written bytes count only
 * once flushed, and the file on disk is replaced only when close completes, so the earlier file
 * survives a failed or abandoned save. Opening for read checks the whole file: a damaged one still
 * opens but yields no bytes and a problem() text. Zlib failures go to an injected handler, which
 * Failures collects. Only one CompressedFile may be open at a time because the staging buffers are
 * shared.
 */
#include "persist/compressed_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>

#include "persist_fixture.h"
#include "support/temp_dir.h"
#include "system/atomic_file.h"
#include "system/files.h"

namespace {

using bm::CompressedFile;
using test_support::decode_blocks;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Zlib failures are collected instead of ending the test program.
struct Failures {
    // The handler captures this, so the Failures object must outlive any file given the handler.
    bm::ZlibFailure handler() {
        return [this](const std::string& message) { messages.push_back(message); };
    }
    std::vector<std::string> messages;
};

// Gives the same pseudo-random bytes on every run: a linear congruential generator with a fixed
// seed, keeping the top byte of each state.
std::string pattern_bytes(size_t count) {
    std::string bytes(count, '\0');
    uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The && chain stops at the first failing step. If an earlier step fails, close is skipped and the
// object is destroyed unclosed.
bool write_whole(const std::string& path, const std::string& bytes) {
    CompressedFile file;
    return file.open(path, false) && file.write_bytes(bytes.data(), bytes.size()) && file.flush() && file.close();
}

// Nothing flushed gives a zero-byte file with no blocks. Reading it then fails and leaves the
// destination byte untouched.
TEST(CompressedFile, EmptyWriteMakesAnEmptyFileThatFailsAtTheFirstRead) {
    TempDir dir;
    CompressedFile file;
    ASSERT_TRUE(file.open("empty.dat", false));
    EXPECT_TRUE(file.flush());
    EXPECT_TRUE(file.close());
    EXPECT_EQ(read_file("empty.dat"), "");

    ASSERT_TRUE(file.open("empty.dat", true));
    EXPECT_EQ(file.bytes_left(), 0);
    char byte = 'x';
    EXPECT_FALSE(file.read_bytes(&byte, 1));
    EXPECT_EQ(byte, 'x');
    file.close();
}

TEST(CompressedFile, LargeStreamsSplitIntoMillionByteLevelNineBlocks) {
    TempDir dir;
    // 2500000 bytes split into blocks of 1000000, 1000000 and 500000. Each block is a complete
    // zlib stream with a level-9 header.
    const std::string bytes = pattern_bytes(2500000);
    ASSERT_TRUE(write_whole("big.dat", bytes));

    bool ok = false;
    auto blocks = decode_blocks(read_file("big.dat"), ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(blocks.size(), 3u);
    const size_t sizes[3] = {1000000, 1000000, 500000};
    std::string joined;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(blocks[i].whole_stream) << i;
        EXPECT_EQ(blocks[i].plain.size(), sizes[i]);
        EXPECT_EQ(blocks[i].header[0], 0x78);
        EXPECT_EQ(blocks[i].header[1], 0xDA) << "level 9";
        joined += blocks[i].plain;
    }
    EXPECT_TRUE(joined == bytes);

    // Chunks of every size, some straddling a block boundary.
    for (size_t chunk : {size_t{1}, size_t{4}, size_t{999}, size_t{65536}, size_t{2500000}}) {
        CompressedFile file;
        ASSERT_TRUE(file.open("big.dat", true));
        EXPECT_EQ(file.bytes_left(), 2500000);
        std::string back(bytes.size(), '\0');
        // min keeps the last read inside the buffer. For chunk 999 the final read starts at
        // 2499498 and takes 502 bytes.
        for (size_t at = 0; at < back.size(); at += chunk)
            ASSERT_TRUE(file.read_bytes(back.data() + at, std::min(chunk, back.size() - at))) << chunk << " " << at;
        EXPECT_TRUE(back == bytes) << chunk;
        EXPECT_EQ(file.bytes_left(), 0);
        char extra;
        // Once bytes_left reaches 0, a read past the end fails.
        EXPECT_FALSE(file.read_bytes(&extra, 1));
    }
}

TEST(CompressedFile, IntegerSplitAcrossBlocksReadsWhole) {
    TempDir dir;
    {
        CompressedFile file;
        ASSERT_TRUE(file.open("split.dat", false));
        std::string filler(999998, 'a');
        ASSERT_TRUE(file.write_bytes(filler.data(), filler.size()));
        ASSERT_TRUE(file.write_i32(-123456789));  // two bytes in each block
        ASSERT_TRUE(file.write_i16(-2));
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.close());
    }
    bool ok = false;
    // 999998 filler bytes plus 4 and 2 more make 1000004 bytes, which is two blocks. The reader
    // must join the i32 from the end of one block and the start of the next.
    ASSERT_EQ(decode_blocks(read_file("split.dat"), ok).size(), 2u);
    CompressedFile file;
    ASSERT_TRUE(file.open("split.dat", true));
    std::string filler(999998, '\0');
    ASSERT_TRUE(file.read_bytes(filler.data(), filler.size()));
    int32_t value = 0;
    int16_t small = 0;
    EXPECT_TRUE(file.read_i32(value));
    EXPECT_EQ(value, -123456789);
    EXPECT_TRUE(file.read_i16(small));
    EXPECT_EQ(small, -2);
}

// Strings carry an i16 length prefix, as the raw cursor shows.
TEST(CompressedFile, StringsAndFlags) {
    TempDir dir;
    const std::string longest(9999, 'q');
    const std::string too_long(10000, 'q');
    const std::string with_zero("ab\0cd", 5);
    int marker = 0;
    {
        CompressedFile file;
        ASSERT_TRUE(file.open("strings.dat", false));
        for (const std::string& text : {std::string(), longest, too_long, with_zero, std::string("tail")})
            EXPECT_TRUE(file.write_string(text));
        // write_flag writes a flag either way and returns whether the pointer was non-null;
        // read_flag then gives true, then false.
        EXPECT_TRUE(file.write_flag(&marker));
        EXPECT_FALSE(file.write_flag(nullptr));
        ASSERT_TRUE(file.write_i16(-3));  // a negative length
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.close());
    }
    // Read back raw: the empty string is length 0, 9999 characters are written in full, and 10000
    // are written as an empty string.
    test_support::StreamCursor raw(test_support::decode_stream(read_file("strings.dat")));
    EXPECT_EQ(raw.i16(), 0);
    EXPECT_EQ(raw.text(), longest);
    EXPECT_EQ(raw.i16(), 0) << "too long a text is written empty";

    CompressedFile file;
    ASSERT_TRUE(file.open("strings.dat", true));
    std::string text = "old";
    EXPECT_TRUE(file.read_string(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(file.read_string(text));
    EXPECT_EQ(text, longest);
    EXPECT_TRUE(file.read_string(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(file.read_string(text));
    EXPECT_EQ(text, "ab") << "cut at the zero byte";
    EXPECT_TRUE(file.read_string(text));
    EXPECT_EQ(text, "tail");
    EXPECT_TRUE(file.read_flag());
    EXPECT_FALSE(file.read_flag());
    text = "old";
    // The negative length fails the read and still clears the text.
    EXPECT_FALSE(file.read_string(text));
    EXPECT_EQ(text, "");
    // Past the end.
    EXPECT_FALSE(file.read_flag());
    text = "old";
    EXPECT_FALSE(file.read_string(text));
    EXPECT_EQ(text, "");
    // A failed read_i32 leaves its output unchanged.
    int32_t value = 77;
    EXPECT_FALSE(file.read_i32(value));
    EXPECT_EQ(value, 77);
}

TEST(CompressedFile, OpeningRules) {
    TempDir dir;
    CompressedFile file;
    // An empty path is refused in both modes. A missing file cannot be read, a missing folder
    // cannot be written, and a directory is refused for either.
    EXPECT_FALSE(file.open("", false));
    EXPECT_FALSE(file.open("", true));
    EXPECT_FALSE(file.open("missing.dat", true));
    EXPECT_FALSE(file.open("no/such/folder/x.dat", false));
    std::filesystem::create_directory("folder.dat");
    EXPECT_FALSE(file.open("folder.dat", true));
    EXPECT_FALSE(file.open("folder.dat", false));
    // Nothing works on a file that is not open.
    char byte = 0;
    EXPECT_FALSE(file.write_bytes(&byte, 1));
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.read_bytes(&byte, 1));
    // close on a file that is not open still returns true.
    EXPECT_TRUE(file.close());

    // The staging buffers are shared: one open file at a time.
    ASSERT_TRUE(file.open("a.dat", false));
    CompressedFile other;
    // The second file cannot open while the first holds the shared buffers, and it can once that
    // one is closed.
    EXPECT_FALSE(other.open("b.dat", false));
    file.close();
    EXPECT_TRUE(other.open("b.dat", false));
}

TEST(CompressedFile, TheOldFileStaysUntilTheNewOneIsWhole) {
    TempDir dir;
    ASSERT_TRUE(write_whole("keep.dat", "old contents"));
    const std::string old_file = read_file("keep.dat");
    {
        CompressedFile file;
        ASSERT_TRUE(file.open("keep.dat", false));
        ASSERT_TRUE(file.write_bytes("new", 3));
        ASSERT_TRUE(file.flush());
        EXPECT_EQ(read_file("keep.dat"), old_file) << "opening to write empties nothing";
        // Dropped without close: the save never happened.
    }
    EXPECT_EQ(read_file("keep.dat"), old_file);

    // A write that fails on the way (a full disk) leaves the old file.
    platform::set_atomic_write_hook(
        [](platform::AtomicWriteStage stage) { return stage != platform::AtomicWriteStage::HalfWritten; });
    EXPECT_FALSE(write_whole("keep.dat", pattern_bytes(5000)));
    // Clearing the hook keeps the failure from reaching later writes.
    platform::set_atomic_write_hook(nullptr);
    EXPECT_EQ(read_file("keep.dat"), old_file);
    EXPECT_EQ(platform::list_directory("."), std::vector<std::string>{"keep.dat"}) << "no temporary left behind";

    // Bytes never flushed are lost, as the format has always had it.
    CompressedFile file;
    ASSERT_TRUE(file.open("keep.dat", false));
    ASSERT_TRUE(file.write_bytes("unflushed", 9));
    EXPECT_TRUE(file.close());
    // close commits an empty file, because the nine bytes were never flushed.
    EXPECT_EQ(read_file("keep.dat"), "");
}

// A file that is not whole gives no data at all, says why, and a zlib
// failure in it is no reason to end the program.
TEST(CompressedFile, DamagedFilesGiveNoDataAndSayWhy) {
    TempDir dir;
    // One block of about 6000 bytes, well under a block's size, so good is a single-block file.
    const std::string stream = pattern_bytes(3000) + std::string(3000, 'z');
    ASSERT_TRUE(write_whole("good.dat", stream));
    const std::string good = read_file("good.dat");

    struct Case {
        const char* name;
        std::string file;
        const char* problem;
    };
    std::string corrupt = good;
    // Index 8 is past the 4-byte length and the 2-byte zlib header, so this corrupts the deflate
    // data itself.
    corrupt[8] = static_cast<char>(corrupt[8] ^ 0x55);
    std::string bad_trailer = good;
    // The last byte belongs to the zlib Adler-32 trailer, so only the checksum fails.
    bad_trailer.back() = static_cast<char>(bad_trailer.back() ^ 1);
    // Overwrites the first block's 4-byte little-endian length.
    auto with_length = [&](uint32_t length) {
        std::string file = good;
        for (int i = 0; i < 4; ++i) file[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
        return file;
    };
    std::string zeros_block = good;  // a second block that inflates to nothing but is no zlib stream either
    zeros_block += std::string("\x02\x00\x00\x00\x00\x00", 6);
    std::string many_blocks;
    // MAX_BLOCKS + 1 copies of the one-block file give one block more than allowed.
    for (int i = 0; i <= bm::MAX_BLOCKS; ++i) many_blocks += good;
    // For "bytes after", the length is raised by one and an x is appended, so the declared block
    // holds its whole stream plus one stray byte.
    const Case cases[] = {
        {"empty file", "", "the file is empty"},
        {"header cut", good.substr(0, 3), "the file is cut short"},
        {"block cut", good.substr(0, good.size() / 2), "the file is cut short"},
        {"zero length", with_length(0), "a block has an impossible length"},
        {"negative length", with_length(0x80000000u), "a block has an impossible length"},
        {"length past the buffer", with_length(2000001), "a block has an impossible length"},
        {"corrupt deflate data", corrupt, "inflate error: -3"},
        {"bad checksum", bad_trailer, "inflate error: -3"},
        {"a block that is no zlib stream", zeros_block, "inflate error: -3"},
        {"bytes after a block's stream", with_length(static_cast<uint32_t>(good.size() - 4 + 1)) + "x",
         "a block holds bytes after its data"},
        {"more blocks than a real file", many_blocks, "the file has more blocks than any real file"},
    };
    // Every damaged file still opens. The damage shows as zero bytes left, a failing read and a
    // problem text, and even inflate errors reach problem() rather than the failure handler.
    for (const Case& c : cases) {
        write_file("bad.dat", c.file);
        Failures failures;
        CompressedFile file(failures.handler());
        ASSERT_TRUE(file.open("bad.dat", true)) << c.name;
        EXPECT_EQ(file.bytes_left(), 0) << c.name;
        char byte = 0;
        EXPECT_FALSE(file.read_bytes(&byte, 1)) << c.name;
        EXPECT_EQ(file.problem(), c.problem) << c.name;
        EXPECT_TRUE(failures.messages.empty()) << c.name;
    }
}

// Too much data in all, though each block is whole: past the bound the file
// is damaged, and what it would inflate to is never held.
TEST(CompressedFile, DataBeyondAnyRealFileIsDamaged) {
    TempDir dir;
    const std::string million(bm::PLAIN_CAPACITY, '\0');
    test_support::StreamBuilder one;
    one.raw(million);
    const std::string block = one.file();
    std::string file;
    // Blocks of PLAIN_CAPACITY zeros are added until their plain total reaches MAX_PLAIN_BYTES;
    // that file opens whole.
    for (size_t i = 0; i * bm::PLAIN_CAPACITY < bm::MAX_PLAIN_BYTES; ++i) file += block;
    write_file("full.dat", file);
    CompressedFile full;
    ASSERT_TRUE(full.open("full.dat", true));
    EXPECT_EQ(full.bytes_left(), static_cast<int64_t>(bm::MAX_PLAIN_BYTES));
    EXPECT_TRUE(full.problem().empty());
    full.close();
    // One block more takes the total past the bound, so the file reads as damaged and yields
    // nothing.
    write_file("over.dat", file + block);
    CompressedFile over;
    ASSERT_TRUE(over.open("over.dat", true));
    EXPECT_EQ(over.bytes_left(), 0);
    EXPECT_EQ(over.problem(), "the data is larger than any real file");
}

TEST(CompressedFile, FilesThatCannotBeReadAreNotOpened) {
    TempDir dir;
    std::filesystem::create_directory("folder.dat");
#ifndef _WIN32
    // A named pipe: it exists but is not a regular file.
    ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
    const char* const fifo = "fifo.dat";
#else
    // Windows has no FIFOs; its NUL device is as little a file.
    const char* const fifo = "NUL";
#endif
    // One byte over MAX_FILE_BYTES. The problem text names the limit.
    write_file("huge.dat", std::string(bm::MAX_FILE_BYTES + 1, 'x'));
    const struct {
        const char* path;
        bool absent;
        const char* problem;
    } cases[] = {
        {"missing.dat", true, ""},
        {"folder.dat", false, "not a regular file"},
        {fifo, false, "not a regular file"},
        {"huge.dat", false, "larger than 9000000 bytes"},
    };
    for (const auto& c : cases) {
        CompressedFile file;
        // absent() is true only for the missing file, whose problem text stays empty; the others
        // are refused with a reason.
        EXPECT_FALSE(file.open(c.path, true)) << c.path;
        EXPECT_EQ(file.absent(), c.absent) << c.path;
        EXPECT_EQ(file.problem(), c.problem) << c.path;
    }
}

}  // namespace
