/*
 * Tests GameScreen's drawing on a plain cave where every cell is visible. The rows under the cave
 * show what is looked at, the selected kobold and what lies on the ground or in a pit; other tests
 * cover the description box, the hurling line, and the end of the game through logic. The fixture
 * seeds the random source with a constant, builds the screen from the screen context, world and
 * store, then resets the world and opens the cave. Each test places units with the world_fixture
 * helpers, calls draw_game_screen and reads rows back as text.
 */
#include "screens/game_screen.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"
#include "world/world_fixture.h"

namespace {

using test_support::put_adventurer;
using test_support::put_critter;
using test_support::put_kobold;

class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() {
        // The generator always returns 4242, so every draw sees the same random numbers.
        fixture.random.seed_random([] { return 4242u; });
        screen = std::make_unique<bm::GameScreen>(screens.context, world, store);
        // A plain lit cave, no creatures but the ones each test puts in.
        world.reset();
        test_support::open_cave(world.map);
        // Marks every cell as seen; a test hides a cell by setting its entry back to 0.
        world.map.visibility.fill(1);
    }
    std::string row(int r) { return screens.screen.row_text(r); }
    void point_at(int column, int row) { screens.point_at(column, row); }

    // Members initialise in declaration order, so fixture must come before world, which binds to
    // fixture.world.
    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::GameStore store;
    test_support::ScreenFixture screens;
    std::unique_ptr<bm::GameScreen> screen;
};

TEST_F(GameScreenTest, LookLinesNameWhatIsUnderThePointer) {
    screen->draw_game_screen();
    // With nothing under the pointer, row 23 starts with "No Kobold Selected" and row 24 stays
    // blank.
    EXPECT_EQ(row(23).substr(0, 18), "No Kobold Selected");
    EXPECT_EQ(row(24), std::string(80, ' '));

    bm::AdventurerDef& knight = world.defs.add_adventurer_def("KNIGHT");
    knight.name = "Knight";
    knight.title = "Sir";
    knight.glyph = 'K';
    bm::Unit& seen = put_adventurer(world, 10, 10);
    world.find_adventurer(seen.link)->def = &knight;
    world.find_adventurer(seen.link)->name = "Odo";
    bm::Unit& hidden = put_adventurer(world, 20, 10);
    world.map.visibility[bm::CaveMap::index(20, 10)] = 0;

    point_at(10, 10);
    screen->draw_game_screen();
    // The line is "Looking at", then title and name, a comma and the definition's name; with the
    // title cleared, "Sir " drops out.
    EXPECT_EQ(row(23).substr(0, 27), "Looking at Sir Odo, Knight ");
    EXPECT_EQ(row(10)[10], 'K');
    knight.title.clear();
    screen->draw_game_screen();
    EXPECT_EQ(row(23).substr(0, 23), "Looking at Odo, Knight ");

    // The cell at (20, 10) has visibility 0.
    point_at(20, 10);  // unseen: nothing about it, and it is not drawn
    screen->draw_game_screen();
    EXPECT_EQ(row(23).substr(0, 18), "No Kobold Selected");
    EXPECT_NE(row(10)[20], '@');
    (void)hidden;
}

TEST_F(GameScreenTest, GroundAndPitLinesUnderTheSelectedKobold) {
    bm::Unit& me = put_kobold(world, 5, 5);
    world.selected_kobold = me.link;
    screen->draw_game_screen();
    // A kobold without a type shows an empty type before ", " and "XP".
    EXPECT_EQ(row(23).substr(0, 6), ",  XP ");  // a kobold without a type
    // Three critters in the kobold's cell give the count shown at columns 40 to 59 of row 24.
    for (int i = 0; i < 3; ++i) put_critter(world, 5, 5);
    screen->draw_game_screen();
    EXPECT_EQ(row(24).substr(40, 20), "3 Critters On Ground");

    world.map.set_cell(5, 5, bm::CellKind::CoveredPit);
    world.map.add_pit(5, 5);
    // The critters are removed so that only the pit text stays under the kobold;
    // pit_critters.back() then sets the count for the pit just added.
    world.units.erase(std::remove_if(world.units.begin(), world.units.end(),
                                     [](const auto& u) { return u->kind == bm::UnitKind::Critter; }),
                      world.units.end());
    screen->draw_game_screen();
    EXPECT_EQ(row(24).substr(0, 12), "Covered Pit ");
    world.map.pit_critters.back() = 2;
    screen->draw_game_screen();
    EXPECT_EQ(row(24).substr(0, 28), "Covered Pit with 2 Critters ");
    world.map.set_cell(5, 5, bm::CellKind::OpenPit);
    screen->draw_game_screen();
    EXPECT_EQ(row(24).substr(0, 9), "Open Pit ");
}

TEST_F(GameScreenTest, DescriptionBoxShowsEighteenLinesInsideItsClip) {
    bm::Unit& me = put_kobold(world, 30, 10);
    world.selected_kobold = me.link;
    bm::Critter& critter = world.new_critter();
    critter.name = "Grey Beetle";
    critter.color_fg = 6;
    critter.lines.clear();
    // 25 lines of 77 or more characters each, more than the box can show in either direction.
    for (int i = 0; i < 25; ++i) critter.lines.push_back("line " + std::to_string(i) + std::string(70, 'x'));
    world.find_kobold(me.link)->carried = critter.id;
    world.described_critter = critter.id;
    world.mode = bm::WorldMode::Describing;
    screen->draw_game_screen();
    // Row 1 across columns 10 to 69 is blank, and the name starts at column 11 on row 2.
    EXPECT_EQ(row(1).substr(10, 60), std::string(60, ' '));
    EXPECT_EQ(row(2).substr(11, 11), "Grey Beetle");
    EXPECT_EQ(row(4).substr(11, 7), "line 0x");
    EXPECT_EQ(row(21).substr(11, 8), "line 17x");
    EXPECT_EQ(row(21)[70], '.');     // cut at the box's right edge: the cave beyond
    EXPECT_EQ(row(22)[11], '\xDB');  // nothing below row 21
    // Lines past the screen's last row would land mid-box if printed at all.
    EXPECT_EQ(row(12).substr(11, 8), "line 8xx");
    EXPECT_EQ(row(12).substr(40, 5), "xxxxx");
}

TEST_F(GameScreenTest, ThrowLineAndHurlingStatus) {
    bm::Unit& me = put_kobold(world, 5, 5);
    world.selected_kobold = me.link;
    bm::Unit& target = put_adventurer(world, 9, 5);
    world.find_adventurer(target.link)->name = "Mab";
    world.hurl_targets = {target.id};
    world.mode = bm::WorldMode::Hurling;
    screen->draw_game_screen();
    EXPECT_EQ(row(23).substr(0, 15), "Hurling at Mab ");
    // Between the kobold at column 5 and the target at column 9, columns 6 to 8 show the throw
    // line.
    EXPECT_EQ(row(5).substr(6, 3), "xxx");
    EXPECT_EQ(row(5)[9], '@');
    // The target is removed before the next frame; drawing then finds it gone, ends hurling, and
    // drops the status text.
    world.remove_unit(&target);  // gone before the next frame: no throw is left
    screen->draw_game_screen();
    EXPECT_FALSE(world.hurling());
    EXPECT_EQ(row(23).find("Hurling"), std::string::npos);
}

TEST_F(GameScreenTest, WithNoKoboldLeftTheGameEndsAndTheTitleReturns) {
    // No kobold was placed, so one logic step sets the state to BackToBottom and closes the game.
    screen->logic();
    EXPECT_EQ(screen->state, bm::BackToBottom);
    EXPECT_FALSE(world.game_open());
}

}  // namespace
