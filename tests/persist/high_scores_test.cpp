/*
 * Checks the high-score roll file. save_scores writes each adventurer without its known pits or
 * announced target, and clears both on the live adventurer too. The decoded stream is then checked
 * field by field. load_scores appends the roll to a world and moves next_adventurer_id past the
 * highest id it read, stopping at the int32 maximum instead of wrapping. A missing file adds
 * nothing and leaves the counter alone.
 */
#include "persist/high_scores.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/saved_game.h"
#include "persist_fixture.h"
#include "support/temp_dir.h"

namespace {

using test_support::adventurer_with;
using test_support::decode_stream;
using test_support::give_kills;
using test_support::no_failure;
using test_support::PersistWorld;
using test_support::read_file;
using test_support::StreamCursor;
using test_support::TempDir;

TEST(HighScores, RollIsWrittenWithoutPitsOrAnnouncementsAndReadBackAfterEarlierIds) {
    TempDir dir;
    PersistWorld ended;
    bm::Adventurer& brom = adventurer_with(ended.world, 0, "Brom", "KNIGHT");
    brom.known_pit_x = {4};
    brom.known_pit_y = {5};
    brom.target_announced = 1;
    give_kills(brom, {"kobold whelp"}, {10}, {3});
    brom.xp_budget = 77;
    bm::Adventurer& ilse = adventurer_with(ended.world, 7, "Ilse");
    ilse.death_text = " fell into a covered pit";
    ilse.death_place = "while exploring Mudhole";
    ASSERT_TRUE(bm::save_scores(ended.world, "score.dat", no_failure()));
    // Saving strips the pits and the announcement from the adventurer in the world, not only from
    // the file.
    EXPECT_TRUE(brom.known_pit_x.empty() && brom.known_pit_y.empty());
    EXPECT_EQ(brom.target_announced, 0);

    StreamCursor in(decode_stream(read_file("score.dat")));
    // The stream opens with the format version 10001, then the number of adventurers, 2.
    EXPECT_EQ(in.i32(), 10001);
    EXPECT_EQ(in.i32(), 2);
    EXPECT_EQ(in.text(), "Brom");
    EXPECT_EQ(in.i32(), 0);
    EXPECT_EQ(in.i32(), 0);  // no known pits
    EXPECT_EQ(in.i32(), 0);
    EXPECT_EQ(in.text(), "");
    EXPECT_EQ(in.text(), "");
    // The kill list: one name, "kobold whelp", then the two number lists give_kills was given,
    // each as a count of 1 and its one value, 10 and then 3.
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.text(), "kobold whelp");
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.i32(), 10);
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.i32(), 3);
    EXPECT_EQ(in.i32(), 77);
    EXPECT_EQ(in.u8(), 0);  // target not announced
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.text(), "KNIGHT");
    EXPECT_EQ(in.text(), "Ilse");
    // Only the head of Ilse's record is checked: her name, then her id 7.
    EXPECT_EQ(in.i32(), 7);

    // A new game appends the roll after nothing and takes ids after it.
    PersistWorld next;
    bm::load_scores(next.world, "score.dat");
    ASSERT_EQ(next.world.adventurers.size(), 2u);
    test_support::expect_same_adventurer(brom, *next.world.adventurers[0]);
    test_support::expect_same_adventurer(ilse, *next.world.adventurers[1]);
    // The highest id read is 7, so the counter is 7 + 1 = 8, and the next adventurer made takes
    // it.
    EXPECT_EQ(next.world.next_adventurer_id, 8);
    EXPECT_EQ(next.world.new_adventurer().id, 8);

    // No file: nothing added, nothing changed.
    PersistWorld none;
    bm::load_scores(none.world, "missing.dat");
    EXPECT_TRUE(none.world.adventurers.empty());
    EXPECT_EQ(none.world.next_adventurer_id, 0);
}

TEST(HighScores, TopIdDoesNotOverflowTheCounter) {
    TempDir dir;
    PersistWorld ended;
    adventurer_with(ended.world, 2147483647, "Last");
    ASSERT_TRUE(bm::save_scores(ended.world, "score.dat", no_failure()));
    PersistWorld next;
    bm::load_scores(next.world, "score.dat");
    // With a top id of 2147483647, adding one would overflow int32, so the counter stays at the
    // top id.
    EXPECT_EQ(next.world.next_adventurer_id, 2147483647);
}

}  // namespace
