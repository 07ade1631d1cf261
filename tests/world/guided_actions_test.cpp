// The World operations the guided game adds: a walk's step, the look at a
// cell, and the modes a wait keeps underneath a description or a throw.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "world/world.h"
#include "world/world_fixture.h"

namespace {

using test_support::WorldFixture;

TEST(TravelStep, OneMoveAlongTheStraightestShortestWayOrARefusal) {
    struct Case {
        const char* what;
        int to_x, to_y;
        bool blocker;  // another kobold on the first cell of the way
        bool moves;
        int x, y;             // where the walker stands after
        const char* refusal;  // nullptr: none recorded
    };
    const Case cases[] = {
        {"straight along the row", 8, 2, false, true, 3, 2, nullptr},
        {"a diagonal first, toward the goal", 6, 4, false, true, 3, 3, nullptr},
        {"rock", 0, 0, false, false, 2, 2, bm::NO_WAY_THERE},
        {"an unseen cell", 12, 2, false, false, 2, 2, bm::NO_WAY_THERE},
        {"round a kobold in the way, as short", 8, 2, true, true, 3, 1, nullptr},
        {"there already", 2, 2, false, false, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        // A lit room, and beyond a wall one the kobolds do not see.
        test_support::draw_cave(world.map, {"###############", "#.........#...#", "#.........#...#", "#.........#...#",
                                            "#.........#...#", "###############"});
        bm::Unit& walker = test_support::put_kobold(world, 2, 2);
        if (c.blocker) test_support::put_kobold(world, 3, 2);
        world.map.update_visibility(world.units);
        world.record_events = true;
        const int position = world.random.position();
        const auto state = world.random.state();

        EXPECT_EQ(world.travel_step(walker.link, c.to_x, c.to_y), c.moves);
        EXPECT_EQ(std::make_pair(int(walker.x), int(walker.y)), std::make_pair(c.x, c.y));
        EXPECT_EQ(world.turn_pending, c.moves ? 1 : 0);
        EXPECT_TRUE(world.random.position() == position && world.random.state() == state)
            << "the game's random numbers stay as a key's move leaves them";
        const bool refused = !world.events.empty() && world.events.back().kind == bm::EventKind::Refused;
        EXPECT_EQ(refused, c.refusal != nullptr);
        if (c.refusal && refused) {
            EXPECT_EQ(world.events.back().text, c.refusal);
        }
    }

    // In a corridor a kobold in the way blocks it: the walk stops there.
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {"#######", "#.....#", "#######"});
    bm::Unit& walker = test_support::put_kobold(world, 1, 1);
    test_support::put_kobold(world, 2, 1);
    world.map.update_visibility(world.units);
    world.record_events = true;
    EXPECT_FALSE(world.travel_step(walker.link, 5, 1));
    EXPECT_EQ(walker.x, 1);
    ASSERT_FALSE(world.events.empty());
    EXPECT_EQ(world.events.back().text, bm::WAY_BLOCKED);
}

TEST(LookAt, TellsWhatTheKoboldsKnowOfACell) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {"###########", "#..+....#.#", "#........#.#", "###########"});
    test_support::put_kobold(world, 1, 1);
    bm::Unit& hunter = test_support::put_adventurer(world, 6, 2);
    test_support::put_critter(world, 5, 1, "Weevil");
    // The pit the kobolds covered, a critter shut in.
    const int32_t pit = world.map.find_pit(3, 1);
    world.map.pit_coverer[static_cast<size_t>(pit)] = world.kobolds.front()->id;
    world.map.pit_critters[static_cast<size_t>(pit)] = 1;
    world.map.pit_critter_name[static_cast<size_t>(pit)] = "Weevil";
    world.map.update_visibility(world.units);

    const bm::CellLook covered = world.look_at(3, 1);
    EXPECT_TRUE(covered.seen);
    EXPECT_TRUE(covered.covered_by_kobolds);
    EXPECT_EQ(covered.shut_in, 1);
    EXPECT_EQ(covered.shut_in_name, "Weevil");
    EXPECT_EQ(covered.seen_by, std::vector<int32_t>{hunter.link});

    const bm::CellLook ground = world.look_at(5, 1);
    ASSERT_EQ(ground.critters.size(), 1u);
    EXPECT_EQ(world.find_critter(ground.critters.front())->name, "Weevil");
    EXPECT_EQ(world.look_at(6, 2).adventurer, hunter.link);
    EXPECT_EQ(world.look_at(1, 1).kobold, world.kobolds.front()->id);

    const bm::CellLook beyond = world.look_at(10, 1);  // past the wall: unseen, so nothing more
    EXPECT_FALSE(beyond.seen);
    EXPECT_TRUE(beyond.seen_by.empty());
}

// A description or a throw opened during a wait keeps the wait running, and
// closing it goes back to the wait, as the four flags of old did.
TEST(WorldModes, AWaitRunsOnUnderADescriptionOrAThrow) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    world.mode = bm::WorldMode::Waiting;
    world.described_critter = 4;
    world.mode = bm::WorldMode::DescribingWhileWaiting;
    EXPECT_TRUE(world.describing() && world.waiting());
    world.close_description();
    EXPECT_EQ(world.mode, bm::WorldMode::Waiting);
    world.mode = bm::WorldMode::HurlingWhileWaiting;
    world.cancel_throw();
    EXPECT_EQ(world.mode, bm::WorldMode::Waiting);
    world.mode = bm::WorldMode::DescribingWhileWaiting;
    world.stop_waiting();
    EXPECT_EQ(world.mode, bm::WorldMode::Describing);
    world.mode = bm::WorldMode::Naming;
    world.set_waiting(true);
    EXPECT_EQ(world.mode, bm::WorldMode::Naming) << "nothing waits while the cave is named";
}

}  // namespace
