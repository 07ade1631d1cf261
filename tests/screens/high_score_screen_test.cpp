/*
 * Tests the high score screen by saving a roll of adventurers built in one PersistWorld, then
 * opening a HighScoreScreen that reads it back through FileGameStore using a second world's
 * definitions. The screen reads the roll when it is constructed, so open() saves first and builds
 * the screen after. Each frame() sets the current key and calls logic() once, and most tests
 * follow a key with an empty frame before reading rows so the rows show the state the key left.
 */
#include "screens/high_score_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "persist/file_game_store.h"
#include "persist/high_scores.h"
#include "persist/persist_fixture.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace {

using test_support::adventurer_with;
using test_support::give_kills;
using test_support::no_failure;
using test_support::PersistWorld;
using test_support::TempDir;

// The screen on a game whose keys are bound as the shipped interface file binds them.
class HighScoreScreenTest : public testing::Test {
protected:
    HighScoreScreenTest() {
        std::filesystem::create_directories("data/save");
        bind(bm::SELECT, 13);
        bind(bm::LEAVESCREEN, 27);
        bind(bm::STANDARDSCROLL_UP, '8');
        bind(bm::STANDARDSCROLL_DOWN, '2');
        bind(bm::STANDARDSCROLL_PAGEUP, '9');
        bind(bm::STANDARDSCROLL_PAGEDOWN, '3');
    }
    void bind(int16_t command, uint8_t key) {
        screens.interface.bindings[command].key = key;
        screens.interface.bindings[command].shift = 0;
    }

    // Writes the roll, then opens the screen on it.
    bm::HighScoreScreen& open(bm::World& roll) {
        EXPECT_TRUE(bm::save_scores(roll, bm::SCORE_PATH, no_failure()));
        screen_ = std::make_unique<bm::HighScoreScreen>(screens.context, read_roll);
        return *screen_;
    }
    // One frame with `key` as the current key event (0: none).
    void frame(uint8_t key = 0) {
        screens.interface.current = bm::KeyEvent{key, 0, 0};
        screen_->logic();
    }
    std::string row(int32_t r) const {
        std::string text = screens.screen.row_text(r);
        // Cuts trailing spaces; a blank row gives npos + 1, which wraps to 0 and leaves an empty
        // string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::vector<int32_t> ranked_ids() const {
        std::vector<int32_t> ids;
        for (const bm::Adventurer* a : screen_->ranking) ids.push_back(a->id);
        return ids;
    }

    TempDir dir;
    test_support::ScreenFixture screens;
    PersistWorld roll;
    PersistWorld shown;  // its definitions name the adventurers' types
    bm::FileGameStore store{no_failure()};
    // Reads with shown's definitions, not roll's, so a type added only to roll's definitions is
    // unknown once read back.
    bm::RollReader read_roll = [this](bm::AdventurerList& list) { store.read_roll(shown.world.defs, list); };
    // Declared last, so it is destroyed before the store and fixture it was built from.
    std::unique_ptr<bm::HighScoreScreen> screen_;
};

TEST_F(HighScoreScreenTest, NoRollShowsNoneYetAndSelectDoesNothing) {
    bm::HighScoreScreen& screen = open(roll.world);
    frame(13);
    EXPECT_EQ(row(0), "High Scores");
    EXPECT_EQ(row(2), "None yet");
    EXPECT_EQ(screen.selected, -1);
    frame(27);
    EXPECT_EQ(screen.state, bm::Close);
}

// Score is XP times count summed: Bo 100×1 + 10×2 = 120, Ann 50×1 = 50, Cy 25×2 = 50, so Bo leads
// and the tie between Ann and Cy keeps roll order, giving ids 1, 0, 2.
TEST_F(HighScoreScreenTest, RanksByScoreKeepingRollOrderForTies) {
    give_kills(adventurer_with(roll.world, 0, "Ann"), {"a"}, {50}, {1});
    give_kills(adventurer_with(roll.world, 1, "Bo"), {"b", "c"}, {100, 10}, {1, 2});
    give_kills(adventurer_with(roll.world, 2, "Cy"), {"d"}, {25}, {2});
    open(roll.world);
    EXPECT_EQ(ranked_ids(), (std::vector<int32_t>{1, 0, 2}));

    // Opening again reads the roll afresh: nobody twice.
    screen_ = std::make_unique<bm::HighScoreScreen>(screens.context, read_roll);
    EXPECT_EQ(ranked_ids(), (std::vector<int32_t>{1, 0, 2}));
}

TEST_F(HighScoreScreenTest, ListEntriesShowTitleTypeFateAndScore) {
    give_kills(adventurer_with(roll.world, 0, "Brom", "KNIGHT"), {"a"}, {120}, {1});
    bm::Adventurer& ilse = adventurer_with(roll.world, 1, "Ilse", "THIEF");  // a type without a title
    give_kills(ilse, {"a"}, {60}, {1});
    ilse.death_text = " was stung to death by a hurled bug";
    ilse.death_place = "while exploring Mudhole";
    adventurer_with(roll.world, 2, "Nob");
    bm::Adventurer& gone = adventurer_with(roll.world, 3, "Gone");
    // Added only to roll's definitions, so read_roll, which uses shown's, finds no such type and
    // the entry prints without one.
    gone.def = &roll.world.defs.add_adventurer_def("PALADIN");  // a type the game no longer has
    gone.death_text = " fell into a covered pit";
    gone.death_place = "while exploring Deep";
    open(roll.world);
    frame();
    EXPECT_EQ(row(0), "High Scores");
    // Each entry takes two rows, so entries start on rows 2, 4, 6 and 8; a fate too long for one
    // row goes on with a leading space on the next.
    EXPECT_EQ(row(2), "Sir Brom, Knight, still adventuring, 120 XP.");
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "Ilse, Thief, was stung to death by a hurled bug");
    EXPECT_EQ(row(5), " while exploring Mudhole, 60 XP.");
    EXPECT_EQ(row(6), "Nob still adventuring, 0 XP.");
    EXPECT_EQ(row(8), "Gone fell into a covered pit");
    EXPECT_EQ(row(9), " while exploring Deep, 0 XP.");
    // The cursor entry is bright, the others are not.
    EXPECT_EQ(screens.screen.cell(0, 2).bright, 1);
    EXPECT_EQ(screens.screen.cell(0, 4).bright, 0);
    EXPECT_EQ(screens.screen.cell(1, 5).bright, 0);
    EXPECT_EQ(screens.screen.cell(0, 0).bright, 1);
}

TEST_F(HighScoreScreenTest, PagesOfTenAndTheCursorWraps) {
    for (int32_t i = 0; i < 25; ++i)
        give_kills(adventurer_with(roll.world, i, "A" + std::to_string(i)), {"k"}, {100 - i}, {1});
    bm::HighScoreScreen& screen = open(roll.world);
    // Scores 100 down to 76 rank A0 to A24; with ten to a page, entry 23 is on the third page,
    // whose entries 20 to 24 fill rows 2 to 10, and entry 23 sits at row 2 + 3×2 = 8.
    screen.cursor = 23;
    frame();
    EXPECT_EQ(row(2), "A20 still adventuring, 80 XP.");
    EXPECT_EQ(row(10), "A24 still adventuring, 76 XP.");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(screens.screen.cell(0, 8).bright, 1) << "entry 23";

    frame('2');
    frame('2');
    EXPECT_EQ(screen.cursor, 0) << "down from the last wraps to the first";
    frame();
    EXPECT_EQ(row(2), "A0 still adventuring, 100 XP.");
    // Page down moves the cursor ten entries, from 0 to 10; up then moves it to 9.
    frame('3');
    EXPECT_EQ(screen.cursor, 10);
    frame('8');
    EXPECT_EQ(screen.cursor, 9);
}

TEST_F(HighScoreScreenTest, DetailShowsKillsTwentyToAPageAndReturnsToTheSamePage) {
    for (int32_t i = 0; i < 12; ++i) adventurer_with(roll.world, i, "Filler" + std::to_string(i));
    bm::Adventurer& hero = adventurer_with(roll.world, 12, "Brom", "KNIGHT");
    std::vector<std::string> names;
    std::vector<int32_t> xp, counts;
    for (int32_t i = 0; i < 25; ++i) {
        names.push_back("monster " + std::to_string(i));
        xp.push_back(100 - i);
        counts.push_back(i == 0 ? 3 : 1);
    }
    give_kills(hero, names, xp, counts);
    hero.death_text = " fell into a covered pit";
    hero.death_place = "while exploring Deep";
    bm::HighScoreScreen& screen = open(roll.world);
    frame('2');  // the second entry: Filler0 (score 0, after Brom)
    frame(13);
    EXPECT_EQ(screen.selected, 1);
    frame();
    EXPECT_EQ(row(0), "High Scores: Filler0, 0 XP");
    EXPECT_EQ(row(2), "No kills");
    frame(27);
    EXPECT_EQ(screen.selected, -1);
    EXPECT_EQ(screen.state, bm::Active);

    frame('8');
    frame(13);
    frame();
    // Brom's score is 3×100 for monster 0 plus 99 down to 76 once each, 24 values averaging 87.5:
    // 300 + 2100 = 2400.
    const int32_t total = 3 * 100 + (99 + 76) * 24 / 2;
    EXPECT_EQ(row(0), "High Scores: Sir Brom, Knight, " + std::to_string(total) + " XP, Deceased");
    EXPECT_EQ(row(2), "monster 0, 100 XP x 3");
    EXPECT_EQ(row(3), "monster 1, 99 XP");
    EXPECT_EQ(row(21), "monster 19, 81 XP");
    EXPECT_EQ(row(22), "");
    frame('3');  // scrolls as far as the last page reaches
    // With 25 kills and 20 shown, the scroll stops at 25 − 20 = 5, and a further page down leaves
    // it there.
    EXPECT_EQ(screen.kill_scroll, 5);
    frame();
    EXPECT_EQ(row(2), "monster 5, 95 XP");
    EXPECT_EQ(row(21), "monster 24, 76 XP");
    frame('3');
    EXPECT_EQ(screen.kill_scroll, 5);

    // Leaving the detail keeps the cursor on its page.
    screen.cursor = 11;
    screen.selected = 11;
    frame(27);
    frame();
    // Cursor 11 is on the page of entries 10 to 19; entry 10 is Filler9, after Brom and Filler0 to
    // Filler8, and entry 11 is bright on row 4.
    EXPECT_EQ(row(2), "Filler9 still adventuring, 0 XP.");
    EXPECT_EQ(screens.screen.cell(0, 4).bright, 1);
}

TEST_F(HighScoreScreenTest, DamagedKillListsShowOnlyWholeEntries) {
    bm::Adventurer& odd = adventurer_with(roll.world, 0, "Odd");
    // Three names but two XP values: only the first two kills have every part, so c is not shown
    // and b keeps its count of 2.
    give_kills(odd, {"a", "b", "c"}, {5, 4}, {1, 2, 3});
    bm::HighScoreScreen& screen = open(roll.world);
    frame(13);
    frame();
    EXPECT_EQ(screen.selected, 0);
    EXPECT_EQ(row(2), "a, 5 XP");
    EXPECT_EQ(row(3), "b, 4 XP x 2");
    EXPECT_EQ(row(4), "");
}

}  // namespace
