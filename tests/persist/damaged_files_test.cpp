// Replays a corpus of damaged saved games and rolls: a real file cut at many
// points, flipped bytes, huge and negative counts, negative string lengths,
// broken blocks. Nothing may crash, hang or grow without bound (the
// sanitizer build runs this too), and the game must play on from whatever
// was read.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/file_game_store.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "persist_fixture.h"
#include "replay.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace {

using test_support::PersistWorld;
using test_support::StreamBuilder;
using test_support::StreamCursor;
using test_support::TempDir;

// Where the counts and the string lengths sit in a logical stream.
struct FieldOffsets {
    // Byte positions in the decoded stream of every i32 list count and every i16 string-length
    // prefix, gathered so each can be damaged in turn.
    std::vector<size_t> counts;
    std::vector<size_t> strings;
};

// Records where the length prefix sits, then steps over the prefix and its text.
void walk_string(StreamCursor& in, FieldOffsets& at) {
    at.strings.push_back(in.position());
    in.text();
}

// Records the count's position before reading it. The callers loop while the value is above zero,
// so zero or negative counts read nothing.
int32_t walk_count(StreamCursor& in, FieldOffsets& at) {
    at.counts.push_back(in.position());
    return in.i32();
}

// Width 2 reads i16 entries; any other width reads i32.
void walk_numbers(StreamCursor& in, FieldOffsets& at, int width) {
    for (int32_t n = walk_count(in, at); n > 0; --n) width == 2 ? (void)in.i16() : (void)in.i32();
}

void walk_strings(StreamCursor& in, FieldOffsets& at) {
    for (int32_t n = walk_count(in, at); n > 0; --n) walk_string(in, at);
}

// Mirrors the adventurer list: a count, then per adventurer a run of fixed fields, counted lists
// and strings.
void walk_adventurers(StreamCursor& in, FieldOffsets& at) {
    for (int32_t n = walk_count(in, at); n > 0; --n) {
        walk_string(in, at);
        in.i32();
        walk_numbers(in, at, 2);
        walk_numbers(in, at, 2);
        walk_string(in, at);
        walk_string(in, at);
        walk_strings(in, at);
        walk_numbers(in, at, 4);
        walk_numbers(in, at, 4);
        in.i32();
        in.u8();
        // This byte says whether an optional string follows.
        if (in.u8()) walk_string(in, at);
    }
}

// Walks a whole saved-game stream in its write order: a leading i32, the adventurers, three
// counted lists, MAP_CELLS map cells and the trailing lists.
FieldOffsets walk_save(const std::string& stream) {
    FieldOffsets at;
    StreamCursor in(stream);
    in.i32();
    walk_adventurers(in, at);
    for (int32_t n = walk_count(in, at); n > 0; --n) {
        in.i32();
        in.i32();
        if (in.u8()) walk_string(in, at);
    }
    for (int32_t n = walk_count(in, at); n > 0; --n) {
        in.i32();
        walk_string(in, at);
        walk_strings(in, at);
        in.i16(), in.i16(), in.i16();
    }
    for (int32_t n = walk_count(in, at); n > 0; --n) in.i32(), in.i32(), in.i32(), in.i16(), in.i16();
    for (int i = 0; i < bm::MAP_CELLS; ++i) in.i16();
    walk_numbers(in, at, 2);
    walk_numbers(in, at, 2);
    walk_numbers(in, at, 4);
    walk_numbers(in, at, 4);
    walk_strings(in, at);
    walk_numbers(in, at, 2);
    walk_numbers(in, at, 2);
    walk_string(in, at);
    // The last 25 bytes are fixed-size and hold no counts or strings, so they are left unwalked.
    EXPECT_EQ(stream.size() - in.position(), 25u);
    return at;
}

// A roll holds only the leading i32 and the adventurers, so the walk must end exactly at the
// stream's end.
FieldOffsets walk_roll(const std::string& stream) {
    FieldOffsets at;
    StreamCursor in(stream);
    in.i32();
    walk_adventurers(in, at);
    EXPECT_TRUE(in.at_end());
    return at;
}

// Wraps a logical stream in a valid one-block file, so damage to the stream reaches the loader
// past the decompressor.
std::string block(const std::string& stream) {
    StreamBuilder builder;
    builder.bytes = stream;
    return builder.file();
}

// Writes value little-endian over 4 bytes at the given offset; the uint32 cast writes negatives in
// two's complement.
std::string with_i32(std::string stream, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) stream[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return stream;
}

std::string with_i16(std::string stream, size_t at, int16_t value) {
    stream[at] = static_cast<char>(static_cast<uint16_t>(value) & 0xFF);
    stream[at + 1] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
    return stream;
}

struct Damaged {
    std::string name;
    std::string file;
};

// Every kind of damage, to a real file whose logical stream is `stream`.
std::vector<Damaged> damaged_versions(const std::string& stream, const FieldOffsets& at) {
    std::vector<Damaged> out;
    const std::string whole = block(stream);
    // The steps give about 60 cuts and flips of the raw file and about 150 of the stream. A floor
    // of 1 keeps short inputs advancing; a 6000-byte stream gets step 40.
    const size_t raw_step = std::max<size_t>(1, whole.size() / 60);
    for (size_t n = 0; n < whole.size(); n += raw_step) out.push_back({"file cut at " + std::to_string(n), whole.substr(0, n)});
    const size_t stream_step = std::max<size_t>(1, stream.size() / 150);
    for (size_t n = 0; n < stream.size(); n += stream_step)
        out.push_back({"stream cut at " + std::to_string(n), block(stream.substr(0, n))});
    for (size_t i = 0; i < stream.size(); i += stream_step) {
        std::string flipped = stream;
        // Alternating masks give both full-byte flips and top-bit flips.
        flipped[i] = static_cast<char>(flipped[i] ^ (i % 2 ? 0xFF : 0x80));
        out.push_back({"stream byte flipped at " + std::to_string(i), block(flipped)});
    }
    for (size_t i = 0; i < whole.size(); i += raw_step) {
        std::string flipped = whole;
        // Raw-file flips land in block lengths and compressed data, so some damage reaches zlib
        // itself.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x10);
        out.push_back({"file byte flipped at " + std::to_string(i), flipped});
    }
    for (size_t offset : at.counts) {
        // Every count position gets a huge, a large and a negative value.
        for (int32_t count : {2147483647, 100000, -1})
            out.push_back({"count " + std::to_string(count) + " at " + std::to_string(offset),
                           block(with_i32(stream, offset, count))});
    }
    for (size_t offset : at.strings) {
        // Every string position gets a negative and a maximal length.
        for (int16_t length : {int16_t{-1}, int16_t{32767}})
            out.push_back({"string length " + std::to_string(length) + " at " + std::to_string(offset),
                           block(with_i16(stream, offset, length))});
    }
    out.push_back({"garbage block after the data", whole + block(std::string(500, '\x7F'))});
    out.push_back({"garbage after the data", whole + std::string("\xFF\xFF\xFF\x7F junk", 9)});
    // A length prefix for a block of the named size goes ahead of the real file.
    out.push_back({"two megabyte block claimed", std::string("\x80\x84\x1E\x00", 4) + whole});
    out.push_back({"data doubled", block(stream + stream)});
    return out;
}

// Blocks of zeros that inflate past the staging buffer, and a file that
// is nothing but empty strings: real data, read as far as it goes.
std::vector<Damaged> hostile_files() {
    std::vector<Damaged> out;
    out.push_back({"inflates past a block", block(std::string(3000000, '\0'))});
    StreamBuilder many;
    // One adventurer whose kill list claims 300000 names, backed by 600000 zero bytes: two bytes
    // each, enough for that many empty i16-prefixed strings.
    many.i32(10001).i32(1).text("Many").i32(0).i32(0).i32(0).text("").text("").i32(300000);
    many.raw(std::string(600000, '\0'));
    out.push_back({"300000 empty kill names", many.file()});
    StreamBuilder negative;
    // After the name and one i32, the -5 lands on the first counted list.
    negative.i32(10001).i32(1).text("Neg").i32(3).i32(-5);
    out.push_back({"negative pit count", negative.file()});
    // A zero-byte file, then a block whose stream is empty.
    out.push_back({"no blocks", ""});
    out.push_back({"empty block", block("")});
    return out;
}

class DamagedFiles : public testing::Test {
protected:
    // Gives the first adventurer a kill entry, so the kill lists have a count and a string to
    // damage.
    DamagedFiles() {
        test_support::fill_world(good.world);
        auto& brom = *good.world.adventurers[0];
        brom.kill_names.push_back("dire kobold");
        brom.kill_xp.push_back(5);
        brom.kill_counts.push_back(2);
    }
    // Counts zlib failures and keeps the last message, so the test can show that flipped bytes
    // reach zlib.
    bm::ZlibFailure record_failures() {
        return [this](const std::string& message) { ++zlib_failures; last_failure = message; };
    }

    TempDir dir;
    PersistWorld good;
    int zlib_failures = 0;
    std::string last_failure;
};

TEST_F(DamagedFiles, SavedGamesLoadWhatTheyHoldAndPlayOn) {
    ASSERT_TRUE(bm::save_game(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_save(stream);
    // More than 20 count positions show that the walk followed the real layout rather than
    // stopping early.
    ASSERT_GT(at.counts.size(), 20u);

    PersistWorld player(3);
    bm::FileGameStore files(record_failures());
    test_support::ReplayStore store(files);
    auto cases = damaged_versions(stream, at);
    for (Damaged& extra : hostile_files()) cases.push_back(std::move(extra));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Damaged& c = cases[i];
        SCOPED_TRACE(c.name);
        // Every sixteenth case lets the replay write through to the real store. Saving after a
        // damaged load is exercised without writing on every case.
        store.write = i % 16 == 0;
        test_support::replay_saved_game(player.world, store, c.file);
        // What a damaged game wrote back reads again.
        if (store.write && bm::load_game(player.world, bm::SAVE_PATH, record_failures())) player.world.reset();
        // After each replay the world must be empty again, so no case leaks state into the next.
        ASSERT_TRUE(player.world.units.empty() && player.world.adventurers.empty());
    }
    EXPECT_GT(zlib_failures, 0) << "flipped file bytes reach zlib";
    EXPECT_EQ(last_failure.rfind("inflate error: ", 0), 0u) << last_failure;
}

TEST_F(DamagedFiles, RollsShowWhatTheyHoldAndPlayOn) {
    ASSERT_TRUE(bm::save_scores(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_roll(stream);

    test_support::ScreenFixture screens;
    PersistWorld player(5);
    player.world.map.generate(player.random);
    // A copy of the generated cave lets every replay start from the same map.
    const bm::CaveMap cave = player.world.map;
    bm::FileGameStore files(record_failures());
    test_support::ReplayStore store(files);
    auto cases = damaged_versions(stream, at);
    for (Damaged& extra : hostile_files()) cases.push_back(std::move(extra));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Damaged& c = cases[i];
        SCOPED_TRACE(c.name);
        store.write = i % 16 == 0;
        test_support::replay_roll(screens.context, player.world, store, cave, c.file);
        if (store.write) {
            // What the replay wrote is read back only to show that it loads without harm; the
            // result is ignored before the reset.
            bm::load_scores(player.world, bm::SCORE_PATH, record_failures());
            player.world.reset();
        }
    }
}

// A count the rest of the file cannot hold ends the reading there: nothing
// is allocated for it, and what came before stays.
TEST_F(DamagedFiles, ImpossibleCountsEndTheReading) {
    ASSERT_TRUE(bm::save_game(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_save(stream);
    // at.counts: [0] adventurers, [1] Brom's known_pit_x, [2] known_pit_y, ...
    const struct {
        int32_t count;
    } counts[] = {{2147483647}, {1 << 30}, {-1}};
    for (auto c : counts) {
        // at.counts[2] is the known_pit_y count. Whether huge or negative, the load still
        // succeeds, keeping the name and pit x values read before it. It stops there, so later
        // lists, the kobolds and next_unit_id keep their defaults.
        test_support::write_file("bad.dat", block(with_i32(stream, at.counts[2], c.count)));
        PersistWorld loaded;
        ASSERT_TRUE(bm::load_game(loaded.world, "bad.dat", record_failures()));
        ASSERT_EQ(loaded.world.adventurers.size(), 1u) << c.count;
        const bm::Adventurer& brom = *loaded.world.adventurers[0];
        EXPECT_EQ(brom.name, "Brom");
        EXPECT_EQ(brom.known_pit_x, (std::vector<int16_t>{3, -1}));
        EXPECT_TRUE(brom.known_pit_y.empty());
        EXPECT_TRUE(brom.kill_names.empty());
        EXPECT_EQ(brom.def, nullptr);
        EXPECT_TRUE(loaded.world.kobolds.empty());
        EXPECT_EQ(loaded.world.next_unit_id, 0);
    }
    // A thousand adventurers could never fit in what is left.
    test_support::write_file("bad.dat", block(with_i32(stream, at.counts[0], 1000)));
    PersistWorld loaded;
    // The load succeeds but keeps no adventurers, since the claimed count cannot fit.
    ASSERT_TRUE(bm::load_game(loaded.world, "bad.dat", record_failures()));
    EXPECT_TRUE(loaded.world.adventurers.empty());
}

}  // namespace
