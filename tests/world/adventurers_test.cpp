/*
 * Tests World::adventurers_act, the turn step in which each adventurer picks a kobold in sight,
 * takes one step, kills a kobold it reaches, learns open pits it can see and may fall into a
 * covered pit. Each test builds a small cave in a WorldFixture, places units with the put_
 * helpers, runs one or more turns, then checks goals, cells, the adventurer's record, the pit
 * fields of the map and the pending sound. Pit outcomes are forced with scripted_random, and its
 * position() shows how many draws a turn used. PitFixture holds the corridor set-up that the pit
 * tests share.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/definitions.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

using bm::CellKind;
using bm::UnitKind;
using test_support::put_adventurer;
using test_support::put_kobold;
using test_support::scripted_random;
using test_support::WorldFixture;

using test_support::Cell;
using test_support::cell_of;
using test_support::goal_of;

// Sums one bool per unit, so the result drops when a dead unit has left world.units and not only
// when its record has gone.
size_t count_kind(const bm::World& world, UnitKind kind) {
    size_t count = 0;
    for (const auto& unit : world.units) count += unit->kind == kind;
    return count;
}

TEST(AdventurersAct, HuntTheNearestKoboldInSight) {
    // Kobolds are listed in unit-list order because the tie cases depend on which kobold comes
    // later in world.units.
    struct Case {
        const char* label;
        std::vector<Cell> kobolds;  // in unit-list order
        Cell goal;
    };
    // The adventurer stands at (10, 5); rock at (12, 5).
    const std::vector<Case> cases = {
        {"nearer on the diagonal beats farther in a line", {{5, 5}, {13, 8}}, {13, 8}},
        {"nearer in a line beats farther on the diagonal", {{7, 5}, {15, 10}}, {7, 5}},
        {"a tie goes to the later kobold", {{7, 5}, {10, 8}}, {10, 8}},
        {"a tie goes to the later kobold, either way round", {{10, 8}, {7, 5}}, {7, 5}},
        {"a kobold behind rock is not seen, however near", {{13, 5}, {4, 5}}, {4, 5}},
    };
    // Each case gets a fresh fixture, so kobolds, goals and the sound state never carry over from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        test_support::open_cave(world.map);
        // This rock only matters for the last case: (13, 5) is three cells away, nearer than (4,
        // 5) at six, but the line of sight through (12, 5) is blocked.
        world.map.set_cell(12, 5, CellKind::Rock);
        for (const Cell& cell : c.kobolds) put_kobold(world, cell.first, cell.second);
        bm::Unit& hunter = put_adventurer(world, 10, 5);
        world.adventurers_act();
        // The goal is the chosen kobold's cell; in the first case (13, 8) is three cells off on
        // each axis and beats (5, 5), which is five away in a line.
        EXPECT_EQ(goal_of(hunter), c.goal);
        // The larger of the two offsets is exactly 1, so the hunter made one step, diagonal or
        // straight, and neither stood still nor jumped.
        EXPECT_EQ(std::max(std::abs(hunter.x - 10), std::abs(hunter.y - 5)), 1);
    }
}

TEST(AdventurersAct, TheTargetSoundIsHeardOncePerAdventurer) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    put_kobold(world, 30, 10);
    bm::Unit& hunter = put_adventurer(world, 10, 10);
    bm::Adventurer& record = *world.find_adventurer(hunter.link);
    // The first turn finds the kobold at (30, 10), asks for the targeting sound and marks the
    // record as announced.
    world.adventurers_act();
    EXPECT_EQ(world.pending_sound(), bm::SOUND_ADVENTURER_TARGETS);
    EXPECT_EQ(record.target_announced, 1);
    // Clearing the request here means the later check sees only what the next two turns ask for.
    world.flush_sound_request();

    // Losing sight and finding the kobold again asks for no new sound.
    world.map.set_cell(20, 10, CellKind::Rock);
    world.map.set_cell(20, 9, CellKind::Rock);
    world.map.set_cell(20, 11, CellKind::Rock);
    world.adventurers_act();
    world.map.set_cell(20, 10, CellKind::Floor);
    world.adventurers_act();
    EXPECT_EQ(world.pending_sound(), -1);
}

TEST(AdventurersAct, AKillLeavesTheKoboldInSightForTheRestOfTheTurn) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {
                                           "##########",
                                           "#........#",
                                           "##########",
                                       });
    // The kill records read the name and xp from this def, so the values here are the ones
    // expected in kill_names and kill_xp.
    bm::KoboldDef& whelp = world.defs.add_kobold_def("WHELP");
    whelp.name = "Whelp";
    whelp.xp = 2;
    // The later adventurer in the list acts first.
    bm::Unit& chaser = put_adventurer(world, 1, 1);
    bm::Unit& victim_unit = put_kobold(world, 5, 1, &whelp);
    bm::Unit& killer = put_adventurer(world, 6, 1);
    const int32_t victim = victim_unit.link;
    // The kobold carries critter 0, and the restored critter gets id 0. This lets the test check
    // that the critter's record outlives the kobold that carried it.
    world.find_kobold(victim)->carried = 0;
    world.restore_critter().id = 0;
    // The selection points at the victim and is still that id after the kill, even though no such
    // kobold remains.
    world.selected_kobold = victim;

    world.adventurers_act();

    // The killer stood next to the kobold at (6, 1) and ends the turn on its cell (5, 1).
    EXPECT_EQ(cell_of(killer), Cell(5, 1));
    const bm::Adventurer& killer_record = *world.find_adventurer(killer.link);
    ASSERT_EQ(killer_record.kill_names, (std::vector<std::string>{"Whelp"}));
    EXPECT_EQ(killer_record.kill_xp, (std::vector<int32_t>{2}));
    EXPECT_GE(killer_record.xp_budget, 2);
    // The chaser still saw the dead kobold and set off towards it.
    EXPECT_EQ(goal_of(chaser), Cell(5, 1));
    // The chaser took one step from (1, 1) towards (5, 1), so it aimed at the victim before the
    // victim was removed.
    EXPECT_EQ(cell_of(chaser), Cell(2, 1));
    // Gone afterwards: record and unit. The carried critter's record stays.
    EXPECT_EQ(world.find_kobold(victim), nullptr);
    EXPECT_EQ(count_kind(world, UnitKind::Kobold), 0u);
    EXPECT_EQ(world.critters.size(), 1u);
    EXPECT_EQ(world.selected_kobold, victim);
    EXPECT_EQ(world.pending_sound(), bm::SOUND_ADVENTURER_KILLS);
}

// put_kobold with no def gives a kobold with no type; the kill still removes it and asks for the
// kill sound, but adds no name to kill_names.
TEST(AdventurersAct, AKoboldWithoutATypeDiesWithoutAnEntry) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    put_kobold(world, 5, 5);
    bm::Unit& killer = put_adventurer(world, 6, 5);
    world.adventurers_act();
    EXPECT_TRUE(world.kobolds.empty());
    EXPECT_TRUE(world.find_adventurer(killer.link)->kill_names.empty());
    EXPECT_EQ(world.pending_sound(), bm::SOUND_ADVENTURER_KILLS);
}

// A covered pit at (3, 1) in a corridor; the adventurer at (2, 1) is about to
// step onto it along its old path, with no kobold in sight.
struct PitFixture : WorldFixture {
    // In the corridor, the kobold at (7, 1) sits behind the rock at (5, 1), so the hunter has no
    // target and follows its one-step path onto the covered pit at (3, 1).
    PitFixture() {
        test_support::draw_cave(world.map, {
                                               "##########",
                                               "#..+.#...#",
                                               "##########",
                                           });
        bm::KoboldDef& first_rank = world.defs.add_kobold_def("WHELP");
        bm::KoboldDef& second_rank = world.defs.add_kobold_def("GRUBBER");
        // GRUBBER follows WHELP, so a promoted coverer is expected to change from the whelp def to
        // the grubber def.
        second_rank.predecessor = "WHELP";
        whelp = &first_rank;
        grubber = &second_rank;
        coverer = put_kobold(world, 7, 1, whelp).link;
        // Index 0 is the only pit that draw_cave made here, and the coverer is recorded by the
        // kobold's link.
        world.map.pit_coverer[0] = coverer;
        world.map.cave_name = "Sump";
        hunter = &put_adventurer(world, 2, 1);
        hunter->path_x = {3};
        hunter->path_y = {1};
        record = world.find_adventurer(hunter->link);
    }

    const bm::KoboldDef* whelp = nullptr;
    const bm::KoboldDef* grubber = nullptr;
    int32_t coverer = -1;
    bm::Unit* hunter = nullptr;
    bm::Adventurer* record = nullptr;
};

TEST(AdventurersAct, AFatalFallPromotesTheKoboldThatCoveredThePit) {
    struct Case {
        const char* label;
        int32_t critters;
        std::string critter_name;
        test_support::Draw draw;
        bool dies;
        std::string death;
    };
    // The draws follow the labels, so "0 of 3" means the draw 0 out of 3. An empty pit kills only
    // on 0, while a pit holding critters kills on anything but 0.
    const std::vector<Case> cases = {
        {"an empty pit kills on a draw of 0 of 3", 0, "", {0, 3}, true, " fell into a covered pit"},
        {"an empty pit spares on any other draw", 0, "", {2, 3}, false, ""},
        {"three critters kill on anything but 0 of 4",
         3,
         "Hornet",
         {3, 4},
         true,
         " fell into a pit and was stung by a Hornet"},
        {"three critters spare on 0 of 4", 3, "Hornet", {0, 4}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PitFixture f;
        bm::World& world = f.world;
        world.map.pit_critters[0] = c.critters;
        world.map.pit_critter_name[0] = c.critter_name;
        // The fixture's generator is replaced by one that yields exactly this one draw, and
        // position() later shows that only this draw was used.
        f.random = scripted_random({c.draw});

        world.adventurers_act();

        EXPECT_EQ(f.random.position(), 1);
        // Falling in opens the pit and clears its coverer whether or not the adventurer dies; only
        // a death promotes the coverer.
        EXPECT_EQ(world.map.cell(3, 1), CellKind::OpenPit);
        EXPECT_EQ(world.map.pit_coverer[0], -1);
        EXPECT_EQ(world.find_kobold(f.coverer)->def, c.dies ? f.grubber : f.whelp);
        EXPECT_EQ(f.record->death_text, c.death);
        EXPECT_EQ(count_kind(world, UnitKind::Adventurer), c.dies ? 0u : 1u);
        if (c.dies) {
            // The death place is built from cave_name, which the fixture set to "Sump".
            EXPECT_EQ(f.record->death_place, "while exploring Sump");
            EXPECT_EQ(world.pending_sound(), bm::SOUND_ADVENTURER_DIES);
        } else {
            // A survivor stands in the open pit and knows it from now on.
            EXPECT_EQ(cell_of(*f.hunter), Cell(3, 1));
            EXPECT_TRUE(f.record->knows_pit(3, 1));
        }
    }
}

TEST(AdventurersAct, APitSeenOpenIsNeverSprung) {
    PitFixture f;
    bm::World& world = f.world;
    // Seen open earlier in the game, covered since.
    world.map.set_cell(3, 1, CellKind::OpenPit);
    // On an open pit the adventurer walks in without falling, and merely seeing it there is enough
    // to remember it.
    world.adventurers_act();  // no kobold in sight: it follows its path onto the pit
    EXPECT_TRUE(f.record->knows_pit(3, 1));
    world.map.set_cell(3, 1, CellKind::CoveredPit);
    // Putting the hunter back at (2, 1) with the same path makes the second turn step onto the
    // same cell, which is now covered.
    f.hunter->x = 2;
    f.hunter->path_x = {3};
    f.hunter->path_y = {1};
    // An empty script makes any draw show up; position() staying at 0 proves a known pit never
    // reaches the fall roll.
    f.random = scripted_random({});

    world.adventurers_act();

    EXPECT_EQ(cell_of(*f.hunter), Cell(3, 1));
    EXPECT_EQ(world.map.cell(3, 1), CellKind::CoveredPit);
    EXPECT_EQ(world.map.pit_coverer[0], f.coverer);
    EXPECT_EQ(f.random.position(), 0);
}

TEST(AdventurersAct, OnlyPitsInSightAreLearned) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {
                                           "##########",
                                           "#o......o#",
                                           "#.####.###",
                                           "#o#####+##",
                                           "##########",
                                       });
    // From (4, 1) the open pits at (1, 1) and (8, 1) are in the same row. The open pit at (1, 3)
    // is two rows down past a corner, and the covered one at (7, 3) is marked Covered in the map.
    bm::Unit& hunter = put_adventurer(world, 4, 1);
    hunter.path_x = {3};
    hunter.path_y = {1};
    world.adventurers_act();
    const bm::Adventurer& record = *world.find_adventurer(hunter.link);
    EXPECT_TRUE(record.knows_pit(1, 1));
    EXPECT_TRUE(record.knows_pit(8, 1));
    EXPECT_FALSE(record.knows_pit(1, 3));  // round the corner
    EXPECT_FALSE(record.knows_pit(7, 3));  // covered
}

TEST(AdventurersAct, AFallWithoutACovererOrARecordStillCounts) {
    PitFixture f;
    bm::World& world = f.world;
    // No kobold has link 99, so there is nobody to promote; with link 42 the fall finds no
    // Adventurer record, but the unit is still removed.
    world.map.pit_coverer[0] = 99;  // killed since
    f.hunter->link = 42;            // no record
    f.random = scripted_random({{0, 3}});
    world.adventurers_act();
    EXPECT_EQ(count_kind(world, UnitKind::Adventurer), 0u);
    EXPECT_EQ(world.find_kobold(f.coverer)->def, f.whelp);
    // f.record is the record of the hunter's old link, and it stays untouched because the unit no
    // longer points at it.
    EXPECT_TRUE(f.record->death_text.empty());
}

TEST(AdventurersAct, ADeadThrowTargetLeavesTheTargetList) {
    PitFixture f;
    bm::World& world = f.world;
    // Listed first, so it acts after the one that falls.
    bm::Unit& other = put_adventurer(world, 1, 1);
    // std::rotate moves the last unit, the new one, to the front of the list.
    std::rotate(world.units.begin(), world.units.end() - 1, world.units.end());
    world.mode = bm::WorldMode::Hurling;
    world.hurl_targets = {f.hunter->id, other.id};
    // The choice points at `other`; once the faller is dropped from the list, the index moves from
    // 1 to 0 so it still points at `other`.
    world.hurl_choice = 1;
    f.random = scripted_random({{0, 3}});
    world.adventurers_act();
    EXPECT_EQ(world.hurl_targets, (std::vector<int32_t>{other.id}));
    EXPECT_EQ(world.hurl_choice, 0);
}

}  // namespace
