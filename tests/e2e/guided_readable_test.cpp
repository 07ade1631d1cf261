// What the guided screens must keep readable: the description box over the
// cave hides everything under it, the selected kobold's ground included, and
// the message history breaks a long message at words rather than losing its end.

#include <gtest/gtest.h>

#include <string>

#include "screens/guided_game_screen.h"
#include "support/live_player.h"

namespace {

using bm::UnitKind;
using bm::World;
using test_support::LivePlayer;

void start(LivePlayer& live) {
    live.send("frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n");
    ASSERT_FALSE(live.game().world.naming());
}

TEST(GuidedReadable, TheDescriptionBoxHidesTheSelectedKoboldsGround) {
    LivePlayer live(4242, true);
    start(live);
    World& world = live.game().world;
    test_support::stage_open_room(world);
    const int32_t kobold = world.kobolds[0]->id;
    world.selected_kobold = kobold;
    bm::Unit& unit = world.new_unit(UnitKind::Kobold, kobold);
    unit.x = 30, unit.y = 10;  // under the box
    bm::Critter& bug = world.new_critter();
    bug.name = "ember weevil";
    bug.lines = {"A small weevil that glows.", "It bites."};
    world.kobolds[0]->carried = bug.id;
    live.send("frames 2\n");
    ASSERT_EQ(live.game().screen.cell(30, 10).bg, 6) << "the selected kobold's ground before the box";
    live.key("L");
    ASSERT_TRUE(world.describing());
    EXPECT_NE(live.row(2).find("ember weevil"), std::string::npos) << live.row(2);
    EXPECT_EQ(live.game().screen.cell(30, 10).bg, 0);
    EXPECT_EQ(live.game().screen.cell(30, 10).glyph, ' ');
}

TEST(GuidedReadable, TheHistoryBreaksALongMessageAtWords) {
    LivePlayer live(4242, true);
    start(live);
    std::string long_message;
    for (int i = 1; i <= 30; ++i) long_message += "word" + std::to_string(i) + (i < 30 ? " " : ".");
    live.guided_screen()->log.add(long_message);
    live.key("M");
    std::string shown, continued;
    int first = -1;
    for (int r = 1; r <= 22; ++r) {
        const std::string row = live.row(r);
        if (first < 0 && row.find("word1 ") != std::string::npos) first = r;
        if (first < 0) continue;
        // The next message, or the end of the history.
        if (r > first && (row.substr(0, 8) != std::string(8, ' ') || row.find_last_not_of(' ') == std::string::npos))
            break;
        shown += row.substr(8, row.find_last_not_of(' ') - 7) + " ";
    }
    ASSERT_GT(first, 0) << "the message is in the history";
    EXPECT_EQ(live.row(first).substr(0, 8), "     0  ");
    EXPECT_EQ(shown, long_message + " ") << "every word, none cut, in order";
}

}  // namespace
