// The guided game explaining itself: every refusal says why, and a covered
// pit tells whether the adventurer on it knew it was there.

#include <gtest/gtest.h>

#include "screens/game_screen.h"
#include "screens/guided_game_screen.h"
#include "support/live_player.h"

namespace {

using bm::Unit;
using bm::UnitKind;
using bm::World;
using test_support::LivePlayer;

// A named game whose cave is one open room holding only what a test puts there.
World& open_room(LivePlayer& live) {
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    return test_support::stage_open_room(live.game().world);
}

Unit& put(World& world, UnitKind kind, int32_t link, int x, int y) {
    Unit& unit = world.new_unit(kind, link);
    unit.x = static_cast<int16_t>(x);
    unit.y = static_cast<int16_t>(y);
    return unit;
}

TEST(GuidedRules, EveryRefusalSaysWhyAndChangesNothing) {
    struct Case {
        const char* key;
        bool holding;
        bool adventurer_behind_wall;  // seen by the second kobold only
        const char* said;
    };
    const Case cases[] = {
        {"T", false, false, "The selected kobold holds nothing to throw: pick up a critter first."},
        {"L", false, false, "The selected kobold holds nothing to look at."},
        {"D", false, false, "The selected kobold holds nothing to drop."},
        {"P", true, false, "The selected kobold's hands are full: drop what it holds first."},
        {"T", true, false, "No adventurer is in sight of the selected kobold."},
        {"T", true, true, "No adventurer is in sight of the selected kobold. Kobold #2 sees one."},
    };
    for (const Case& c : cases) {
        LivePlayer live(77, true);
        World& world = open_room(live);
        const int32_t first = world.kobolds[0]->id, second = world.kobolds[1]->id;
        world.selected_kobold = first;
        put(world, UnitKind::Kobold, first, 10, 10);
        put(world, UnitKind::Kobold, second, 40, 10);
        for (int y = 1; y < 21; ++y) world.map.set_cell(30, y, bm::CellKind::Rock);
        if (c.adventurer_behind_wall) put(world, UnitKind::Adventurer, world.new_adventurer().id, 45, 10);
        bm::Critter& bug = world.new_critter();
        put(world, UnitKind::Critter, bug.id, 10, 10);
        if (c.holding) world.kobolds[0]->carried = world.new_critter().id;
        live.send("frames 2\n");

        const auto state = world.random.state();
        const int position = world.random.position();
        const size_t units = world.units.size();
        live.key(c.key);
        const std::string told = live.guided_history();
        EXPECT_NE(told.find(std::string(c.said) + "\n"), std::string::npos) << c.key << ":\n" << told;
        EXPECT_TRUE(world.random.state() == state && world.random.position() == position)
            << c.key << ": a refusal drew a number";
        EXPECT_EQ(world.units.size(), units) << c.key;
        EXPECT_FALSE(world.hurling()) << c.key;
        EXPECT_EQ(world.described_critter, -1) << c.key;
    }
}

// An adventurer walks along a corridor over a covered pit; whether it saw
// the pit open decides whether it falls in, and the message says which.
std::string walk_over_pit(bool saw_it_open) {
    LivePlayer live(91, true);
    World& world = open_room(live);
    for (int x = 20; x <= 40; ++x) {
        world.map.set_cell(x, 4, bm::CellKind::Rock);
        world.map.set_cell(x, 6, bm::CellKind::Rock);
    }
    world.map.add_pit(31, 5);
    const size_t pit = world.map.pit_count() - 1;
    world.map.set_cell(31, 5, bm::CellKind::CoveredPit);
    world.map.pit_coverer[pit] = world.kobolds[1]->id;
    const int32_t hunted = world.kobolds[0]->id;
    world.selected_kobold = hunted;
    put(world, UnitKind::Kobold, hunted, 36, 5);
    bm::Adventurer& walker = world.new_adventurer();
    if (saw_it_open) walker.learn_pit(31, 5);
    put(world, UnitKind::Adventurer, walker.id, 29, 5);
    live.send("frames 2\n");
    live.key("5");
    live.key("5");
    return live.guided_history();
}

TEST(GuidedRules, AnAdventurerThatSawAPitOpenStepsOverIt) {
    const std::string told = walk_over_pit(true);
    EXPECT_NE(told.find(" saw this pit open, so steps over its cover without falling in.\n"), std::string::npos)
        << told;
    EXPECT_EQ(told.find("falls into it"), std::string::npos) << told;
}

TEST(GuidedRules, AnAdventurerFallsIntoAPitItNeverSawOpen) {
    const std::string told = walk_over_pit(false);
    EXPECT_NE(told.find(" never saw this pit open and falls into it!\n"), std::string::npos) << told;
    // Then it dies there or climbs out: either way the player is told.
    EXPECT_TRUE(told.find(" dies in the pit Kobold #2 covered!\n") != std::string::npos ||
                told.find(" climbs out of the pit alive.\n") != std::string::npos)
        << told;
}

}  // namespace
