// handle_commands: the game screen's commands mapped to the World's actions,
// in their order, by mode.

#include "screens/player_commands.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"
#include "world/world_fixture.h"

namespace {

using test_support::put_critter;
using test_support::put_kobold;

class HandleCommandsTest : public ::testing::Test {
protected:
    HandleCommandsTest() {
        test_support::open_cave(world.map);
        screens.bind(bm::SELECT, 13);
        screens.bind(bm::LEAVESCREEN, 27);
        screens.bind(bm::COVER_TRAP, 'C');
        screens.bind(bm::PICK_UP_CRITTER, 'P');
        screens.bind(bm::THROW_CRITTER, 'T');
        screens.bind(bm::WAIT, '5');
        const char digits[] = "82467913";  // up, down, left, right, then the diagonals
        for (int i = 0; i < 8; ++i)
            screens.bind(static_cast<int16_t>(bm::CURSOR_UP + i), static_cast<uint8_t>(digits[i]));
        for (int i = 0; i < 26; ++i)
            screens.bind(static_cast<int16_t>(bm::STRING_A + i), static_cast<uint8_t>('A' + i));
    }
    void press(uint8_t key, uint8_t shift = 0) {
        interface.current = {key, shift, 0};
        world.turn_pending = 0;
        bm::handle_commands(world, interface);
    }

    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::ScreenFixture screens;
    bm::Interface& interface = screens.interface;
};

TEST_F(HandleCommandsTest, CursorDirectionTakesTheLastFiringCommand) {
    struct Case {
        uint8_t key;
        int16_t dx, dy;
    };
    for (Case c : {Case{'4', -1, 0}, Case{'6', 1, 0}, Case{'8', 0, -1}, Case{'2', 0, 1}, Case{'7', -1, -1},
                   Case{'9', 1, -1}, Case{'1', -1, 1}, Case{'3', 1, 1}, Case{'5', 0, 0}}) {
        interface.current = {c.key, 0, 0};
        bm::Step step = bm::cursor_direction(interface);
        EXPECT_EQ(step.dx, c.dx) << c.key;
        EXPECT_EQ(step.dy, c.dy) << c.key;
    }
    screens.bind(bm::CURSOR_LEFT, '3');  // two commands on one key: down-right is tested last
    interface.current = {'3', 0, 0};
    EXPECT_EQ(bm::cursor_direction(interface).dx, 1);
}

TEST_F(HandleCommandsTest, NamingOnlyTypes) {
    bm::Unit& me = put_kobold(world, 5, 5);
    world.selected_kobold = me.link;
    world.mode = bm::WorldMode::Naming;
    press('C');  // bound to a letter and to covering
    press('T');
    EXPECT_EQ(world.map.cave_name, "ct");
    EXPECT_FALSE(world.hurling());
    press(13);
    EXPECT_FALSE(world.naming());
}

// A click on another kobold selects it at once, but the rest of the frame's
// commands still act through the kobold selected when the frame began.
TEST_F(HandleCommandsTest, AFramesActionsGoThroughTheKoboldSelectedAsItBegan) {
    bm::Unit& first = put_kobold(world, 5, 5);
    bm::Unit& second = put_kobold(world, 10, 10);
    put_critter(world, 5, 5);
    world.selected_kobold = first.link;
    screens.point_at(10, 10);
    screens.input.left_button = 1;
    press('P');
    EXPECT_EQ(world.selected_kobold, second.link);
    EXPECT_NE(world.find_kobold(first.link)->carried, -1);
    EXPECT_EQ(world.turn_pending, 1);
    press('6');  // now the clicked kobold steps
    EXPECT_EQ(second.x, 11);
    EXPECT_EQ(first.x, 5);
}

TEST_F(HandleCommandsTest, EscapeEndsADescriptionOrAThrowAndNothingElse) {
    bm::Unit& me = put_kobold(world, 5, 5);
    world.selected_kobold = me.link;
    world.described_critter = 3;
    world.mode = bm::WorldMode::Describing;
    press('6');
    EXPECT_EQ(me.x, 5);  // the description holds the keys
    press(27);
    EXPECT_EQ(world.described_critter, -1);
    press('6');
    EXPECT_EQ(me.x, 6);
}

}  // namespace
