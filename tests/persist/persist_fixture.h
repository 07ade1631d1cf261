/*
 * Shared checks and decoding for the persistence tests. expect_same_game compares two worlds field
 * by field, using type_of to compare types across worlds. decode_blocks splits a saved file into
 * length-prefixed zlib blocks, and decode_stream joins them into one logical byte stream, with no
 * help from the game's reader. StreamCursor parses that stream's little-endian fields.
 * StreamBuilder goes the other way, writing fields and framing them as a one-block file, so tests
 * can hand-make or edit files and feed them to the loader.
 */
#pragma once
// What the persistence tests share besides the sample world: a field-by-field
// comparison of saved games, and a decoder for the files written that is
// independent of the game's reader (zlib inflate and little-endian fields,
// nothing else).

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample_world.h"

namespace test_support {

// Compares types by their id text rather than by pointer, because each PersistWorld builds its own
// definitions and the same type has a different address in each world; a record without a type
// reads as "(none)".
inline std::string type_of(const bm::ObjectDef* def) { return def ? def->id : "(none)"; }

// A zlib failure handler for tests where zlib must never fail.
inline bm::ZlibFailure no_failure() {
    // ADD_FAILURE records a non-fatal failure carrying zlib's message, so the test runs on and
    // reports everything else it finds.
    return [](const std::string& message) { ADD_FAILURE() << message; };
}

// Uses EXPECT for every field, so one differing field does not hide the others.
inline void expect_same_adventurer(const bm::Adventurer& a, const bm::Adventurer& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.known_pit_x, b.known_pit_x);
    EXPECT_EQ(a.known_pit_y, b.known_pit_y);
    EXPECT_EQ(a.death_text, b.death_text);
    EXPECT_EQ(a.death_place, b.death_place);
    EXPECT_EQ(a.kill_names, b.kill_names);
    EXPECT_EQ(a.kill_xp, b.kill_xp);
    EXPECT_EQ(a.kill_counts, b.kill_counts);
    EXPECT_EQ(a.xp_budget, b.xp_budget);
    EXPECT_EQ(a.target_announced, b.target_announced);
    EXPECT_EQ(type_of(a.def), type_of(b.def));
}

// Every field a saved game keeps.
inline void expect_same_game(const bm::World& a, const bm::World& b) {
    // Each size is ASSERTed before the loop that indexes both lists, so a size mismatch returns
    // from this helper instead of reading past the shorter list; every check after it is then
    // skipped.
    ASSERT_EQ(a.adventurers.size(), b.adventurers.size());
    for (size_t i = 0; i < a.adventurers.size(); ++i) expect_same_adventurer(*a.adventurers[i], *b.adventurers[i]);
    ASSERT_EQ(a.kobolds.size(), b.kobolds.size());
    for (size_t i = 0; i < a.kobolds.size(); ++i) {
        EXPECT_EQ(a.kobolds[i]->id, b.kobolds[i]->id);
        EXPECT_EQ(a.kobolds[i]->carried, b.kobolds[i]->carried);
        EXPECT_EQ(type_of(a.kobolds[i]->def), type_of(b.kobolds[i]->def));
    }
    ASSERT_EQ(a.critters.size(), b.critters.size());
    for (size_t i = 0; i < a.critters.size(); ++i) {
        const bm::Critter& x = *a.critters[i];
        const bm::Critter& y = *b.critters[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.lines, y.lines);
        EXPECT_EQ(x.color_fg, y.color_fg);
        EXPECT_EQ(x.color_bg, y.color_bg);
        EXPECT_EQ(x.color_bright, y.color_bright);
    }
    ASSERT_EQ(a.units.size(), b.units.size());
    for (size_t i = 0; i < a.units.size(); ++i) {
        const bm::Unit& x = *a.units[i];
        const bm::Unit& y = *b.units[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.link, y.link);
        EXPECT_EQ(x.x, y.x);
        EXPECT_EQ(x.y, y.y);
    }
    // The cells are compared as a whole with ==, so a mismatch reports no cell position.
    EXPECT_TRUE(a.map.cells == b.map.cells);
    EXPECT_EQ(a.map.pit_x, b.map.pit_x);
    EXPECT_EQ(a.map.pit_y, b.map.pit_y);
    EXPECT_EQ(a.map.pit_coverer, b.map.pit_coverer);
    EXPECT_EQ(a.map.pit_critters, b.map.pit_critters);
    EXPECT_EQ(a.map.pit_critter_name, b.map.pit_critter_name);
    EXPECT_EQ(a.map.entrance_x, b.map.entrance_x);
    EXPECT_EQ(a.map.entrance_y, b.map.entrance_y);
    EXPECT_EQ(a.map.cave_name, b.map.cave_name);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.next_unit_id, b.next_unit_id);
    EXPECT_EQ(a.next_kobold_id, b.next_kobold_id);
    EXPECT_EQ(a.next_adventurer_id, b.next_adventurer_id);
    EXPECT_EQ(a.next_critter_id, b.next_critter_id);
    EXPECT_EQ(a.selected_kobold, b.selected_kobold);
    EXPECT_EQ(a.arrival_countdown, b.arrival_countdown);
}

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, so a missing file compares equal to "".
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, and trunc drops any
    // earlier contents.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One block of a file as found on disk.
struct FileBlock {
    // The compressed byte count from the block's 4-byte prefix; the prefix itself is not counted.
    uint32_t length = 0;
    std::string plain;
    bool whole_stream = false;     // inflate reached the stream's end and used every byte
    unsigned char header[2] = {};  // the zlib header: level 9 writes 0x78 0xDA
};

// Splits a file into its blocks and inflates each on its own. `ok` is false
// when the file does not end exactly after a whole block.
inline std::vector<FileBlock> decode_blocks(const std::string& bytes, bool& ok) {
    std::vector<FileBlock> blocks;
    ok = true;
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            ok = false;
            break;
        }
        FileBlock block;
        // Assembles the length low byte first: prefix bytes 0A 01 00 00 give 0x10A, which is 266.
        for (int i = 0; i < 4; ++i) block.length |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
        at += 4;
        // Fewer than 2 bytes cannot hold the header copied next, and a length that runs past the
        // file's end means a cut file. Either one stops decoding with ok false, keeping the blocks
        // decoded so far.
        if (block.length < 2 || bytes.size() - at < block.length) {
            ok = false;
            break;
        }
        block.header[0] = static_cast<unsigned char>(bytes[at]);
        block.header[1] = static_cast<unsigned char>(bytes[at + 1]);
        // Output is capped at 4,000,000 bytes. A block that inflates to more stops short of
        // Z_STREAM_END, so its whole_stream comes out false.
        std::string out(4000000, '\0');
        z_stream stream{};
        inflateInit(&stream);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + at));
        stream.avail_in = block.length;
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        // Z_FINISH inflates the block in one call. whole_stream also needs avail_in at zero, so
        // bytes inside the block after the stream's end count against it.
        int result = inflate(&stream, Z_FINISH);
        block.whole_stream = result == Z_STREAM_END && stream.avail_in == 0;
        // total_out trims the buffer to what was inflated, even when inflate stopped early.
        out.resize(stream.total_out);
        inflateEnd(&stream);
        block.plain = std::move(out);
        at += block.length;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// The logical byte stream of a whole file.
inline std::string decode_stream(const std::string& bytes) {
    // decode_blocks sets ok itself before it reads anything.
    bool ok = false;
    std::string plain;
    for (const FileBlock& block : decode_blocks(bytes, ok)) {
        // Every block must be one complete zlib stream; the plain bytes are joined in file order.
        EXPECT_TRUE(block.whole_stream);
        plain += block.plain;
    }
    EXPECT_TRUE(ok);
    return plain;
}

// Reads little-endian fields off a byte stream; a read past the end fails the test.
class StreamCursor {
public:
    explicit StreamCursor(std::string bytes) : bytes_(std::move(bytes)) {}

    uint8_t u8() { return static_cast<uint8_t>(take(1)[0]); }
    int16_t i16() {
        std::string b = take(2);
        // For example, bytes FE FF give 0xFFFE, which the cast to int16_t reads as -2.
        return static_cast<int16_t>(static_cast<uint16_t>(byte(b, 0) | byte(b, 1) << 8));
    }
    int32_t i32() {
        std::string b = take(4);
        return static_cast<int32_t>(uint32_t{byte(b, 0)} | uint32_t{byte(b, 1)} << 8 | uint32_t{byte(b, 2)} << 16 |
                                    uint32_t{byte(b, 3)} << 24);
    }
    std::string text() {
        int16_t length = i16();
        // A length of zero or a negative i16 gives an empty string and uses up only the two length
        // bytes.
        if (length <= 0) return std::string();
        return take(static_cast<size_t>(length));
    }
    bool at_end() const { return at_ == bytes_.size(); }
    size_t position() const { return at_; }

private:
    static uint32_t byte(const std::string& b, size_t i) { return static_cast<unsigned char>(b[i]); }
    std::string take(size_t n) {
        // Compares what is left against n, so no sum of at_ and n can overflow.
        if (bytes_.size() - at_ < n) {
            ADD_FAILURE() << "stream ends at " << bytes_.size() << ", wanted " << n << " more at " << at_;
            // On a short read the failure is recorded and the cursor jumps to the end, so at_end
            // turns true. n zero bytes come back so the caller's parsing keeps its shape.
            at_ = bytes_.size();
            return std::string(n, '\0');
        }
        std::string out = bytes_.substr(at_, n);
        at_ += n;
        return out;
    }

    std::string bytes_;
    size_t at_ = 0;
};

// Builds a logical stream by hand, for files no writer of the game would make.
class StreamBuilder {
public:
    StreamBuilder& u8(uint8_t v) {
        // Every writer here appends low byte first, the order StreamCursor reads.
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    StreamBuilder& i16(int16_t v) {
        auto bits = static_cast<uint16_t>(v);
        return u8(bits & 0xFF).u8(bits >> 8);
    }
    StreamBuilder& i32(int32_t v) {
        auto bits = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    StreamBuilder& text(const std::string& t) {
        // The length goes out as an int16_t, the form StreamCursor::text reads back.
        i16(static_cast<int16_t>(t.size()));
        bytes += t;
        return *this;
    }
    // Appends bytes with no framing, for pasting in a stream taken from a saved file.
    StreamBuilder& raw(const std::string& b) {
        bytes += b;
        return *this;
    }

    // The stream as one file block.
    std::string file() const {
        // compressBound leaves room for the worst case. compress2 then sets size to the real
        // compressed length at level 9.
        uLongf size = compressBound(bytes.size());
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), 9);
        out.resize(size);
        std::string file;
        // Prefixes the compressed size, low byte first: the one-block framing that decode_blocks
        // reads.
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
        return file + out;
    }

    std::string bytes;
};

}  // namespace test_support
