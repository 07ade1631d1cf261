// Replays a corpus of damaged saved games and rolls: a real file cut at many
// points, flipped bytes, huge and negative counts, negative string lengths,
// broken blocks. Nothing may crash, hang or grow without bound (the
// sanitizer build runs this too); a file that cannot be read whole is moved
// aside, byte for byte, the player is told, and the game goes on without it.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/file_game_store.h"
#include "persist/high_scores.h"
#include "persist/persist_fixture.h"
#include "persist/saved_game.h"
#include "support/replay.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"
#include "system/files.h"

namespace {

using test_support::PersistWorld;
using test_support::StreamBuilder;
using test_support::StreamCursor;
using test_support::TempDir;

// Where the counts and the string lengths sit in a logical stream.
struct FieldOffsets {
    // Offset in the decoded stream of each i32 count, taken before the count is read.
    std::vector<size_t> counts;
    // Offset of each string's length field, overwritten below with 16-bit lengths.
    std::vector<size_t> strings;
};

// The offset is recorded before reading so damaged_versions can overwrite exactly this field.
void walk_string(StreamCursor& in, FieldOffsets& at) {
    at.strings.push_back(in.position());
    in.text();
}

int32_t walk_count(StreamCursor& in, FieldOffsets& at) {
    at.counts.push_back(in.position());
    return in.i32();
}

// A count followed by that many 2- or 4-byte numbers; a zero or negative count reads nothing more.
void walk_numbers(StreamCursor& in, FieldOffsets& at, int width) {
    for (int32_t n = walk_count(in, at); n > 0; --n) width == 2 ? (void)in.i16() : (void)in.i32();
}

void walk_strings(StreamCursor& in, FieldOffsets& at) {
    for (int32_t n = walk_count(in, at); n > 0; --n) walk_string(in, at);
}

// Mirrors one adventurer's field order in the stream. If that order changes, this walk must change
// with it, or the recorded offsets land on the wrong bytes. The last string is present only when
// its flag byte is non-zero.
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
        if (in.u8()) walk_string(in, at);
    }
}

// Walks a whole saved game: a leading i32, the adventurers, three lists of records, MAP_CELLS
// 16-bit cells, then number and string lists and one string.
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
    // Exactly 25 bytes remain after the last walked string; this fixed tail holds no counts or
    // strings, so it gets no offsets.
    EXPECT_EQ(stream.size() - in.position(), 25u);
    return at;
}

// A roll is a leading i32 and the adventurers, and nothing may follow.
FieldOffsets walk_roll(const std::string& stream) {
    FieldOffsets at;
    StreamCursor in(stream);
    in.i32();
    walk_adventurers(in, at);
    EXPECT_TRUE(in.at_end());
    return at;
}

// Wraps a logical stream as a file through StreamBuilder::file, so damage made to the stream
// reaches the loader inside a well-formed outer file.
std::string block(const std::string& stream) {
    StreamBuilder builder;
    builder.bytes = stream;
    return builder.file();
}

// Writes the value little-endian over 4 bytes at `at`; for example, -1 becomes four 0xFF bytes.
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
    bool surely_damaged = true;  // a flipped byte may still leave a whole file
};

// Every kind of damage, to a real file whose logical stream is `stream`.
std::vector<Damaged> damaged_versions(const std::string& stream, const FieldOffsets& at) {
    std::vector<Damaged> out;
    const std::string whole = block(stream);
    // About 60 cut and flip points across the file, at least one byte apart; a 3000-byte file
    // steps by 50.
    const size_t raw_step = std::max<size_t>(1, whole.size() / 60);
    for (size_t n = 0; n < whole.size(); n += raw_step)
        out.push_back({"file cut at " + std::to_string(n), whole.substr(0, n)});
    // About 150 points through the stream, for cuts and for flips.
    const size_t stream_step = std::max<size_t>(1, stream.size() / 150);
    for (size_t n = 0; n < stream.size(); n += stream_step)
        out.push_back({"stream cut at " + std::to_string(n), block(stream.substr(0, n))});
    for (size_t i = 0; i < stream.size(); i += stream_step) {
        std::string flipped = stream;
        // Odd offsets flip every bit and even offsets only the top bit.
        flipped[i] = static_cast<char>(flipped[i] ^ (i % 2 ? 0xFF : 0x80));
        out.push_back({"stream byte flipped at " + std::to_string(i), block(flipped), false});
    }
    for (size_t i = 0; i < whole.size(); i += raw_step) {
        std::string flipped = whole;
        // Flipping bit 4 of the file bytes damages the compressed data itself; the save test
        // expects at least one such case to report an inflate error.
        flipped[i] = static_cast<char>(flipped[i] ^ 0x10);
        out.push_back({"file byte flipped at " + std::to_string(i), flipped, false});
    }
    for (size_t offset : at.counts) {
        // For each count: far too large, large, and negative.
        for (int32_t count : {2147483647, 100000, -1})
            out.push_back({"count " + std::to_string(count) + " at " + std::to_string(offset),
                           block(with_i32(stream, offset, count))});
    }
    for (size_t offset : at.strings) {
        // For each string: a negative length, and the largest 16-bit length.
        for (int16_t length : {int16_t{-1}, int16_t{32767}})
            out.push_back({"string length " + std::to_string(length) + " at " + std::to_string(offset),
                           block(with_i16(stream, offset, length))});
    }
    out.push_back({"garbage block after the data", whole + block(std::string(500, '\x7F'))});
    out.push_back({"garbage after the data", whole + std::string("\xFF\xFF\xFF\x7F junk", 9)});
    // A prefix that claims a two-million-byte block ahead of the real file.
    out.push_back({"two megabyte block claimed", std::string("\x80\x84\x1E\x00", 4) + whole});
    // The stream repeated, so a second copy of the data follows the whole game.
    out.push_back({"data doubled", block(stream + stream)});
    return out;
}

// Blocks of zeros that inflate past the staging buffer, and a file that
// is nothing but empty strings: real data, read as far as it goes.
std::vector<Damaged> hostile_files() {
    std::vector<Damaged> out;
    // Three million zero bytes compress small but inflate past the staging buffer.
    out.push_back({"inflates past a block", block(std::string(3000000, '\0'))});
    StreamBuilder many;
    // One adventurer, "Many", whose string list claims 300000 entries. The 600000 zero bytes after
    // it give each entry a 2-byte length of zero, so the list is real data that fills the file
    // exactly.
    many.i32(10001).i32(1).text("Many").i32(0).i32(0).i32(0).text("").text("").i32(300000);
    many.raw(std::string(600000, '\0'));
    out.push_back({"300000 empty kill names", many.file()});
    StreamBuilder negative;
    // The field after the name is 3, and the first count that follows is -5.
    negative.i32(10001).i32(1).text("Neg").i32(3).i32(-5);
    out.push_back({"negative pit count", negative.file()});
    out.push_back({"no blocks", ""});
    // No blocks at all, then a block with nothing inside.
    out.push_back({"empty block", block("")});
    return out;
}

class DamagedFiles : public testing::Test {
protected:
    // Giving Brom one kill makes the kill lists non-empty, so walk_save records offsets for their
    // counts and strings.
    DamagedFiles() {
        test_support::fill_world(good.world);
        auto& brom = *good.world.adventurers[0];
        brom.kill_names.push_back("dire kobold");
        brom.kill_xp.push_back(5);
        brom.kill_counts.push_back(2);
    }
    bm::TellPlayer record_tells() {
        return [this](const std::string&, const std::string& text) { told.push_back(text); };
    }
    // The files moved aside since the last call, removed after their bytes are taken.
    std::vector<std::string> take_set_aside(const std::string& path) {
        std::vector<std::string> bytes;
        // Set-aside copies are named after the file plus ".damaged-". rfind(name, 0) == 0 tests
        // that prefix, and removing each copy leaves the next case to find only its own.
        const std::string name = path.substr(path.find_last_of('/') + 1) + ".damaged-";
        for (const std::string& entry : platform::list_directory("data/save")) {
            if (entry.rfind(name, 0) != 0) continue;
            bytes.push_back(test_support::read_file("data/save/" + entry));
            platform::remove_file("data/save/" + entry);
        }
        return bytes;
    }
    // Every case either loads whole or is set aside whole, with a word to the player.
    void check_outcome(const Damaged& c, const std::string& path, size_t told_before) {
        const std::vector<std::string> aside = take_set_aside(path);
        // Nothing was told, so the file loaded; only a flipped byte may end this way, and it must
        // leave no copy aside.
        if (told.size() == told_before) {
            EXPECT_FALSE(c.surely_damaged) << "a damaged file was taken for whole";
            EXPECT_TRUE(aside.empty());
            return;
        }
        EXPECT_NE(told.back().find(path + " could not be read whole"), std::string::npos) << told.back();
        ASSERT_EQ(aside.size(), 1u) << told.back();
        // A byte-for-byte comparison with the damaged input.
        EXPECT_TRUE(aside[0] == c.file) << "the file moved aside is the file as it was";
    }

    TempDir dir;
    PersistWorld good;
    std::vector<std::string> told;
};

TEST_F(DamagedFiles, DamagedSavesAreSetAsideAndNeverPlayedOn) {
    ASSERT_TRUE(bm::save_game(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_save(stream);
    // More than 20 counts shows the walk reached the lists past the adventurers.
    ASSERT_GT(at.counts.size(), 20u);

    PersistWorld player(3);
    player.world.map.generate(player.random);
    // A copy of the generated cave is kept for the store's new_cave before the world is reset.
    const bm::CaveMap cave = player.world.map;
    player.world.reset();
    bm::FileGameStore files({}, record_tells());
    test_support::ReplayStore store(files);
    store.new_cave = &cave;
    auto cases = damaged_versions(stream, at);
    for (Damaged& extra : hostile_files()) cases.push_back(std::move(extra));
    bool zlib_failure_told = false;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Damaged& c = cases[i];
        SCOPED_TRACE(c.name);
        // One case in sixteen lets the store write back, so writing is exercised too.
        store.write = i % 16 == 0;
        const size_t told_before = told.size();
        test_support::replay_saved_game(player.world, store, c.file);
        check_outcome(c, bm::SAVE_PATH, told_before);
        if (told.size() > told_before && told.back().find("inflate error") != std::string::npos)
            zlib_failure_told = true;
        // What the game wrote back reads again, whole.
        if (store.write && std::filesystem::exists(bm::SAVE_PATH)) {
            EXPECT_NE(bm::load_game(player.world, bm::SAVE_PATH).status, bm::LoadStatus::Damaged);
            player.world.reset();
        }
        // After every case the world holds no units or adventurers, so nothing read from a damaged
        // file carries into the next case.
        ASSERT_TRUE(player.world.units.empty() && player.world.adventurers.empty());
    }
    EXPECT_TRUE(zlib_failure_told) << "flipped file bytes reach zlib";
}

TEST_F(DamagedFiles, DamagedRollsAreSetAsideAndNeverShown) {
    ASSERT_TRUE(bm::save_scores(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_roll(stream);

    test_support::ScreenFixture screens;
    PersistWorld player(5);
    player.world.map.generate(player.random);
    const bm::CaveMap cave = player.world.map;
    bm::FileGameStore files({}, record_tells());
    test_support::ReplayStore store(files);
    auto cases = damaged_versions(stream, at);
    for (Damaged& extra : hostile_files()) cases.push_back(std::move(extra));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Damaged& c = cases[i];
        SCOPED_TRACE(c.name);
        // The same one-in-sixteen write-back as the save test.
        store.write = i % 16 == 0;
        const size_t told_before = told.size();
        test_support::replay_roll(screens.context, player.world, store, cave, c.file);
        check_outcome(c, bm::SCORE_PATH, told_before);
        if (store.write) {
            // A roll the game wrote back must load as Loaded, not merely avoid Damaged.
            EXPECT_EQ(bm::load_scores(player.world, bm::SCORE_PATH).status, bm::LoadStatus::Loaded);
            player.world.reset();
        }
    }
}

// A count the rest of the file cannot hold makes the file damaged before
// anything is allocated for it.
TEST_F(DamagedFiles, ImpossibleCountsMakeTheFileDamaged) {
    ASSERT_TRUE(bm::save_game(good.world, "good.dat", {}));
    const std::string stream = test_support::decode_stream(test_support::read_file("good.dat"));
    const FieldOffsets at = walk_save(stream);
    // at.counts: [0] adventurers, [1] Brom's known_pit_x, [2] known_pit_y, ...
    const struct {
        size_t field;
        int32_t count;
        const char* problem;
    } cases[] = {
        {2, 2147483647, "a list is longer than the file"},
        {2, 1 << 30, "a list is longer than the file"},
        {2, -1, "a list has a negative length"},
        {0, 1000, "a list is longer than the file"},  // a thousand adventurers could never fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        test_support::write_file("bad.dat", block(with_i32(stream, at.counts[c.field], c.count)));
        PersistWorld loaded;
        const bm::LoadResult result = bm::load_game(loaded.world, "bad.dat");
        EXPECT_EQ(result.status, bm::LoadStatus::Damaged);
        EXPECT_EQ(result.problem, c.problem);
        // At most one adventurer remains, so the bad count was rejected before anything was built
        // for it.
        EXPECT_LE(loaded.world.adventurers.size(), 1u);
    }
}

}  // namespace
