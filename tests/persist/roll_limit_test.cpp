// The game reads back whatever it writes: a file that would pass the read
// bound is refused when written, and a roll that outgrows its share loses
// its oldest adventurers as it is written, never the whole roll on reading.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/compressed_file.h"
#include "persist/file_game_store.h"
#include "persist/high_scores.h"
#include "persist_fixture.h"
#include "support/temp_dir.h"

namespace {

using test_support::PersistWorld;
using test_support::read_file;
using test_support::TempDir;

TEST(RollLimit, AWriterRefusesMoreThanTheGameReadsBack) {
    TempDir dir;
    test_support::write_file("file.dat", "old");
    bm::CompressedFile file;
    ASSERT_TRUE(file.open("file.dat", false));
    const std::string block(bm::PLAIN_CAPACITY, 'x');
    for (size_t written = 0; written < bm::MAX_PLAIN_BYTES; written += block.size())
        ASSERT_TRUE(file.write_bytes(block.data(), block.size()));
    EXPECT_FALSE(file.write_i32(1));
    file.flush();
    EXPECT_FALSE(file.close());
    EXPECT_NE(file.problem().find("larger than the 8000000 bytes the game reads back"), std::string::npos)
        << file.problem();
    EXPECT_EQ(read_file("file.dat"), "old");
}

// The record sizes the trimming counts are the bytes written.
TEST(RollLimit, RecordBytesAreTheBytesWritten) {
    TempDir dir;
    PersistWorld sample;
    test_support::fill_world(sample.world);
    sample.world.adventurers[1]->name = std::string(bm::MAX_STRING_LENGTH + 1, 'n');  // written empty
    ASSERT_TRUE(bm::save_scores(sample.world, "roll.dat", {}));
    int64_t records = 0;
    for (const auto& adventurer : sample.world.adventurers)
        records += static_cast<int64_t>(bm::adventurer_record_bytes(*adventurer));
    bm::CompressedFile file;
    ASSERT_TRUE(file.open("roll.dat", true));
    EXPECT_EQ(file.bytes_left(), 4 + 4 + records);  // the version, the count
}

// A roll grown past its share (the campaign's 8 MB) with a game in progress:
// written, it keeps its newest adventurers and the one in the cave, the
// player is told, and both files read back whole.
TEST(RollLimit, AnOvergrownRollIsTrimmedWhenWrittenAndReadsBack) {
    TempDir dir;
    std::filesystem::create_directories("data/save");
    PersistWorld game;
    const int32_t count = 900;
    for (int32_t id = 0; id < count; ++id)
        test_support::adventurer_with(game.world, id, std::string(9000, 'a') + std::to_string(id), "KNIGHT");
    bm::Unit& in_cave = game.world.restore_unit();
    in_cave.kind = bm::UnitKind::Adventurer;
    in_cave.link = 0;
    bm::Kobold& kobold = game.world.restore_kobold();
    kobold.id = 0;

    std::vector<std::string> told;
    bm::FileGameStore store{
        {}, [&](const std::string& caption, const std::string& text) { told.push_back(caption + ": " + text); }};
    store.save_game(game.world);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("High scores: The roll of adventurers grew past 7500000 bytes; its ", 0), 0u) << told[0];
    PersistWorld saved;
    ASSERT_EQ(bm::load_game(saved.world, bm::SAVE_PATH).status, bm::LoadStatus::Loaded);
    ASSERT_LT(saved.world.adventurers.size(), static_cast<size_t>(count));
    EXPECT_EQ(saved.world.adventurers.front()->id, 0) << "in the cave";
    EXPECT_EQ(saved.world.adventurers[1]->id, count - static_cast<int32_t>(saved.world.adventurers.size()) + 1);
    EXPECT_EQ(saved.world.adventurers.back()->id, count - 1);

    store.save_scores(game.world);
    EXPECT_EQ(told.size(), 1u) << "already within its share";
    PersistWorld roll;
    EXPECT_EQ(bm::load_scores(roll.world, bm::SCORE_PATH).status, bm::LoadStatus::Loaded);
    EXPECT_EQ(roll.world.adventurers.size(), saved.world.adventurers.size());
}

}  // namespace
