// The saved game and the roll through the running program: Play resumes
// data/save/save.dat, the end of a game records its adventurers in
// data/save/score.dat and deletes the save, "Save/Quit" stores the game.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/text.h"
#include "persist/high_scores.h"
#include "persist/persist_fixture.h"
#include "persist/saved_game.h"
#include "support/live_player.h"

namespace {

using test_support::LivePlayer;

bool exists(const char* path) { return std::filesystem::exists(path); }

// The sample game, with the creature types the game itself loads.
void give_shipped_types(bm::World& world) {
    world.defs.load_object_files();
    for (const auto& adventurer : world.adventurers)
        if (adventurer->def) adventurer->def = world.defs.find_adventurer_def("KNIGHTERRANT");
    for (const auto& kobold : world.kobolds)
        if (kobold->def) kobold->def = world.defs.find_kobold_def("WHELP");
}

TEST(SavedGameInPlay, PlayResumesTheSaveAndTheEndOfTheGameRecordsItsAdventurers) {
    LivePlayer live(5150);
    live.send("frames 1\n");
    test_support::PersistWorld sample;
    test_support::fill_world(sample.world);
    give_shipped_types(sample.world);
    sample.world.mode = bm::WorldMode::Playing;
    ASSERT_TRUE(bm::save_game(sample.world, bm::SAVE_PATH, {}));

    live.send("click 38 18\nframes 2\n");
    bm::World& world = live.game().world;
    test_support::expect_same_game(sample.world, world);
    EXPECT_EQ(live.row(23).find("Name your cave"), std::string::npos) << "the saved game was not naming its cave";
    EXPECT_TRUE(exists(bm::SAVE_PATH)) << "loading keeps the file";

    // The last kobold dies: the save goes and the roll is written.
    while (!world.kobolds.empty()) world.kobolds.pop_back();
    live.send("frames 3\n");
    EXPECT_FALSE(exists(bm::SAVE_PATH));
    ASSERT_TRUE(exists(bm::SCORE_PATH));
    test_support::PersistWorld roll;
    roll.world.defs.load_object_files();
    bm::load_scores(roll.world, bm::SCORE_PATH);
    ASSERT_EQ(roll.world.adventurers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const bm::Adventurer& recorded = *roll.world.adventurers[i];
        EXPECT_EQ(recorded.name, sample.world.adventurers[i]->name);
        EXPECT_EQ(recorded.id, sample.world.adventurers[i]->id);
        EXPECT_TRUE(recorded.known_pit_x.empty() && recorded.known_pit_y.empty());
        EXPECT_EQ(recorded.target_announced, 0);
    }
    EXPECT_EQ(roll.world.adventurers[1]->death_text, " fell into a covered pit");

    // The title's "View High Scores" ranks them: Brom, retired with his
    // history, above Ilse's 0 and the nameless thief's.
    live.send("click 32 20\nframes 2\n");
    EXPECT_EQ(live.row(0).substr(0, 11), "High Scores");
    const bm::Adventurer& brom = *roll.world.adventurers[0];
    std::string first =
        brom.name + ", " + brom.def->name + ", still adventuring, " + bm::int_to_text(brom.total_xp()) + " XP.";
    if (!brom.def->title.empty()) first = brom.def->title + " " + first;
    EXPECT_EQ(live.row(2).substr(0, first.size()), first);
    EXPECT_EQ(live.row(4).substr(0, 28), "Ilse fell into a covered pit");
    EXPECT_EQ(live.row(5).substr(0, 34), " while exploring Dankhollow, 0 XP.");
}

TEST(SavedGameInPlay, SaveQuitStoresTheGameAndPlayResumesIt) {
    LivePlayer live(5151);
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    live.key("TAB");
    bm::World& world = live.game().world;
    ASSERT_EQ(world.kobolds.size(), 10u);
    ASSERT_TRUE(bm::save_game(world, "before.dat", {}));

    live.key("F10", 3);
    live.key("2", 1);
    live.key("2", 1);
    live.key("ENTER", 3);
    EXPECT_TRUE(exists(bm::SAVE_PATH));
    EXPECT_FALSE(exists(bm::SCORE_PATH));
    EXPECT_TRUE(world.kobolds.empty() && world.units.empty());
    EXPECT_EQ(live.row(18).substr(38, 4), "Play");

    live.send("click 38 18\nframes 2\n");
    ASSERT_TRUE(bm::save_game(world, "after.dat", {}));
    EXPECT_EQ(test_support::read_file("after.dat"), test_support::read_file("before.dat"))
        << "the game goes on exactly where it was left";
}

}  // namespace
