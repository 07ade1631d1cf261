// The player's actions as World operations: each rule, what takes a turn,
// and what is refused.

#include <gtest/gtest.h>

#include <algorithm>

#include "world/world_fixture.h"

namespace {

using test_support::put_adventurer;
using test_support::put_critter;
using test_support::put_kobold;

// Each test gets a fresh World whose map the constructor opens before the test body runs. Unit
// helpers come from test_support, and the helpers below keep the selected kobold and its carried
// critter in the states the actions need.
class PlayerActionsTest : public ::testing::Test {
protected:
    // world is initialised before this body runs, because fixture and then world are declared in
    // that order, so the cave is opened on the fixture's own map.
    PlayerActionsTest() { test_support::open_cave(world.map); }

    // A kobold on a cell, selected.
    bm::Unit& kobold_at(int x, int y) {
        bm::Unit& unit = put_kobold(world, x, y);
        // The selection stores the unit's link. SelectionGoesRoundTheListEvenFromADeadKobold
        // compares it with a kobold record's id, so for a placed kobold the two are expected to
        // agree.
        world.selected_kobold = unit.link;
        return unit;
    }
    // A critter in the selected kobold's hands.
    int32_t give_critter() {
        // The critter is placed only to get a link. It is then taken off the ground, so
        // critters_on_ground never counts a critter that is in hand.
        bm::Unit& critter = put_critter(world, 0, 0);
        // The link is copied before remove_unit, so nothing reads the unit after it has left the
        // world.
        const int32_t held = critter.link;
        // The result of find_kobold is used unchecked, so a kobold must already be selected
        // (through kobold_at) before this helper is called.
        world.find_kobold(world.selected_kobold)->carried = held;
        world.remove_unit(&critter);
        return held;
    }
    // This reads the selection at each call, so every action is handed whatever kobold id is
    // selected at that moment.
    int32_t me() const { return world.selected_kobold; }
    // Only critter units still in world.units are counted; a critter held by a kobold is not among
    // them.
    int critters_on_ground() const {
        return static_cast<int>(std::count_if(world.units.begin(), world.units.end(),
                                              [](const auto& unit) { return unit->kind == bm::UnitKind::Critter; }));
    }

    test_support::WorldFixture fixture;
    // This is a reference into the fixture's world. Tests write its fields (turn_pending,
    // selected_kobold) directly to set up or reset state.
    bm::World& world = fixture.world;
};

// Three kobolds with the last selected: next wraps to the front of world.kobolds and previous from
// the front wraps to the back. An id of 999 names no kobold, yet select_previous_kobold still
// returns true and leaves the last kobold selected.
TEST_F(PlayerActionsTest, SelectionGoesRoundTheListEvenFromADeadKobold) {
    put_kobold(world, 2, 2);
    put_kobold(world, 3, 3);
    bm::Unit& last = put_kobold(world, 4, 4);
    world.selected_kobold = last.link;
    EXPECT_TRUE(world.select_next_kobold(me()));
    // After wrapping from the last kobold, the selection matches the first record's id.
    EXPECT_EQ(world.selected_kobold, world.kobolds.front()->id);
    EXPECT_TRUE(world.select_previous_kobold(me()));
    EXPECT_EQ(world.selected_kobold, world.kobolds.back()->id);
    EXPECT_TRUE(world.select_previous_kobold(999));  // killed
    EXPECT_EQ(world.selected_kobold, world.kobolds.back()->id);
    // None of the three selection calls adds a pending turn.
    EXPECT_EQ(world.turn_pending, 0);  // choosing takes no time
}

// Only a cell holding a kobold other than the selected one can change the selection. The three
// refused calls all leave the first kobold selected.
TEST_F(PlayerActionsTest, SelectingByCellPicksOnlyAnotherKobold) {
    bm::Unit& first = kobold_at(2, 2);
    bm::Unit& second = put_kobold(world, 3, 3);
    put_adventurer(world, 4, 4);
    EXPECT_FALSE(world.select_kobold_at(2, 2));  // already selected
    EXPECT_FALSE(world.select_kobold_at(4, 4));  // an adventurer
    EXPECT_FALSE(world.select_kobold_at(5, 5));  // nobody
    EXPECT_EQ(world.selected_kobold, first.link);
    EXPECT_TRUE(world.select_kobold_at(3, 3));
    EXPECT_EQ(world.selected_kobold, second.link);
}

// From (5,5) the four refused steps go into a kobold at (6,5), an adventurer at (4,5), rock at
// (5,4), and a zero step. Each one returns false and adds no turn.
TEST_F(PlayerActionsTest, BlockedStepsTakeNoTime) {
    bm::Unit& self = kobold_at(5, 5);
    put_kobold(world, 6, 5);
    put_adventurer(world, 4, 5);
    world.map.set_cell(5, 4, bm::CellKind::Rock);
    struct Step {
        int16_t dx, dy;
    };
    for (Step step : {Step{1, 0}, Step{-1, 0}, Step{0, -1}, Step{0, 0}}) {
        // dx and dy are streamed into the failure message so a failure shows which step was
        // wrongly allowed.
        EXPECT_FALSE(world.move_kobold(me(), step.dx, step.dy)) << step.dx << "," << step.dy;
        EXPECT_EQ(world.turn_pending, 0);
    }
    // An open pit and a critter share (5,6). The step down onto that cell succeeds, takes one turn
    // and moves the kobold to y 6.
    world.map.set_cell(5, 6, bm::CellKind::OpenPit);
    put_critter(world, 5, 6);
    EXPECT_TRUE(world.move_kobold(me(), 0, 1));  // pits and critters do not block
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_EQ(self.y, 6);
}

// Two critters lie underfoot. The first pick-up takes one and costs a turn; the second is refused
// because the hands are full, so one critter stays on the ground.
TEST_F(PlayerActionsTest, PickUpTakesOneOfTwoAndNothingWithFullHands) {
    kobold_at(5, 5);
    put_critter(world, 5, 5, "Ant");
    put_critter(world, 5, 5, "Bee");
    EXPECT_TRUE(world.pick_up_critter(me()));
    EXPECT_EQ(world.turn_pending, 1);
    // -1 means empty hands, as the drop test confirms once the critter is put down.
    EXPECT_NE(world.kobolds[0]->carried, -1);
    // The turn count is reset so the refused pick-up can be seen to add nothing.
    world.turn_pending = 0;
    EXPECT_FALSE(world.pick_up_critter(me()));
    EXPECT_EQ(world.turn_pending, 0);
    EXPECT_EQ(critters_on_ground(), 1);
}

// A drop with empty hands is refused first. A real drop costs one turn, empties the hands and puts
// back a ground unit with the same link at the kobold's cell.
TEST_F(PlayerActionsTest, DropPutsTheCritterUnderfootAndEmptiesTheHands) {
    kobold_at(5, 5);
    EXPECT_FALSE(world.drop_critter(me()));
    const int32_t held = give_critter();
    EXPECT_TRUE(world.drop_critter(me()));
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_EQ(world.kobolds[0]->carried, -1);
    ASSERT_EQ(critters_on_ground(), 1);
    // The dropped critter is expected to be the last unit in world.units; the count assertion
    // above ensures there is exactly one critter to find.
    const bm::Unit& dropped = *world.units.back();
    EXPECT_EQ(dropped.link, held);
    EXPECT_EQ(dropped.x, 5);
    EXPECT_EQ(dropped.y, 5);
}

// Describing with empty hands is refused and leaves described_critter at -1. With a critter in
// hand it records the carried link and costs no turn, and close_description resets it to -1.
TEST_F(PlayerActionsTest, DescribingShowsTheCarriedCritterAndTakesNoTime) {
    kobold_at(5, 5);
    EXPECT_FALSE(world.describe_critter(me()));
    EXPECT_EQ(world.described_critter, -1);
    const int32_t held = give_critter();
    EXPECT_TRUE(world.describe_critter(me()));
    EXPECT_EQ(world.described_critter, held);
    EXPECT_EQ(world.turn_pending, 0);
    world.close_description();
    EXPECT_EQ(world.described_critter, -1);
}

TEST_F(PlayerActionsTest, CoveringACoveredPitDoesNothing) {
    kobold_at(5, 5);
    // The cell is marked covered and a pit is also registered at (5,5), so the refusal comes from
    // the pit already being covered.
    world.map.set_cell(5, 5, bm::CellKind::CoveredPit);
    world.map.add_pit(5, 5);
    EXPECT_FALSE(world.cover_pit(me()));
    EXPECT_EQ(world.turn_pending, 0);
    // Only the cell kind is changed back to open; the pit registered above stays in place.
    world.map.set_cell(5, 5, bm::CellKind::OpenPit);
    EXPECT_TRUE(world.cover_pit(me()));
    EXPECT_EQ(world.map.cell(5, 5), bm::CellKind::CoveredPit);
    EXPECT_EQ(world.turn_pending, 1);
}

// Rock at (7,5) lies on the row between the kobold at (5,5) and the only adventurer at (9,5).
// begin_throw refuses and no throw is left open; once the cell is floor again, the throw opens.
TEST_F(PlayerActionsTest, NoThrowAtAnAdventurerBehindRock) {
    kobold_at(5, 5);
    give_critter();
    put_adventurer(world, 9, 5);
    world.map.set_cell(7, 5, bm::CellKind::Rock);
    EXPECT_FALSE(world.begin_throw(me()));
    EXPECT_FALSE(world.hurling());
    world.map.set_cell(7, 5, bm::CellKind::Floor);
    EXPECT_TRUE(world.begin_throw(me()));
    EXPECT_TRUE(world.hurling());
    EXPECT_EQ(world.turn_pending, 0);  // aiming takes no time
}

// Three adventurers are in reach. aim_previous_target from the starting choice gives 2, which fits
// only a start of 0 wrapping back. Two aim_next_target calls then go 2 to 0 to 1.
TEST_F(PlayerActionsTest, AimingGoesRoundTheTargetsOrToTheOneOnACell) {
    kobold_at(5, 5);
    give_critter();
    put_adventurer(world, 9, 5);
    put_adventurer(world, 5, 9);
    put_adventurer(world, 9, 9);
    ASSERT_TRUE(world.begin_throw(me()));
    ASSERT_EQ(world.hurl_targets.size(), 3u);
    world.aim_previous_target();
    EXPECT_EQ(world.hurl_choice, 2);
    world.aim_next_target();
    world.aim_next_target();
    EXPECT_EQ(world.hurl_choice, 1);
    // (7,7) holds no target, so aim_at refuses and the choice stays at 1.
    EXPECT_FALSE(world.aim_at(7, 7));
    EXPECT_EQ(world.hurl_choice, 1);
    EXPECT_TRUE(world.aim_at(9, 5));
    // hurl_targets holds unit ids and hurl_choice is a signed index into it, so the chosen target
    // is checked by looking its unit up and reading its x.
    EXPECT_EQ(world.find_unit(world.hurl_targets[static_cast<size_t>(world.hurl_choice)])->x, 9);
    world.cancel_throw();
    EXPECT_FALSE(world.hurling());
}

// A throw costs one turn, closes the throw and empties the hands. A new critter unit, carrying the
// held link, is appended at the adventurer's cell (9,5).
TEST_F(PlayerActionsTest, AThrowLandsTheCritterWhereTheTargetStood) {
    kobold_at(5, 5);
    const int32_t held = give_critter();
    bm::Unit& target = put_adventurer(world, 9, 5);
    // Only the id is kept, so the check below never touches the target unit, which the throw may
    // remove.
    const int32_t target_id = target.id;
    ASSERT_TRUE(world.begin_throw(me()));
    EXPECT_TRUE(world.throw_critter(me()));
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_FALSE(world.hurling());
    EXPECT_EQ(world.kobolds[0]->carried, -1);
    const bm::Unit& landed = *world.units.back();
    EXPECT_EQ(landed.kind, bm::UnitKind::Critter);
    EXPECT_EQ(landed.link, held);
    EXPECT_EQ(landed.x, 9);
    EXPECT_EQ(landed.y, 5);
    // Hit or dodged, the thrower's kill and the target's death go together.
    const bool hit = world.find_unit(target_id) == nullptr;
    // If the target's unit is gone, the first adventurer record must have a death text; if it is
    // still there, that text must be empty.
    EXPECT_EQ(hit, !world.adventurers[0]->death_text.empty());
}

// Here the target disappears while the throw is open. throw_critter refuses; prune_hurl_targets
// then drops the gone target and, with none left, ends the throw. The critter stays in hand and no
// turn passes.
TEST_F(PlayerActionsTest, ATargetThatIsGoneIsNeverThrownAt) {
    kobold_at(5, 5);
    const int32_t held = give_critter();
    bm::Unit& target = put_adventurer(world, 9, 5);
    ASSERT_TRUE(world.begin_throw(me()));
    // The adventurer dies in a turn (a pit, say) while the throw is open.
    world.units.erase(
        std::find_if(world.units.begin(), world.units.end(), [&](const auto& unit) { return unit.get() == &target; }));
    EXPECT_FALSE(world.throw_critter(me()));
    world.prune_hurl_targets();
    EXPECT_FALSE(world.hurling());
    EXPECT_FALSE(world.throw_critter(me()));
    EXPECT_EQ(world.kobolds[0]->carried, held);  // still in hand
    EXPECT_EQ(world.turn_pending, 0);
}

// Before any kobold is placed, the selection names no kobold, so waiting is refused and adds no
// turn.
TEST_F(PlayerActionsTest, WaitingTakesATurnOnlyWithAKoboldToWaitWith) {
    EXPECT_FALSE(world.wait_turn(me()));
    EXPECT_EQ(world.turn_pending, 0);
    kobold_at(5, 5);
    EXPECT_TRUE(world.wait_turn(me()));
    EXPECT_EQ(world.turn_pending, 1);
}

// With no adventurer in view, wait_for_adventurer costs one turn and stays in waiting mode until
// stop_waiting. Visibility is recomputed after each placement so the map sees the new units.
TEST_F(PlayerActionsTest, WaitingForAnAdventurerStopsWhenOneIsInView) {
    kobold_at(5, 5);
    world.map.update_visibility(world.units);
    world.wait_for_adventurer();
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_TRUE(world.waiting());
    world.stop_waiting();
    EXPECT_FALSE(world.waiting());
    put_adventurer(world, 7, 5);
    world.map.update_visibility(world.units);
    // The pending turn from the first wait is cleared so that the second wait's single turn is
    // counted alone.
    world.turn_pending = 0;
    // With an adventurer already in view, waiting costs one turn and does not enter waiting mode.
    world.wait_for_adventurer();  // one is in view already: a single turn
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_FALSE(world.waiting());
}

// Without a kobold (none selected, or dead) every kobold's action is refused
// and nothing changes.
TEST_F(PlayerActionsTest, EveryKoboldActionIsRefusedWithoutTheKobold) {
    // A kobold, a critter underfoot and an open pit give every action something to act on. The
    // kobold is never selected, and both -1 and 999 name no kobold.
    put_kobold(world, 5, 5);
    put_critter(world, 5, 5);
    world.map.set_cell(5, 5, bm::CellKind::OpenPit);
    for (int32_t gone : {-1, 999}) {
        EXPECT_FALSE(world.move_kobold(gone, 1, 0));
        EXPECT_FALSE(world.cover_pit(gone));
        EXPECT_FALSE(world.pick_up_critter(gone));
        EXPECT_FALSE(world.drop_critter(gone));
        EXPECT_FALSE(world.describe_critter(gone));
        EXPECT_FALSE(world.begin_throw(gone));
        EXPECT_FALSE(world.throw_critter(gone));
        EXPECT_FALSE(world.wait_turn(gone));
    }
    // After all sixteen refused calls, no turn is pending, the pit is still open and the critter
    // is still on the ground.
    EXPECT_EQ(world.turn_pending, 0);
    EXPECT_EQ(world.map.cell(5, 5), bm::CellKind::OpenPit);
    EXPECT_EQ(critters_on_ground(), 1);
}

}  // namespace
