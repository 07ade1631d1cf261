/*
 * Checks the adventurer, kobold, critter and unit behaviour in world/units. It covers the kill
 * list that add_kill keeps and its saturating total, record_kill's budget draws, promotion along
 * definitions linked by predecessor ids, death text, and retirement spending a budget on monster
 * parties. It also covers critter colours, id lookups, random placement and single steps along
 * stored paths. Tests that depend on chance replace the fixture's generator with scripted_random,
 * whose pairs give a draw's result and its range, and then read position() to pin down how many
 * draws a call made.
 */
#include "world/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "content/definitions.h"
#include "world/world_fixture.h"

namespace {

using bm::Adventurer;
using bm::UnitKind;
using test_support::Cell;
using test_support::cell_of;
using test_support::goal_of;
using test_support::scripted_random;
using test_support::WorldFixture;

// One kill-list row. The defaulted == lets EXPECT_EQ compare whole vectors by name, xp and count,
// in order.
struct Kill {
    std::string name;
    int32_t xp;
    int32_t count;
    bool operator==(const Kill&) const = default;
};

// Joins the three parallel vectors index by index, looping over kill_names, so kill_xp and
// kill_counts must be at least as long as it.
std::vector<Kill> kills_of(const Adventurer& adventurer) {
    std::vector<Kill> kills;
    for (size_t i = 0; i < adventurer.kill_names.size(); ++i) {
        kills.push_back({adventurer.kill_names[i], adventurer.kill_xp[i], adventurer.kill_counts[i]});
    }
    return kills;
}

// Googletest finds this printer by argument-dependent lookup, so a failing comparison shows each
// row as name/xp x count.
void PrintTo(const Kill& kill, std::ostream* out) { *out << kill.name << "/" << kill.xp << "x" << kill.count; }

TEST(AddKill, KeepsEntriesByXpHighestFirstAndNewKindsAfterEqualOnes) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, int32_t>> kills;
        std::vector<Kill> entries;
        int32_t total;
    };
    // Entries are keyed by name and xp together, and are sorted by xp from highest to lowest, with
    // a new kind placed after any equal ones. The total is the sum of xp times count: in the first
    // case, 10 × 3 + 30 = 60. Names compare case-sensitively, and zero or negative xp sorts below
    // every positive entry.
    const std::vector<Case> cases = {
        {"repeats count up; richer kinds go first",
         {{"A", 10}, {"A", 10}, {"A", 10}, {"B", 30}},
         {{"B", 30, 1}, {"A", 10, 3}},
         60},
        {"same name, other xp: a separate entry", {{"A", 10}, {"A", 20}}, {{"A", 20, 1}, {"A", 10, 1}}, 30},
        {"equal xp: the newcomer goes last",
         {{"A", 10}, {"C", 10}, {"B", 10}, {"C", 10}},
         {{"A", 10, 1}, {"C", 10, 2}, {"B", 10, 1}},
         40},
        {"names compare exactly", {{"rat", 1}, {"Rat", 1}}, {{"rat", 1, 1}, {"Rat", 1, 1}}, 2},
        {"worthless and negative kinds", {{"X", 0}, {"Y", -2}, {"Z", 5}}, {{"Z", 5, 1}, {"X", 0, 1}, {"Y", -2, 1}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Adventurer adventurer;
        for (const auto& [name, xp] : c.kills) adventurer.add_kill(name, xp);
        EXPECT_EQ(kills_of(adventurer), c.entries);
        EXPECT_EQ(adventurer.total_xp(), c.total);
    }
}

// Kills from a hostile roll: the score saturates at the 32-bit limits however
// large the entries, and never wraps round to the other sign.
TEST(AdventurerKills, ScoresSaturate) {
    constexpr int32_t top = INT32_MAX;
    constexpr int32_t bottom = INT32_MIN;
    const struct Case {
        const char* label;
        std::vector<int32_t> xp, counts;
        int32_t total;
    } cases[] = {
        {"one entry past the top", {top}, {2}, top},
        {"many entries at the top", {top, top, top, top}, {top, top, top, top}, top},
        {"entries at the bottom", {bottom, bottom, bottom}, {top, top, top}, bottom},
        {"to the top and back", {top, -1}, {top, 5}, top - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Adventurer adventurer;
        // Fills the vectors directly, bypassing add_kill, so no merging or sorting hides the
        // extreme values.
        adventurer.kill_xp = c.xp;
        adventurer.kill_counts = c.counts;
        adventurer.kill_names.assign(c.xp.size(), "X");
        EXPECT_EQ(adventurer.total_xp(), c.total);
    }
}

// Three adventurer types linked A <- B <- C by predecessor. B needs a score of 5 and C a score of
// 9, and A is the starting type.
struct ClassTree {
    explicit ClassTree(bm::Definitions& defs) {
        bm::AdventurerDef& a = defs.add_adventurer_def("A");
        a.name = "Novice";
        bm::AdventurerDef& b = defs.add_adventurer_def("B");
        b.predecessor = "A";
        b.xp = 5;
        bm::AdventurerDef& c = defs.add_adventurer_def("C");
        c.predecessor = "B";
        c.xp = 9;
        novice = &a;
        journeyman = &b;
        master = &c;
    }
    const bm::AdventurerDef* novice;
    const bm::AdventurerDef* journeyman;
    const bm::AdventurerDef* master;
};

// A kill worth 0 adds its entry but draws nothing and adds nothing to the budget. A kill worth n
// draws n times, adding random_below(100) + 1 each time, so a kill worth 3 adds between 3 and 300.
// Promotion compares total_xp against each type's xp: a score of 3 stays novice, 6 reaches
// journeyman, and 9 reaches master.
TEST(RecordKill, GrowsTheBudgetOnceForEachPointOfXpAndPromotes) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    ClassTree tree(world.defs);
    Adventurer& adventurer = test_support::add_adventurer(world);
    adventurer.def = tree.novice;

    // Worth nothing: no budget, no draw, but an entry all the same.
    int position = world.random.position();
    adventurer.record_kill(world, "Egg", 0);
    EXPECT_EQ(world.random.position(), position);
    EXPECT_EQ(adventurer.xp_budget, 0);
    EXPECT_EQ(kills_of(adventurer), (std::vector<Kill>{{"Egg", 0, 1}}));

    // Drawing from a copy of the generator replays exactly the numbers that record_kill will draw
    // next, which gives the expected budget.
    bm::RandomGenerator copy = world.random;
    int32_t expected = 0;
    for (int i = 0; i < 3; ++i) expected += static_cast<int32_t>(copy.random_below(100)) + 1;
    adventurer.record_kill(world, "Whelp", 3);
    EXPECT_EQ(adventurer.xp_budget, expected);
    EXPECT_EQ(adventurer.def, tree.novice);  // score 3
    adventurer.record_kill(world, "Whelp", 3);
    EXPECT_EQ(adventurer.def, tree.journeyman);  // score 6
    // add_kill alone does not promote, so the explicit promote call is what moves the adventurer
    // up.
    adventurer.add_kill("Whelp", 3);
    adventurer.promote(world);  // score 9 reaches the top in one call
    EXPECT_EQ(adventurer.def, tree.master);

    // Promotion climbs several steps at once.
    Adventurer& rookie = test_support::add_adventurer(world);
    rookie.def = tree.novice;
    // A score of 25 passes both thresholds, so a single promote call climbs two ranks.
    rookie.add_kill("Ogre", 25);
    rookie.promote(world);
    EXPECT_EQ(rookie.def, tree.master);
}

// X and Y name each other as predecessor. promote must still return, and either type is accepted
// as the result.
TEST(Promote, ClassTreesThatLoopStillEnd) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::AdventurerDef& x = world.defs.add_adventurer_def("X");
    x.predecessor = "Y";
    bm::AdventurerDef& y = world.defs.add_adventurer_def("Y");
    y.predecessor = "X";
    Adventurer& adventurer = test_support::add_adventurer(world);
    adventurer.def = &x;
    adventurer.promote(world);
    EXPECT_TRUE(adventurer.def == &x || adventurer.def == &y);
}

// new_kobold starts at the type that has no predecessor. Each promote call climbs one rank, a
// kobold at the top stays there, and a kobold with no type keeps a null def.
TEST(Promote, AKoboldClimbsOneRankPerCall) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::KoboldDef& whelp = world.defs.add_kobold_def("WHELP");
    bm::KoboldDef& grubber = world.defs.add_kobold_def("GRUBBER");
    grubber.predecessor = "WHELP";
    bm::KoboldDef& digger = world.defs.add_kobold_def("DIGGER");
    digger.predecessor = "GRUBBER";

    bm::Kobold& kobold = world.new_kobold();
    EXPECT_EQ(kobold.def, &whelp);
    kobold.promote(world);
    EXPECT_EQ(kobold.def, &grubber);
    kobold.promote(world);
    kobold.promote(world);
    EXPECT_EQ(kobold.def, &digger);

    bm::Kobold plain;
    plain.promote(world);
    EXPECT_EQ(plain.def, nullptr);
}

// The death text depends on whether the critter was hurled and on its name: an empty name reads as
// "bug" when hurled and as a plain covered pit otherwise. The place is always taken from the cave
// name, and every death requests SOUND_ADVENTURER_DIES.
TEST(Die, TellsHowAndWhere) {
    struct Case {
        bool hurled;
        std::string critter;
        std::string text;
    };
    const std::vector<Case> cases = {
        {true, "Mire Hornet", " was stung to death by a hurled Mire Hornet"},
        {true, "", " was stung to death by a hurled bug"},
        {false, "Mire Hornet", " fell into a pit and was stung by a Mire Hornet"},
        {false, "", " fell into a covered pit"},
    };
    for (const Case& c : cases) {
        WorldFixture fixture;
        fixture.world.map.cave_name = "Deepmud";
        Adventurer adventurer;
        adventurer.die(fixture.world, c.hurled, c.critter);
        EXPECT_EQ(adventurer.death_text, c.text);
        EXPECT_EQ(adventurer.death_place, "while exploring Deepmud");
        EXPECT_EQ(fixture.world.pending_sound(), bm::SOUND_ADVENTURER_DIES);
    }
}

// A leader worth 10 that always brings three escorts worth 2 each.
void add_escorted_party(bm::Definitions& defs) {
    bm::MonsterDef& leader = defs.add_monster_def("LEADER");
    leader.name = "Bog Chief";
    leader.xp = 10;
    // The subordinate fields are parallel vectors with one slot per escort type: a chance out of
    // 100 and a minimum and maximum count.
    leader.subordinate_ids = {"ESCORT"};
    leader.subordinate_chances = {100};
    leader.subordinate_min = {3};
    leader.subordinate_max = {3};
    bm::MonsterDef& escort = defs.add_monster_def("ESCORT");
    escort.name = "Bog Rat";
    escort.xp = 2;
    // The escort is never fought as a leader of its own. With a budget of 11, the 1 left over buys
    // nothing.
    escort.subordinate_only = true;
}

TEST(Retire, SpendsTheBudgetOnEscortedParties) {
    struct Case {
        int32_t budget;
        std::vector<Kill> kills;
        int32_t left;
    };
    // Worked budgets: 16 buys a chief and three rats (10 + 6). 14 buys a chief and two rats. 26
    // buys a full party of 16 and then a lone chief for the last 10. 9 is below the chief's 10, so
    // nothing is fought.
    const std::vector<Case> cases = {
        {16, {{"Bog Chief", 10, 1}, {"Bog Rat", 2, 3}}, 0},
        {14, {{"Bog Chief", 10, 1}, {"Bog Rat", 2, 2}}, 0},
        // The escort costs more than is left; no leader fits what remains.
        {11, {{"Bog Chief", 10, 1}}, 1},
        {26, {{"Bog Chief", 10, 2}, {"Bog Rat", 2, 3}}, 0},
        {9, {}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        WorldFixture fixture;
        bm::World& world = fixture.world;
        add_escorted_party(world.defs);
        ClassTree tree(world.defs);
        Adventurer& adventurer = test_support::add_adventurer(world);
        adventurer.def = tree.novice;
        adventurer.xp_budget = c.budget;
        adventurer.retire(world);
        EXPECT_EQ(kills_of(adventurer), c.kills);
        EXPECT_EQ(adventurer.xp_budget, c.left);
        // The slain monsters count towards promotion.
        EXPECT_EQ(adventurer.def, c.budget >= 9 && !c.kills.empty() ? tree.master : tree.novice);
    }
}

// Wisp is worth 0 and Debt is worth -5. Hydra is worth 1 and is escorted by itself, by five Wisps
// and by an id that has no definition. Retirement must end anyway. Only Hydra gets an entry, and
// the budget left plus total_xp still equals the starting million, so every point spent was
// recorded. A party led by a worthless leader spends nothing.
TEST(Retire, EndsWhateverTheMonsterData) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::MonsterDef& free_leader = world.defs.add_monster_def("FREE");
    free_leader.name = "Wisp";
    bm::MonsterDef& owing = world.defs.add_monster_def("OWING");
    owing.name = "Debt";
    owing.xp = -5;
    // Escorted by itself and by a type that costs nothing.
    bm::MonsterDef& hydra = world.defs.add_monster_def("HYDRA");
    hydra.name = "Hydra";
    hydra.xp = 1;
    hydra.subordinate_ids = {"HYDRA", "FREE", "NOBODY"};
    hydra.subordinate_chances = {100, 100, 100};
    hydra.subordinate_min = {1, 5, 1};
    hydra.subordinate_max = {1, 5, 1};

    Adventurer& adventurer = test_support::add_adventurer(world);
    adventurer.xp_budget = 1000000;
    adventurer.retire(world);
    ASSERT_EQ(adventurer.kill_names, (std::vector<std::string>{"Hydra"}));
    EXPECT_GT(adventurer.kill_counts[0], 1000);
    EXPECT_GT(adventurer.xp_budget, 0);
    EXPECT_EQ(adventurer.xp_budget + adventurer.total_xp(), 1000000);

    adventurer.xp_budget = 5;
    adventurer.fight_party(world, free_leader);
    EXPECT_EQ(adventurer.xp_budget, 5);
}

// At a game's end every living adventurer retires; huge budgets from a
// hostile roll share one bound of fights, while budgets of the size a game
// gives are spent whole, exactly as one retirement alone spends them.
TEST(Retire, OneGamesEndIsBoundedInAll) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    bm::MonsterDef& rat = world.defs.add_monster_def("RAT");
    rat.name = "Rat";
    rat.xp = 1;
    // 30000 rats of xp 1 spend this budget whole.
    const int32_t real_budget = 30000;  // ten kills of the richest kobold type, at the most each can give
    Adventurer& real = test_support::add_adventurer(world);
    real.xp_budget = real_budget;
    // The first adventurer in the list holds the realistic budget; the other 200 each hold the
    // largest possible budget.
    for (int i = 0; i < 200; ++i) test_support::add_adventurer(world).xp_budget = INT32_MAX;

    // Every retire call adds to this one counter, so the bound applies to the game's end as a
    // whole.
    int32_t fights = 0;  // as World::leave_game shares it
    for (const auto& adventurer : world.adventurers) adventurer->retire(world, fights);
    EXPECT_EQ(world.adventurers[0]->total_xp(), real_budget);
    EXPECT_EQ(world.adventurers[0]->xp_budget, 0);
    int64_t slain = 0;
    for (const auto& adventurer : world.adventurers)
        for (int32_t count : adventurer->kill_counts) slain += count;
    // The real adventurer takes its 30000 fights first. The 200 huge budgets then share the
    // remaining 70000, so 100000 rats are slain in 100000 fights.
    EXPECT_EQ(slain, 100000);
    EXPECT_EQ(fights, 100000);
}

// Critter ids run from 0 upward, the background is always 0, and a colour pair of foreground 0
// with bright 0 is never kept.
TEST(NewCritter, IsNeverBlackOnBlack) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    for (int i = 0; i < 300; ++i) {
        const bm::Critter& critter = world.new_critter();
        EXPECT_EQ(critter.id, i);
        EXPECT_FALSE(critter.color_fg == 0 && critter.color_bright == 0);
        EXPECT_EQ(critter.color_bg, 0);
    }

    // The first pair of draws gives foreground 0 and bright 0, so the colours are drawn again. The
    // second pair keeps foreground 0 with bright 1, for four draws in all.
    fixture.random = scripted_random({{0, 8}, {0, 2}, {0, 8}, {1, 2}});
    const bm::Critter& redrawn = world.new_critter();
    EXPECT_EQ(redrawn.color_fg, 0);
    EXPECT_EQ(redrawn.color_bright, 1);
    EXPECT_EQ(fixture.random.position(), 4);
}

TEST(Lookups, FindRecordsByIdOrNothing) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    // The ids are not contiguous, so the lookups match by id rather than by position in the list.
    for (int32_t id : {0, 2, 5, 9}) world.restore_kobold().id = id;
    for (int32_t id : {0, 2, 5, 9}) {
        ASSERT_NE(world.find_kobold(id), nullptr);
        EXPECT_EQ(world.find_kobold(id)->id, id);
    }
    // Ids between, below and above the stored ones all give nullptr, as do lookups in the empty
    // adventurer and critter lists.
    for (int32_t id : {-1, 1, 3, 10, -7}) EXPECT_EQ(world.find_kobold(id), nullptr) << id;
    EXPECT_EQ(world.find_adventurer(0), nullptr);
    EXPECT_EQ(world.find_critter(-1), nullptr);
}

TEST(PlaceRandomly, DrawsColumnThenRowUntilACellWillDo) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    test_support::put_kobold(world, 5, 7);
    // Each draw has one added: column draws run from 0 to 77 and row draws from 0 to 20. Draws 4
    // and 6 give (5, 7), which the kobold holds, so the second pair, 11 and 2, gives (12, 3).
    fixture.random = scripted_random({{4, 78}, {6, 21}, {11, 78}, {2, 21}});
    bm::Unit& unit = world.new_unit(UnitKind::Kobold, 1);
    unit.place_randomly(world);  // (5, 7) is taken
    EXPECT_EQ(cell_of(unit), Cell(12, 3));
    EXPECT_EQ(fixture.random.position(), 4);
}

// The draws never reach column 0 or 79, or row 0 or 22, so the free border cells can only be found
// once the drawing gives up. The first unit lands on (79, 22), and the second finds nothing and is
// left at (-1, -1).
TEST(PlaceRandomly, GivesUpOnAFullCaveInsteadOfHanging) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    // Only the border is open, where the draws never land.
    world.map.cells.fill(bm::CellKind::Rock);
    world.map.set_cell(0, 0, bm::CellKind::Floor);
    world.map.set_cell(79, 22, bm::CellKind::Floor);
    test_support::put_kobold(world, 0, 0);
    bm::Unit& kobold = world.new_unit(UnitKind::Kobold, 1);
    kobold.place_randomly(world);
    EXPECT_EQ(cell_of(kobold), Cell(79, 22));

    bm::Unit& another = world.new_unit(UnitKind::Kobold, 2);
    another.place_randomly(world);
    EXPECT_EQ(cell_of(another), Cell(-1, -1));
}

TEST(PlaceAtEntrance, PicksAnEntranceUncheckedOrAnyCellWithoutOne) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    // The drawn entrances are (1, 0) and (0, 1). The extra x value has no y value, and the single
    // draw of 2 shows that only the matched pairs are counted.
    test_support::draw_cave(world.map, {"#\"#", "\"..", "###"});
    world.map.entrance_x.push_back(79);  // a third, unmatched by a y
    test_support::put_adventurer(world, 1, 0);
    fixture.random = scripted_random({{0, 2}});
    bm::Unit& unit = world.new_unit(UnitKind::Adventurer, 5);
    unit.place_at_entrance(world);  // the first entrance listed, although taken
    EXPECT_EQ(cell_of(unit), Cell(1, 0));

    world.map.entrance_x.clear();
    world.map.entrance_y.clear();
    // With no entrances listed, the position is drawn the way place_randomly draws it: 1 and 0,
    // each plus one, give (2, 1).
    fixture.random = scripted_random({{1, 78}, {0, 21}});
    unit.place_at_entrance(world);
    EXPECT_EQ(cell_of(unit), Cell(2, 1));
}

TEST(WanderStep, FollowsThePathOrStepsAtRandom) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {
                                           "#####",
                                           "#...#",
                                           "##.##",
                                           "#####",
                                       });
    // The unit starts in the one-cell gap below the three-cell room.
    bm::Unit& unit = test_support::put_unit(world, UnitKind::Adventurer, 0, 2, 2);

    // Boxed in: two draws, no move.
    world.map.set_cell(2, 1, bm::CellKind::Rock);
    // With the only open neighbour turned to rock, the two random draws find nowhere to go and the
    // unit stays put.
    fixture.random = scripted_random({{1, 2}, {1, 2}});
    unit.wander_step(world);
    EXPECT_EQ(cell_of(unit), Cell(2, 2));
    EXPECT_EQ(fixture.random.position(), 2);
    world.map.set_cell(2, 1, bm::CellKind::Floor);

    // The path first, without a draw.
    unit.path_x = {2, 3};
    unit.path_y = {1, 1};
    unit.wander_step(world);
    EXPECT_EQ(cell_of(unit), Cell(2, 1));
    EXPECT_EQ(unit.path_x, (std::vector<int16_t>{3}));
    EXPECT_EQ(fixture.random.position(), 2);

    // A blocked path: a random step instead (draws 1 then 0: west), path kept.
    test_support::put_adventurer(world, 3, 1);
    fixture.random = scripted_random({{1, 2}, {0, 2}});
    unit.wander_step(world);
    EXPECT_EQ(cell_of(unit), Cell(1, 1));
    EXPECT_EQ(unit.path_x, (std::vector<int16_t>{3}));
}

// The first approach runs a search, which moves search_stamp, takes one step and records the goal.
// A second approach to the same goal reuses the path without searching again.
TEST(Approach, BuildsThePathOnlyWhenTheGoalMoves) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::open_cave(world.map);
    bm::Unit& unit = test_support::put_adventurer(world, 5, 5);

    unit.approach(world, 9, 5);
    EXPECT_EQ(world.map.search_stamp, 1);
    EXPECT_EQ(unit.x, 6);
    EXPECT_EQ(goal_of(unit), Cell(9, 5));
    unit.approach(world, 9, 5);
    EXPECT_EQ(world.map.search_stamp, 1);
    EXPECT_EQ(unit.x, 7);

    // Blocked: it waits and does not look for another way.
    unit.y = 5;
    bm::Unit& blocker = test_support::put_adventurer(world, 8, 5);
    // The path is set by hand so that its next cell is the blocker's cell. The unit then stays at
    // (7, 5), and search_stamp shows that no new search ran.
    unit.path_x = {8, 9};
    unit.path_y = {5, 5};
    unit.approach(world, 9, 5);
    EXPECT_EQ(cell_of(unit), Cell(7, 5));
    EXPECT_EQ(world.map.search_stamp, 1);

    world.remove_unit(&blocker);
    // A different goal forces a fresh search, which changes search_stamp, and the unit steps to x
    // 8.
    unit.approach(world, 9, 6);
    EXPECT_EQ(world.map.search_stamp, 5001);
    EXPECT_EQ(unit.x, 8);
}

}  // namespace
