/*
 * Exercises World's game life cycle and its turn loop. It covers opening a new or saved game
 * through a GameStore, leaving and resetting, critter births and adventurer arrivals in run_turn,
 * waiting, kobold strength, and the sound requests a turn gathers and plays. ScriptedStore takes
 * the place of the game files: it logs each call in order and fills the World with a fixed saved
 * game or two returning adventurers. Tests can then check both which files a path touches and the
 * state it leaves behind. The sound tests read the fixture's RecordingAudio, where each started
 * effect is text that names its slot.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "world/world_fixture.h"

namespace {

using bm::UnitKind;
using test_support::Cell;
using test_support::cell_of;
using test_support::goal_of;
using test_support::scripted_random;
using test_support::WorldFixture;

// The effect slot a recorded "effect N" played.
int effect_slot(const std::string& started) { return std::stoi(started.substr(7)); }

// Remembers what the World asked of its files, and can hand back a saved game.
class ScriptedStore final : public bm::GameStore {
public:
    // Returning false sends open_game on to carve a new cave. Returning true leaves one kobold
    // with id 4 and its unit 12 at (3, 3), in a cave that is floor everywhere.
    bool load_game(bm::World& world) override {
        calls.push_back("load_game");
        if (!has_saved_game) return false;
        bm::Kobold& kobold = world.restore_kobold();
        kobold.id = 4;
        bm::Unit& unit = world.restore_unit();
        unit.id = 12;
        unit.kind = UnitKind::Kobold;
        unit.link = 4;
        unit.x = 3;
        unit.y = 3;
        // Because every cell is floor, the visibility check at (40, 20) in
        // ASavedGameIsContinuedAsItWasLeft shows that opening a saved game still marks the cells
        // seen.
        world.map.cells.fill(bm::CellKind::Floor);
        world.selected_kobold = 4;
        world.mode = bm::WorldMode::Playing;
        world.arrival_countdown = 17;
        return true;
    }
    void save_game(bm::World& world) override {
        calls.push_back("save_game");
        // Only the kobold count is kept, which is enough to show that save_game ran while kobolds
        // were still alive.
        saved_kobolds = world.kobolds.size();
    }
    void load_scores(bm::World& world) override {
        calls.push_back("load_scores");
        // Two returning adventurers, with ids 3 and 7, leave next_adventurer_id at 8.
        for (int32_t id : {3, 7}) {
            bm::Adventurer& adventurer = world.restore_adventurer();
            adventurer.id = id;
            world.next_adventurer_id = id + 1;
        }
    }
    void save_scores(bm::World& world) override {
        calls.push_back("save_scores");
        // Records each adventurer's total_xp at the moment of saving, so the test sees what
        // retirement added before the scores were written.
        for (const auto& adventurer : world.adventurers) scored_kills.push_back(adventurer->total_xp());
    }

    bool has_saved_game = false;
    std::vector<std::string> calls;
    size_t saved_kobolds = 0;
    std::vector<int32_t> scored_kills;
};

TEST(OpenGame, ANewGameHasTenKoboldsInAFreshCave) {
    WorldFixture fixture(77);
    bm::World& world = fixture.world;
    ScriptedStore store;
    world.set_store(&store);
    // The counters, the pending sound, turn_pending and waiting are dirtied first, so the test
    // shows that open_game clears each of them.
    world.next_kobold_id = 40;
    world.next_unit_id = 40;
    world.sounds.pending_sound = bm::SOUND_ADVENTURER_KILLS;
    world.turn_pending = 1;
    world.set_waiting(true);

    world.open_game();

    // No saved game exists, so a new cave is carved and then the scores are loaded, in that order.
    EXPECT_EQ(store.calls, (std::vector<std::string>{"load_game", "load_scores"}));
    ASSERT_EQ(world.kobolds.size(), 10u);
    ASSERT_EQ(world.units.size(), 10u);
    std::set<std::pair<int, int>> cells;
    // Kobold i, unit i and the link between them all share the index. Each kobold stands on a
    // visible, non-wall cell, and no two share a cell.
    for (size_t i = 0; i < 10; ++i) {
        const bm::Unit& unit = *world.units[i];
        EXPECT_EQ(world.kobolds[i]->id, static_cast<int32_t>(i));
        EXPECT_EQ(unit.id, static_cast<int32_t>(i));
        EXPECT_EQ(unit.kind, UnitKind::Kobold);
        EXPECT_EQ(unit.link, static_cast<int32_t>(i));
        EXPECT_FALSE(bm::CaveMap::is_wall(world.map.cell(unit.x, unit.y)));
        EXPECT_EQ(world.map.visibility_at(unit.x, unit.y), 1);
        cells.insert({unit.x, unit.y});
    }
    EXPECT_EQ(cells.size(), 10u);
    EXPECT_EQ(world.selected_kobold, 9);
    EXPECT_EQ(world.arrival_countdown, 200);
    EXPECT_TRUE(world.naming());
    EXPECT_EQ(world.map.entrance_count(), 3u);
    // The returning adventurers keep their ids; new ones come after them.
    EXPECT_EQ(world.adventurers.size(), 2u);
    EXPECT_EQ(world.next_adventurer_id, 8);
    EXPECT_EQ(world.pending_sound(), -1);
    EXPECT_EQ(world.turn_pending, 0);
    EXPECT_FALSE(world.waiting());
}

// A game is open from opening until it is left or the world is reset; the
// roll read into a world is no game.
TEST(OpenGame, AGameIsOpenFromOpeningUntilLeftOrReset) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    ScriptedStore store;
    world.set_store(&store);
    EXPECT_FALSE(world.game_open());
    world.open_game();
    EXPECT_TRUE(world.game_open());
    world.leave_game();
    EXPECT_FALSE(world.game_open());
    world.open_game();
    world.reset();
    EXPECT_FALSE(world.game_open());
    store.load_scores(world);
    EXPECT_FALSE(world.game_open());
}

// Leaving while the cave is still being named touches no file and leaves no
// game; once it is named the game is left only the usual way.
TEST(OpenGame, AnUnnamedGameIsLeftAsIfItNeverBegan) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    ScriptedStore store;
    world.set_store(&store);
    world.open_game();
    store.calls.clear();
    world.map.cave_name = "Ash";
    EXPECT_TRUE(world.leave_unnamed_game());
    EXPECT_TRUE(store.calls.empty());
    EXPECT_FALSE(world.game_open());
    EXPECT_TRUE(world.kobolds.empty());
    EXPECT_TRUE(world.adventurers.empty());
    EXPECT_EQ(world.map.cave_name, "");
    EXPECT_FALSE(world.leave_unnamed_game()) << "no game is open";

    world.open_game();
    world.finish_naming();
    EXPECT_FALSE(world.leave_unnamed_game());
    EXPECT_TRUE(world.game_open());
    EXPECT_EQ(world.kobolds.size(), 10u);
}

TEST(OpenGame, ASavedGameIsContinuedAsItWasLeft) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    ScriptedStore store;
    store.has_saved_game = true;
    world.set_store(&store);
    // turn_pending is set beforehand to show that even a continued game starts with no turn owed.
    world.turn_pending = 1;
    int position = world.random.position();

    world.open_game();

    EXPECT_EQ(store.calls, (std::vector<std::string>{"load_game"}));
    EXPECT_EQ(world.random.position(), position);  // no cave carved
    EXPECT_EQ(world.selected_kobold, 4);
    EXPECT_EQ(world.arrival_countdown, 17);
    EXPECT_FALSE(world.naming());
    EXPECT_EQ(world.map.visibility_at(40, 20), 1);
    EXPECT_EQ(world.turn_pending, 0);
}

// With kobolds alive the game is saved and the scores are untouched. With none alive the
// adventurers retire and the scores are saved. With nobody at all nothing is written. In every
// case the units, lists and cave name are cleared.
TEST(LeaveGame, SavesARunningGameOrRecordsAFinishedOne) {
    struct Case {
        const char* label;
        bool kobolds;
        bool adventurers;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"kobolds left: saved, scores untouched", true, true, {"save_game"}},
        {"no kobolds: the adventurers retire into the scores", false, true, {"save_scores"}},
        {"nobody at all: nothing written", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        ScriptedStore store;
        world.set_store(&store);
        // A rat worth 1 is the only monster, so a budget of 3 retires into exactly three rats, for
        // an xp of 3.
        bm::MonsterDef& rat = world.defs.add_monster_def("RAT");
        rat.name = "Rat";
        rat.xp = 1;
        if (c.kobolds) test_support::put_kobold(world, 2, 2);
        if (c.adventurers) {
            bm::Adventurer& living = test_support::add_adventurer(world);
            living.xp_budget = 3;
            bm::Adventurer& dead = test_support::add_adventurer(world);
            dead.xp_budget = 3;
            dead.death_text = " fell into a covered pit";
        }
        world.map.cave_name = "Hollow";

        world.leave_game();

        EXPECT_EQ(store.calls, c.calls);
        if (!c.kobolds && c.adventurers) {
            // Only the living spent their budget on tales of slain rats.
            EXPECT_EQ(store.scored_kills, (std::vector<int32_t>{3, 0}));
        }
        EXPECT_TRUE(world.units.empty());
        EXPECT_TRUE(world.kobolds.empty());
        EXPECT_TRUE(world.adventurers.empty());
        EXPECT_TRUE(world.map.cave_name.empty());
    }
}

// reset clears the units, the record lists, the hurl targets, the pits and the name. It puts mode
// back to Playing, described_critter back to -1 and scratch_reset to 1, but the cave cells stay as
// they were.
TEST(Reset, EmptiesTheGameButKeepsTheCaveCells) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    world.map.add_pit(4, 4);
    world.map.cave_name = "Hollow";
    world.map.scratch_reset = 0;
    bm::Unit& target = test_support::put_adventurer(world, 5, 5);
    test_support::put_kobold(world, 6, 6);
    test_support::put_critter(world, 7, 7);
    world.mode = bm::WorldMode::Hurling;
    world.hurl_targets.push_back(target.id);
    world.described_critter = 0;

    world.reset();

    EXPECT_TRUE(world.units.empty());
    EXPECT_TRUE(world.kobolds.empty());
    EXPECT_TRUE(world.critters.empty());
    EXPECT_TRUE(world.adventurers.empty());
    EXPECT_TRUE(world.hurl_targets.empty());
    EXPECT_EQ(world.mode, bm::WorldMode::Playing);
    EXPECT_EQ(world.described_critter, -1);
    EXPECT_EQ(world.map.pit_count(), 0u);
    EXPECT_TRUE(world.map.cave_name.empty());
    EXPECT_EQ(world.map.scratch_reset, 1);
    EXPECT_EQ(world.map.cell(1, 1), bm::CellKind::Floor);
}

TEST(RunTurn, ACritterIsBornOnlyWhileFewerThanTwentyExist) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    world.arrival_countdown = 50;
    // Nineteen records, none on the map (held by kobolds, say).
    for (int i = 0; i < 19; ++i) world.restore_critter().id = world.next_critter_id++;

    // With 19 records, a birth needs a draw of 0 out of 5. A draw of 1 takes one draw and adds
    // nothing.
    fixture.random = scripted_random({{1, 5}});
    world.run_turn();
    EXPECT_EQ(fixture.random.position(), 1);
    EXPECT_EQ(world.critters.size(), 19u);

    // Born, placed, and then it may crawl like every critter.
    fixture.random = scripted_random({{0, 5}, {3, 8}, {0, 2}, {9, 78}, {4, 21}, {3, 10}});
    world.run_turn();
    EXPECT_EQ(fixture.random.position(), 6);
    ASSERT_EQ(world.critters.size(), 20u);
    ASSERT_EQ(world.units.size(), 1u);
    EXPECT_EQ(world.units[0]->link, 19);
    EXPECT_EQ(cell_of(*world.units[0]), Cell(10, 5));

    // Twenty: nothing is drawn for a birth.
    world.remove_unit(world.units[0].get());
    int position = fixture.random.position();
    world.run_turn();
    EXPECT_EQ(fixture.random.position(), position);
    // Three run_turn calls took the countdown from 50 to 47, one per turn.
    EXPECT_EQ(world.arrival_countdown, 47);
}

TEST(RunTurn, AdventurersArriveInTheTurnAfterTheCountdownRunsOut) {
    WorldFixture fixture(5);
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {"#\"####", "#.....", "######"});
    world.arrival_countdown = 200;
    auto adventurer_units = [&] {
        size_t count = 0;
        for (const auto& unit : world.units) count += unit->kind == UnitKind::Adventurer;
        return count;
    };
    // Two hundred turns run the countdown out, and the arrivals happen only in the turn after
    // that, which also resets the countdown to 200.
    for (int turn = 1; turn <= 200; ++turn) world.run_turn();
    EXPECT_EQ(adventurer_units(), 0u);
    world.run_turn();
    EXPECT_EQ(adventurer_units(), 1u);
    EXPECT_EQ(world.arrival_countdown, 200);
    for (int turn = 1; turn <= 200; ++turn) world.run_turn();
    EXPECT_EQ(adventurer_units(), 1u);
    world.run_turn();
    EXPECT_EQ(adventurer_units(), 2u);
}

TEST(ArriveAdventurers, GroupSizeFollowsTheKoboldsStrength) {
    // Worked thresholds: a strength below 100 brings 1 adventurer, 100 to 199 bring 2, 200 to 499
    // bring 3, 500 to 999 bring 4, 1000 to 1999 bring 5, and 2000 or more bring 6. A negative
    // strength still brings 1.
    const std::vector<std::pair<int32_t, size_t>> cases = {
        // clang-format off
        {0, 1},   {99, 1},  {100, 2},  {199, 2},  {200, 3},  {499, 3},     {500, 4},
        {999, 4}, {1000, 5}, {1999, 5}, {2000, 6}, {50000, 6}, {-300, 1},
        // clang-format on
    };
    for (const auto& [strength, size] : cases) {
        SCOPED_TRACE(strength);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        test_support::draw_cave(world.map, {"#\"#", "#.#", "###"});
        bm::KoboldDef& def = world.defs.add_kobold_def("K");
        def.xp = strength;
        world.restore_kobold().def = &def;
        // Strength sums def->xp over kobolds that have a type, so this untyped kobold adds
        // nothing.
        world.restore_kobold();  // no type: adds nothing
        EXPECT_EQ(world.kobold_strength(), strength);
        world.arrival_countdown = 0;
        world.arrive_adventurers();
        EXPECT_EQ(world.units.size(), size);
        EXPECT_EQ(world.adventurers.size(), size);
        EXPECT_EQ(world.arrival_countdown, 200);
        for (const auto& unit : world.units) {
            // The cave has a single entrance, so the whole group arrives at (1, 0).
            EXPECT_EQ(cell_of(*unit), Cell(1, 0));
        }
    }
}

TEST(ArriveAdventurers, SeasonedAdventurersReturnLessOften) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {"#\"#", "#.#", "###"});
    bm::KoboldDef& def = world.defs.add_kobold_def("K");
    def.xp = 1;
    world.restore_kobold().def = &def;
    bm::Adventurer& fresh = test_support::add_adventurer(world);
    bm::Adventurer& seasoned = test_support::add_adventurer(world);
    seasoned.add_kill("Whelp", 50);  // 50 times the strength

    // The fresh one needs one draw of three; the seasoned one first a draw of ten.
    fixture.random = scripted_random({{1, 3}, {0, 10}, {0, 3}});
    world.arrive_adventurers();
    ASSERT_EQ(world.units.size(), 1u);
    EXPECT_EQ(world.units[0]->link, seasoned.id);
    EXPECT_EQ(fixture.random.position(), 3);

    world.units.clear();
    // Now the fresh adventurer draws 0 out of 3 and is the one that arrives.
    fixture.random = scripted_random({{0, 3}, {1, 10}});
    world.arrive_adventurers();
    ASSERT_EQ(world.units.size(), 1u);
    EXPECT_EQ(world.units[0]->link, fresh.id);
}

TEST(ArriveAdventurers, NeverBringsBackTheDeadOrThoseAlreadyInside) {
    std::set<int32_t> returned;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        WorldFixture fixture(seed);
        bm::World& world = fixture.world;
        test_support::draw_cave(world.map, {"#\"#", "\"..", "###"});
        bm::KoboldDef& def = world.defs.add_kobold_def("K");
        def.xp = 3000;
        world.restore_kobold().def = &def;
        for (int i = 0; i < 12; ++i) test_support::add_adventurer(world);
        // Adventurers 0, 3, 6 and 9 are dead, and 1 and 4 are already inside, which leaves 2, 5,
        // 7, 8, 10 and 11 free to return.
        for (int i = 0; i < 12; i += 3) world.adventurers[i]->death_text = " fell into a covered pit";
        test_support::put_unit(world, UnitKind::Adventurer, 1, 1, 1);
        test_support::put_unit(world, UnitKind::Adventurer, 4, 2, 1);

        // A strength of 3000 brings groups of six, so three groups plus the two already inside
        // make the 20 units checked below. Units beyond the twelve records come from new
        // adventurers.
        for (int group = 0; group < 3; ++group) world.arrive_adventurers();

        std::set<int32_t> links;
        for (const auto& unit : world.units) {
            EXPECT_TRUE(links.insert(unit->link).second) << "twice in the cave: " << unit->link;
            const bm::Adventurer* adventurer = world.find_adventurer(unit->link);
            ASSERT_NE(adventurer, nullptr);
            EXPECT_TRUE(adventurer->death_text.empty()) << unit->link;
            if (unit->link < 12) returned.insert(unit->link);
        }
        EXPECT_EQ(world.units.size(), 20u);
    }
    returned.erase(1);
    returned.erase(4);
    // Over 40 seeds, at least five of the six living adventurers outside are drawn back in.
    EXPECT_GE(returned.size(), 5u);  // the living outside do come back
}

TEST(RunTurn, WaitingEndsWhenAnAdventurerComesIntoView) {
    struct Case {
        bool waiting;
        bool in_view;
        uint8_t pending_after;
        uint8_t waiting_after;
    };
    // An adventurer in view ends waiting and clears turn_pending. Waiting with nobody in view
    // keeps both set. Outside waiting, run_turn clears turn_pending.
    const std::vector<Case> cases = {
        {true, true, 0, 0},
        {true, false, 1, 1},
        {false, false, 0, 0},
    };
    for (const Case& c : cases) {
        WorldFixture fixture;
        bm::World& world = fixture.world;
        test_support::draw_cave(world.map, {"#########", "#...#...#", "#########"});
        world.arrival_countdown = 100;
        test_support::put_kobold(world, 1, 1);
        // In the kobold's room, or shut in the room beyond the rock.
        test_support::put_adventurer(world, c.in_view ? 3 : 7, 1);
        world.turn_pending = 1;
        world.set_waiting(c.waiting != 0);
        world.run_turn();
        EXPECT_EQ(world.turn_pending, c.pending_after);
        EXPECT_EQ(world.waiting(), c.waiting_after != 0);
    }
}

TEST(Sounds, OnlyTheTurnsMostImportantRequestIsHeard) {
    struct Case {
        const char* label;
        std::vector<int32_t> requests;
        int32_t heard;  // first slot of the set the played effect belongs to
    };
    // Each request names the first slot of a set of five variants. One flush plays only the
    // highest-priority request of the turn, or the latest among equals, and then clears it, so a
    // second flush plays nothing.
    const std::vector<Case> cases = {
        {"a death beats a pit covered", {1, 21}, 1},
        {"a kill beats a death", {16, 1}, 16},
        {"a dodge beats a drop", {11, 26}, 11},
        {"among equals the latest", {21, 26}, 26},
        {"a new target beats a death, whatever the order", {1, 6, 1}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        for (int32_t kind : c.requests) world.request_sound(kind);
        EXPECT_TRUE(fixture.audio.started.empty());
        world.flush_sound_request();
        ASSERT_EQ(fixture.audio.started.size(), 1u);
        int slot = effect_slot(fixture.audio.started[0]);
        EXPECT_GE(slot, c.heard);
        EXPECT_LT(slot, c.heard + 5);
        EXPECT_EQ(world.pending_sound(), -1);
        world.flush_sound_request();
        EXPECT_EQ(fixture.audio.started.size(), 1u);
    }
}

TEST(Sounds, SelectionPlaysAtOnceAndTheTurnPlaysWhatWaits) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    world.arrival_countdown = 100;
    // A kobold selection plays at once, from slots 36 to 40, and leaves the pending kill request
    // in place.
    world.request_sound(bm::SOUND_ADVENTURER_KILLS);
    world.request_sound(bm::SOUND_KOBOLD_SELECTED);
    ASSERT_EQ(fixture.audio.started.size(), 1u);
    EXPECT_GE(effect_slot(fixture.audio.started[0]), 36);
    EXPECT_LE(effect_slot(fixture.audio.started[0]), 40);
    EXPECT_EQ(world.pending_sound(), bm::SOUND_ADVENTURER_KILLS);

    // The click plays at once too, and the variant of a kind is always drawn.
    int position = fixture.random.position();
    world.request_sound(bm::SOUND_CLICK);
    EXPECT_EQ(fixture.audio.started.back(), "effect 0");
    EXPECT_EQ(fixture.random.position(), position);

    // The turn plays the pending kill, from slots 16 to 20, and clears it.
    world.run_turn();
    ASSERT_EQ(fixture.audio.started.size(), 3u);
    EXPECT_GE(effect_slot(fixture.audio.started[2]), 16);
    EXPECT_LE(effect_slot(fixture.audio.started[2]), 20);
    EXPECT_EQ(world.pending_sound(), -1);
}

// Two kobolds at 2000000000 each would overflow 32 bits, so the sum is held at INT32_MAX instead
// of wrapping.
TEST(KoboldStrength, StaysInRangeWhateverTheTypes) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::KoboldDef& huge = world.defs.add_kobold_def("HUGE");
    huge.xp = 2000000000;
    world.restore_kobold().def = &huge;
    world.restore_kobold().def = &huge;
    EXPECT_EQ(world.kobold_strength(), 2147483647);
}

}  // namespace
