/*
 * Checks bm::save_game and bm::load_game against each other and against the exact byte layout.
 * Round trips compare worlds with expect_same_game. The layout and damage tests unpack the file
 * with the fixture's own decoder, edit the logical stream and rewrap it with StreamBuilder, so
 * only the content under test changes. Load outcomes are judged by LoadStatus and the exact
 * problem text. The StoredGames fixture drives saving and resuming through World::leave_game and
 * open_game with a FileGameStore. It also uses the atomic write hook to stop or kill a save at
 * each stage and check the file left behind.
 */
#include "persist/saved_game.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "persist/file_game_store.h"
#include "persist_fixture.h"
#include "support/temp_dir.h"
#include "system/atomic_file.h"
#include "system/files.h"

namespace {

using test_support::decode_stream;
using test_support::expect_same_game;
using test_support::fill_world;
using test_support::no_failure;
using test_support::PersistWorld;
using test_support::read_file;
using test_support::StreamCursor;
using test_support::TempDir;

TEST(SavedGame, RoundTripKeepsEverySavedField) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    // Paths and goals are not kept: a restored unit starts afresh.
    saved.world.units[2]->path_x = {13};
    saved.world.units[2]->path_y = {6};
    saved.world.units[2]->goal_x = 13;
    saved.world.units[2]->goal_y = 6;
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));

    PersistWorld loaded;
    ASSERT_EQ(bm::load_game(loaded.world, "save.dat").status, bm::LoadStatus::Loaded);
    expect_same_game(saved.world, loaded.world);
    for (const auto& unit : loaded.world.units) {
        EXPECT_TRUE(unit->path_x.empty() && unit->path_y.empty());
        EXPECT_EQ(unit->goal_x, -1);
    }

    // New records take ids from the saved counters, not from the largest id present.
    EXPECT_EQ(loaded.world.new_kobold().id, 5);
    EXPECT_EQ(loaded.world.new_adventurer().id, 6);
    EXPECT_EQ(loaded.world.new_critter().id, 8);
    EXPECT_EQ(loaded.world.new_unit(bm::UnitKind::Kobold, 5).id, 12);
    // Lookups by id work on the restored lists.
    EXPECT_EQ(loaded.world.find_adventurer(2)->name, "Ilse");
    EXPECT_EQ(loaded.world.find_critter(3)->name, "glowing tick");
}

TEST(SavedGame, TypesThatNoLongerExistLoadWithoutType) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    // The two new types are registered only in the saved world's definitions, so the loading world
    // finds neither id.
    saved.world.adventurers[0]->def = &saved.world.defs.add_adventurer_def("PALADIN");
    saved.world.kobolds[0]->def = &saved.world.defs.add_kobold_def("KOBOLD_SHAMAN");
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));

    PersistWorld loaded;  // knows neither type
    ASSERT_EQ(bm::load_game(loaded.world, "save.dat").status, bm::LoadStatus::Loaded);
    // An unknown type must not shift the stream: the count and every later field still read
    // correctly.
    ASSERT_EQ(loaded.world.adventurers.size(), 3u);
    EXPECT_EQ(loaded.world.adventurers[0]->def, nullptr);
    EXPECT_EQ(loaded.world.adventurers[0]->name, "Brom") << "the rest of the record reads on";
    EXPECT_EQ(loaded.world.kobolds[0]->def, nullptr);
    EXPECT_EQ(loaded.world.kobolds[0]->carried, 3);
    EXPECT_EQ(loaded.world.adventurers[2]->def, loaded.world.defs.find_adventurer_def("THIEF"));

    // Definitions missing or damaged this run must not strip the types for
    // good: saved again, the file is the same, byte for byte.
    ASSERT_TRUE(bm::save_game(loaded.world, "again.dat", no_failure()));
    EXPECT_EQ(read_file("again.dat"), read_file("save.dat"));
    PersistWorld knowing;
    knowing.world.defs.add_adventurer_def("PALADIN");
    knowing.world.defs.add_kobold_def("KOBOLD_SHAMAN");
    // The same file, read by a world that knows both ids, gets the types back.
    ASSERT_EQ(bm::load_game(knowing.world, "again.dat").status, bm::LoadStatus::Loaded);
    EXPECT_EQ(test_support::type_of(knowing.world.adventurers[0]->def), "PALADIN");
    EXPECT_EQ(test_support::type_of(knowing.world.kobolds[0]->def), "KOBOLD_SHAMAN");
}

// Lists that belong together but came out of the file uneven are cut to
// their common length by the loader, once; the rules never see them uneven.
TEST(SavedGame, UnevenListsAreEvenedAtLoad) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    // Brom's known_pit_x has 2 entries and known_pit_y has 1 after the pop, so both load with 1.
    // kill_xp loses one, so kill_names and kill_counts are also cut to 1.
    bm::Adventurer& brom = *saved.world.adventurers[0];
    brom.known_pit_y.pop_back();
    brom.kill_xp.pop_back();
    // pit_y is cut to 4 and pit_critter_name to 6, and the test expects all five pit lists to load
    // at 4, the shortest.
    saved.world.map.pit_y.resize(4);
    saved.world.map.pit_critter_name.resize(6);
    saved.world.map.entrance_x.pop_back();
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));

    PersistWorld loaded;
    ASSERT_EQ(bm::load_game(loaded.world, "save.dat").status, bm::LoadStatus::Loaded);
    const bm::Adventurer& back = *loaded.world.adventurers[0];
    EXPECT_EQ(back.known_pit_x, std::vector<int16_t>{3});
    EXPECT_EQ(back.known_pit_y, std::vector<int16_t>{4});
    EXPECT_EQ(back.kill_names, std::vector<std::string>{"kobold chief"});
    EXPECT_EQ(back.kill_counts, std::vector<int32_t>{1});
    const bm::CaveMap& map = loaded.world.map;
    for (size_t size : {map.pit_x.size(), map.pit_y.size(), map.pit_coverer.size(), map.pit_critters.size(),
                        map.pit_critter_name.size()})
        EXPECT_EQ(size, 4u);
    // entrance_x lost an entry before saving, so entrance_y is cut to match it.
    EXPECT_EQ(map.entrance_x.size(), saved.world.map.entrance_x.size());
    EXPECT_EQ(map.entrance_y.size(), map.entrance_x.size());
}

// Files the game did not write as they are: never loaded as a game to play on.
TEST(SavedGame, FilesNotReadWholeAreDamagedOrFinished) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));
    // The inflated logical stream, which each case below edits.
    const std::string stream = decode_stream(read_file("save.dat"));
    auto with_version = [&](int32_t version) {
        std::string changed = stream;
        // Overwrites the first four bytes, the version, low byte first. The cases use the values
        // on either side of the one the writer puts there.
        for (int i = 0; i < 4; ++i) changed[i] = static_cast<char>((static_cast<uint32_t>(version) >> (8 * i)) & 0xFF);
        return changed;
    };
    PersistWorld crowded_world;
    fill_world(crowded_world.world);
    // Adds adventurer units until they outnumber the map's cells by one.
    while (crowded_world.world.units.size() <= static_cast<size_t>(bm::MAP_CELLS))
        crowded_world.world.new_unit(bm::UnitKind::Adventurer, 0);
    ASSERT_TRUE(bm::save_game(crowded_world.world, "crowded.dat", no_failure()));
    const std::string crowded = decode_stream(read_file("crowded.dat"));
    PersistWorld finished_world;
    fill_world(finished_world.world);
    while (!finished_world.world.kobolds.empty()) finished_world.world.kobolds.pop_back();
    ASSERT_TRUE(bm::save_game(finished_world.world, "finished.dat", no_failure()));
    const std::string finished = decode_stream(read_file("finished.dat"));

    const struct {
        const char* name;
        std::string stream;
        bm::LoadStatus status;
        const char* problem;
    } cases[] = {
        {"whole", stream, bm::LoadStatus::Loaded, ""},
        {"an older version", with_version(10000), bm::LoadStatus::Damaged, "unknown version 10000"},
        {"a newer version", with_version(10002), bm::LoadStatus::Damaged, "unknown version 10002"},
        {"cut by one byte", stream.substr(0, stream.size() - 1), bm::LoadStatus::Damaged, "the data ends too early"},
        {"a byte too many", stream + "x", bm::LoadStatus::Damaged, "bytes follow the data"},
        {"no living kobold", finished, bm::LoadStatus::Finished, ""},
        {"more units than cells", crowded, bm::LoadStatus::Damaged, "more creatures than the cave has cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::StreamBuilder file;
        // Every case is wrapped as a single block, so the framing is the same for all and only the
        // stream decides the result; the "whole" case checks that the rewrapped original still
        // loads.
        file.raw(c.stream);
        test_support::write_file("case.dat", file.file());
        PersistWorld loaded;
        const bm::LoadResult result = bm::load_game(loaded.world, "case.dat");
        EXPECT_EQ(result.status, c.status);
        // Loaded and Finished both come with an empty problem text.
        EXPECT_EQ(result.problem, c.problem);
    }
}

// An id the game could never have given (below 0, or at the top of its
// range where the number shown from it would overflow) makes the save
// damaged; the id just below the top is still a real one.
TEST(SavedGame, IdsOutOfRangeAreDamage) {
    TempDir dir;
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    const struct {
        const char* name;
        void (*change)(bm::World&);
        bm::LoadStatus status;
    } cases[] = {
        {"a kobold at the top", [](bm::World& w) { w.kobolds[0]->id = top; }, bm::LoadStatus::Damaged},
        {"a kobold just below it", [](bm::World& w) { w.kobolds[0]->id = top - 1; }, bm::LoadStatus::Loaded},
        {"a negative adventurer", [](bm::World& w) { w.adventurers[1]->id = -1; }, bm::LoadStatus::Damaged},
        {"a critter at the top", [](bm::World& w) { w.critters[0]->id = top; }, bm::LoadStatus::Damaged},
        {"a negative unit", [](bm::World& w) { w.units[0]->id = -7; }, bm::LoadStatus::Damaged},
        {"a negative counter", [](bm::World& w) { w.next_kobold_id = -1; }, bm::LoadStatus::Damaged},
        {"a counter at the top", [](bm::World& w) { w.next_unit_id = top; }, bm::LoadStatus::Loaded},
    };
    // Each case edits a freshly filled world, saves it and loads it again. Record ids at the top
    // of the range are damage, but a counter at the top still loads, so counters and ids are held
    // to different bounds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PersistWorld saved;
        fill_world(saved.world);
        c.change(saved.world);
        ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));
        PersistWorld loaded;
        const bm::LoadResult result = bm::load_game(loaded.world, "save.dat");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.problem, c.status == bm::LoadStatus::Damaged ? "an id is out of range" : "");
    }
}

// Reads one adventurer record off the stream and checks it against the world's.
void expect_adventurer_bytes(StreamCursor& in, const bm::Adventurer& a) {
    // One adventurer record in order: name, id, the known pit x and y lists, death text and place,
    // the three kill lists, xp budget, the announcement flag, then a type flag with the type id
    // only when the flag is set.
    EXPECT_EQ(in.text(), a.name);
    EXPECT_EQ(in.i32(), a.id);
    // Counts are ASSERTed, so a wrong count returns from this helper before it reads the wrong
    // number of elements; the caller then goes on from wherever the cursor stopped.
    ASSERT_EQ(in.i32(), static_cast<int32_t>(a.known_pit_x.size()));
    for (int16_t x : a.known_pit_x) EXPECT_EQ(in.i16(), x);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(a.known_pit_y.size()));
    for (int16_t y : a.known_pit_y) EXPECT_EQ(in.i16(), y);
    EXPECT_EQ(in.text(), a.death_text);
    EXPECT_EQ(in.text(), a.death_place);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(a.kill_names.size()));
    for (const std::string& name : a.kill_names) EXPECT_EQ(in.text(), name);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(a.kill_xp.size()));
    for (int32_t xp : a.kill_xp) EXPECT_EQ(in.i32(), xp);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(a.kill_counts.size()));
    for (int32_t count : a.kill_counts) EXPECT_EQ(in.i32(), count);
    EXPECT_EQ(in.i32(), a.xp_budget);
    EXPECT_EQ(in.u8(), a.target_announced);
    EXPECT_EQ(in.u8(), a.def ? 1 : 0);
    if (a.def) {
        EXPECT_EQ(in.text(), a.def->id);
    }
}

TEST(SavedGame, FileIsExactlyTheLayout) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    const bm::World& w = saved.world;
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));

    StreamCursor in(decode_stream(read_file("save.dat")));
    // The stream opens with version 10001 and then the adventurer count, 3.
    EXPECT_EQ(in.i32(), 10001);
    ASSERT_EQ(in.i32(), 3);
    for (const auto& a : w.adventurers) expect_adventurer_bytes(in, *a);

    // Each kobold record holds its id, carried value, type flag, and type id when flagged.
    ASSERT_EQ(in.i32(), 2);
    EXPECT_EQ(in.i32(), 1);  // id
    EXPECT_EQ(in.i32(), 3);  // carried
    EXPECT_EQ(in.u8(), 1);   // typed
    EXPECT_EQ(in.text(), "KOBOLD_WHELP");
    EXPECT_EQ(in.i32(), 4);
    EXPECT_EQ(in.i32(), -1);  // empty hands
    EXPECT_EQ(in.u8(), 0);    // no type, and no type id follows

    // Each critter record holds its id, name, line count and lines, then fg, bg and bright as
    // 16-bit values; the second critter reads 6, "", no lines, 7, -2, 0.
    ASSERT_EQ(in.i32(), 2);
    EXPECT_EQ(in.i32(), 3);
    EXPECT_EQ(in.text(), "glowing tick");
    ASSERT_EQ(in.i32(), 3);
    EXPECT_EQ(in.text(), "It glows.");
    EXPECT_EQ(in.text(), "");
    EXPECT_EQ(in.text(), "It ticks.");
    EXPECT_EQ(in.i16(), 2);
    EXPECT_EQ(in.i16(), 0);
    EXPECT_EQ(in.i16(), 1);
    EXPECT_EQ(in.i32(), 6);
    EXPECT_EQ(in.text(), "");
    EXPECT_EQ(in.i32(), 0);  // no lines
    EXPECT_EQ(in.i16(), 7);
    EXPECT_EQ(in.i16(), -2);
    EXPECT_EQ(in.i16(), 0);

    ASSERT_EQ(in.i32(), 4);
    // The position lets the test measure the unit section's size directly.
    const size_t units_start = in.position();
    for (const auto& unit : w.units) {
        EXPECT_EQ(in.i32(), unit->id);
        EXPECT_EQ(in.i32(), static_cast<int32_t>(unit->kind));
        EXPECT_EQ(in.i32(), unit->link);
        EXPECT_EQ(in.i16(), unit->x);
        EXPECT_EQ(in.i16(), unit->y);
    }
    // Each unit is 16 bytes: three 32-bit fields (id, kind, link) and two 16-bit coordinates, so 4
    // units make 64.
    EXPECT_EQ(in.position() - units_start, 4u * 16u);
    EXPECT_EQ(static_cast<int32_t>(w.units[1]->kind), 2) << "kobold";

    // The map, column by column.
    for (int32_t x = 0; x < 80; ++x)
        for (int32_t y = 0; y < 23; ++y) EXPECT_EQ(in.i16(), static_cast<int16_t>(w.map.cell(x, y))) << x << "," << y;
    // Each list goes out as a 32-bit count followed by its elements.
    auto numbers16 = [&](const std::vector<int16_t>& list) {
        ASSERT_EQ(in.i32(), static_cast<int32_t>(list.size()));
        for (int16_t v : list) EXPECT_EQ(in.i16(), v);
    };
    auto numbers32 = [&](const std::vector<int32_t>& list) {
        ASSERT_EQ(in.i32(), static_cast<int32_t>(list.size()));
        for (int32_t v : list) EXPECT_EQ(in.i32(), v);
    };
    numbers16(w.map.pit_x);
    numbers16(w.map.pit_y);
    numbers32(w.map.pit_coverer);
    numbers32(w.map.pit_critters);
    ASSERT_EQ(in.i32(), static_cast<int32_t>(w.map.pit_critter_name.size()));
    for (const std::string& name : w.map.pit_critter_name) EXPECT_EQ(in.text(), name);
    numbers16(w.map.entrance_x);
    numbers16(w.map.entrance_y);
    EXPECT_EQ(in.text(), "Dankhollow");

    // The tail holds the mode as one byte, then six 32-bit values: four id counters, the selected
    // kobold and the countdown.
    EXPECT_EQ(in.u8(), 1);     // naming the cave
    EXPECT_EQ(in.i32(), 12);   // next unit id
    EXPECT_EQ(in.i32(), 5);    // next kobold id
    EXPECT_EQ(in.i32(), 6);    // next adventurer id
    EXPECT_EQ(in.i32(), 8);    // next critter id
    EXPECT_EQ(in.i32(), 4);    // selected kobold
    EXPECT_EQ(in.i32(), 117);  // arrival countdown
    // at_end shows that no byte follows the last field.
    EXPECT_TRUE(in.at_end());
}

TEST(SavedGame, FileCutAfterTheKoboldsIsDamaged) {
    TempDir dir;
    PersistWorld saved;
    fill_world(saved.world);
    ASSERT_TRUE(bm::save_game(saved.world, "save.dat", no_failure()));
    const std::string stream = decode_stream(read_file("save.dat"));
    StreamCursor in(stream);
    // Walks past the version, the adventurer count, the three adventurers, the kobold count and
    // both kobold records, reading a type id only when its flag is set, so position() lands where
    // the critter section starts.
    in.i32();
    in.i32();
    for (const auto& a : saved.world.adventurers) expect_adventurer_bytes(in, *a);
    in.i32();
    for (int i = 0; i < 2; ++i) {
        in.i32();
        in.i32();
        if (in.u8()) in.text();
    }
    test_support::StreamBuilder cut;
    // Keeps only that prefix, so the loader runs out where the critter count should be.
    cut.raw(stream.substr(0, in.position()));
    test_support::write_file("save.dat", cut.file());

    PersistWorld loaded;
    const bm::LoadResult result = bm::load_game(loaded.world, "save.dat");
    EXPECT_EQ(result.status, bm::LoadStatus::Damaged);
    EXPECT_EQ(result.problem, "the data ends too early");
}

// The World reaches the files through the store.
class StoredGames : public testing::Test {
protected:
    // Runs after dir, game and store are all built; set_store lets leave_game and open_game reach
    // the files through store.
    StoredGames() {
        std::filesystem::create_directories("data/save");
        game.world.set_store(&store);
    }
    bool exists(const char* path) const { return std::filesystem::exists(path); }

    TempDir dir;
    PersistWorld game;
    bm::FileGameStore store{no_failure()};
};

TEST_F(StoredGames, LeavingWithKoboldsSavesAndOpeningResumes) {
    fill_world(game.world);
    // A second world filled the same way, to compare against after leave_game resets game.world.
    PersistWorld copy;
    fill_world(copy.world);
    game.world.leave_game();
    EXPECT_TRUE(exists(bm::SAVE_PATH));
    EXPECT_FALSE(exists(bm::SCORE_PATH));
    EXPECT_TRUE(game.world.kobolds.empty() && game.world.adventurers.empty()) << "reset after saving";

    game.world.open_game();
    expect_same_game(copy.world, game.world);
    // A resumed game has no turn pending and no queued sound, which reads as -1.
    EXPECT_EQ(game.world.turn_pending, 0);
    EXPECT_EQ(game.world.pending_sound(), -1);
    EXPECT_TRUE(exists(bm::SAVE_PATH)) << "loading keeps the file";

    // The end of the game: the save goes, the roll is written.
    store.delete_game();
    while (!game.world.kobolds.empty()) game.world.kobolds.pop_back();
    // With no kobold left, leave_game writes the roll and no save.
    game.world.leave_game();
    EXPECT_FALSE(exists(bm::SAVE_PATH));
    EXPECT_TRUE(exists(bm::SCORE_PATH));
    store.delete_game();  // a missing file is no error
}

TEST_F(StoredGames, LeavingAnEmptyWorldWritesNothingAndAMissingSaveStartsANewGame) {
    // With nothing in the world, leave_game writes neither file.
    game.world.leave_game();
    EXPECT_FALSE(exists(bm::SAVE_PATH));
    EXPECT_FALSE(exists(bm::SCORE_PATH));
    game.world.open_game();
    // Without a save, open_game starts a fresh game of 10 kobolds in naming mode.
    EXPECT_EQ(game.world.kobolds.size(), 10u);
    EXPECT_TRUE(game.world.naming());
}

#ifndef _WIN32
// A save killed at any point leaves a whole file: the old one until the
// rename, the new one after it. (Not on Windows, which has no fork to kill a
// copy of the test part-way.)
TEST_F(StoredGames, KilledSaveLeavesTheOldFileWhole) {
    fill_world(game.world);
    PersistWorld old_game;
    fill_world(old_game.world);
    ASSERT_TRUE(bm::save_game(game.world, bm::SAVE_PATH, no_failure()));
    const std::string old_file = read_file(bm::SAVE_PATH);

    // Changes that make the new file differ from the old one.
    game.world.map.cave_name = "Newer Hollow";
    game.world.arrival_countdown = 3;
    const struct {
        platform::AtomicWriteStage stage;
        bool new_file_in_place;
    } stages[] = {{platform::AtomicWriteStage::HalfWritten, false},
                  {platform::AtomicWriteStage::Synced, false},
                  {platform::AtomicWriteStage::Renamed, true}};
    for (const auto& s : stages) {
        // Each stage runs in a forked child. The hook kills the child with SIGKILL when the writer
        // reports that stage, so no cleanup code in the writer runs.
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            platform::set_atomic_write_hook([stage = s.stage](platform::AtomicWriteStage reached) {
                if (reached == stage) ::kill(::getpid(), SIGKILL);
                return true;
            });
            bm::save_game(game.world, bm::SAVE_PATH, {});
            // If the stage is never reached, the child leaves through _exit(0), skipping gtest's
            // exit handling, and the WIFSIGNALED check then fails in the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        PersistWorld loaded;
        ASSERT_EQ(bm::load_game(loaded.world, bm::SAVE_PATH).status, bm::LoadStatus::Loaded);
        // Before Renamed the file is byte for byte the old one; at Renamed the new game has
        // replaced it.
        if (s.new_file_in_place) {
            expect_same_game(game.world, loaded.world);
        } else {
            EXPECT_EQ(read_file(bm::SAVE_PATH), old_file);
            expect_same_game(old_game.world, loaded.world);
        }
        // Puts the old game back, so each stage starts from the same file.
        ASSERT_TRUE(bm::save_game(old_game.world, bm::SAVE_PATH, no_failure()));
    }
}
#endif

TEST_F(StoredGames, FailedSaveLeavesTheOldFile) {
    fill_world(game.world);
    ASSERT_TRUE(bm::save_game(game.world, bm::SAVE_PATH, no_failure()));
    const std::string old_file = read_file(bm::SAVE_PATH);
    game.world.map.cave_name = "Lost";
    for (auto stage : {platform::AtomicWriteStage::HalfWritten, platform::AtomicWriteStage::Synced}) {
        // The hook returns false at the chosen stage, which makes the write fail there; every
        // other stage passes.
        platform::set_atomic_write_hook([stage](platform::AtomicWriteStage reached) { return reached != stage; });
        EXPECT_FALSE(bm::save_game(game.world, bm::SAVE_PATH, no_failure()));
        // Cleared so later saves run without the hook.
        platform::set_atomic_write_hook(nullptr);
        EXPECT_EQ(read_file(bm::SAVE_PATH), old_file);
    }
    // Only save.dat is left in the directory, so the failed writes left no other file behind.
    EXPECT_EQ(platform::list_directory("data/save"), std::vector<std::string>{"save.dat"});
}

}  // namespace
