/*
 * Drives bm::handle_commands and bm::cursor_direction through a fixture that binds keys to
 * commands on an open cave, then checks what single key presses do to the World. Each test puts
 * units in with the fixture helpers, presses keys through press, and reads selection, position,
 * the carried critter, hurl_mode, naming state and whether the press spent a turn. The fixture's
 * members are built in the order they are declared: world is a reference into fixture, and
 * interface is built from shell and platform, so those members must keep coming first.
 */
#include "world/player_commands.h"

#include <gtest/gtest.h>

#include "interface/interface.h"
#include "shell/app_shell.h"
#include "support/fake_platform.h"
#include "world_fixture.h"

namespace {

using test_support::put_adventurer;
using test_support::put_critter;
using test_support::put_kobold;

// Gives every test the same key map and a cave that is floor everywhere inside a ring of rock.
class PlayerCommandsTest : public ::testing::Test {
protected:
    PlayerCommandsTest() : shell(platform, ""), interface(shell.input, platform, shell) {
        test_support::open_cave(world.map);
        // Key 9 selects upwards without shift and downwards with a shift value of 1, so the two
        // commands differ only in the shift byte.
        bind(bm::SELECT, 13);
        bind(bm::LEAVESCREEN, 27);
        bind(bm::SELECT_KOBOLD_UP, 9);
        bind(bm::SELECT_KOBOLD_DOWN, 9, 1);
        bind(bm::COVER_TRAP, 'C');
        bind(bm::PICK_UP_CRITTER, 'P');
        bind(bm::THROW_CRITTER, 'T');
        bind(bm::WAIT, '5');
        const char digits[] = "82467913";  // up, down, left, right, then the diagonals
        // The loop binds CURSOR_UP + i, so the eight cursor commands must stay next to each other
        // in this order for each digit to reach its direction.
        for (int i = 0; i < 8; ++i) bind(static_cast<int16_t>(bm::CURSOR_UP + i), static_cast<uint8_t>(digits[i]));
        // Every capital letter is also bound to its STRING_ command, so 'C' and 'T' each carry
        // both a letter and cover or throw; NamingOnlyTypes depends on this overlap.
        for (int i = 0; i < 26; ++i) bind(static_cast<int16_t>(bm::STRING_A + i), static_cast<uint8_t>('A' + i));
    }
    // Writes straight into the bindings table indexed by command, so a second bind for the same
    // command replaces the first.
    void bind(int16_t command, uint8_t key, uint8_t shift = 0) {
        interface.bindings[command].key = key;
        interface.bindings[command].shift = shift;
    }
    // Clears turn_pending before each call, so a test reading it afterwards sees only whether this
    // one press spent a turn.
    void press(uint8_t key, uint8_t shift = 0) {
        interface.current = {key, shift, 0};
        world.turn_pending = 0;
        bm::handle_commands(world, interface);
    }
    // put_kobold links the unit to the new kobold's id, and selection is held as that link, so
    // this kobold becomes the one that commands move.
    bm::Unit& kobold_at(int x, int y) {
        bm::Unit& unit = put_kobold(world, x, y);
        world.selected_kobold = unit.link;
        return unit;
    }

    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::FakePlatform platform;
    bm::AppShell shell;
    bm::Interface interface;
};

// Key '5' is bound to WAIT rather than to a cursor command, so it gives the zero step.
TEST_F(PlayerCommandsTest, CursorDirectionTakesTheLastFiringCommand) {
    struct Case { uint8_t key; int16_t dx, dy; };
    for (Case c : {Case{'4', -1, 0}, Case{'6', 1, 0}, Case{'8', 0, -1}, Case{'2', 0, 1}, Case{'7', -1, -1},
                   Case{'9', 1, -1}, Case{'1', -1, 1}, Case{'3', 1, 1}, Case{'5', 0, 0}}) {
        interface.current = {c.key, 0, 0};
        bm::Step step = bm::cursor_direction(interface);
        EXPECT_EQ(step.dx, c.dx) << c.key;
        EXPECT_EQ(step.dy, c.dy) << c.key;
    }
    // With '3' now bound to both CURSOR_LEFT and down-right, dx comes out as 1, so the command
    // tested later in the order is the one that counts.
    bind(bm::CURSOR_LEFT, '3');  // two commands on one key: down-right is tested last
    interface.current = {'3', 0, 0};
    EXPECT_EQ(bm::cursor_direction(interface).dx, 1);
}

// Selecting up from the last kobold wraps to the front of the list, and selecting down from the
// front wraps to the back. An id that matches no kobold, here 999, still moves to the back rather
// than leaving the selection stuck.
TEST_F(PlayerCommandsTest, SelectionGoesRoundTheListEvenFromADeadKobold) {
    put_kobold(world, 2, 2);
    put_kobold(world, 3, 3);
    bm::Unit& last = put_kobold(world, 4, 4);
    world.selected_kobold = last.link;
    press(9);
    EXPECT_EQ(world.selected_kobold, world.kobolds.front()->id);
    press(9, 1);
    EXPECT_EQ(world.selected_kobold, world.kobolds.back()->id);
    world.selected_kobold = 999;  // killed
    press(9, 1);
    EXPECT_EQ(world.selected_kobold, world.kobolds.back()->id);
}

// A kobold, an adventurer and rock each block a step, and a blocked step leaves turn_pending at 0.
TEST_F(PlayerCommandsTest, BlockedStepsTakeNoTime) {
    bm::Unit& me = kobold_at(5, 5);
    put_kobold(world, 6, 5);
    put_adventurer(world, 4, 5);
    world.map.set_cell(5, 4, bm::CellKind::Rock);
    for (uint8_t key : {uint8_t('6'), uint8_t('4'), uint8_t('8')}) {
        press(key);
        EXPECT_EQ(world.turn_pending, 0) << key;
    }
    world.map.set_cell(5, 6, bm::CellKind::OpenPit);
    put_critter(world, 5, 6);
    press('2');  // pits and critters do not block
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_EQ(me.y, 6);
}

// Two critters share the kobold's cell. The first pick-up takes one of them and costs a turn, and
// the second finds the hands full and costs nothing. The picked critter's unit leaves world.units,
// which is why exactly one critter is counted.
TEST_F(PlayerCommandsTest, PickUpTakesOneOfTwoAndNothingWithFullHands) {
    kobold_at(5, 5);
    put_critter(world, 5, 5, "Ant");
    put_critter(world, 5, 5, "Bee");
    press('P');
    EXPECT_EQ(world.turn_pending, 1);
    EXPECT_NE(world.kobolds[0]->carried, -1);
    press('P');
    EXPECT_EQ(world.turn_pending, 0);
    int left = 0;
    for (const auto& unit : world.units) left += unit->kind == bm::UnitKind::Critter;
    EXPECT_EQ(left, 1);
}

// Covering a pit that is already covered spends no turn.
TEST_F(PlayerCommandsTest, CoveringACoveredPitDoesNothing) {
    kobold_at(5, 5);
    world.map.set_cell(5, 5, bm::CellKind::CoveredPit);
    world.map.add_pit(5, 5);
    press('C');
    EXPECT_EQ(world.turn_pending, 0);
}

// The critter is put in hand by its link and its unit is removed, so it is held and no longer on
// the map. Rock at (7, 5) between the kobold at (5, 5) and the adventurer at (9, 5) keeps hurl
// mode from opening; once that cell is floor, the same key opens it.
TEST_F(PlayerCommandsTest, NoThrowAtAnAdventurerBehindRock) {
    kobold_at(5, 5);
    bm::Unit& critter = put_critter(world, 5, 5);
    world.kobolds[0]->carried = critter.link;
    world.remove_unit(&critter);
    put_adventurer(world, 9, 5);
    world.map.set_cell(7, 5, bm::CellKind::Rock);
    press('T');
    EXPECT_EQ(world.hurl_mode, 0);
    world.map.set_cell(7, 5, bm::CellKind::Floor);
    press('T');
    EXPECT_EQ(world.hurl_mode, 1);
}

// The target's unit is erased directly, without remove_unit. Confirming the throw then closes hurl
// mode with the critter still held and no turn spent.
TEST_F(PlayerCommandsTest, ATargetThatIsGoneIsNeverThrownAt) {
    kobold_at(5, 5);
    bm::Unit& critter = put_critter(world, 5, 5);
    const int32_t held = critter.link;
    world.kobolds[0]->carried = held;
    world.remove_unit(&critter);
    bm::Unit& target = put_adventurer(world, 9, 5);
    press('T');
    ASSERT_EQ(world.hurl_mode, 1);
    // The adventurer dies in a turn (a pit, say) while the throw is open.
    world.units.erase(std::find_if(world.units.begin(), world.units.end(),
                                   [&](const auto& unit) { return unit.get() == &target; }));
    press(13);
    EXPECT_EQ(world.hurl_mode, 0);
    EXPECT_EQ(world.kobolds[0]->carried, held);  // still in hand
    EXPECT_EQ(world.turn_pending, 0);
}

// While naming_mode is set, 'C' and 'T' only add their letters to cave_name, lower case, and
// neither covers nor throws. Key 13 ends naming.
TEST_F(PlayerCommandsTest, NamingOnlyTypes) {
    kobold_at(5, 5);
    world.naming_mode = 1;
    press('C');  // bound to a letter and to covering
    press('T');
    EXPECT_EQ(world.map.cave_name, "ct");
    EXPECT_EQ(world.hurl_mode, 0);
    press(13);
    EXPECT_EQ(world.naming_mode, 0);
}

}  // namespace
