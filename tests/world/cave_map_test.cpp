/*
 * Tests CaveMap. They check that generate keeps its carving rules and gives the same cave for the
 * same numbers, and that trace_line and line_clear follow the game's rounding and stop rules. They
 * check can_stand's ground and company rules, including that the tracked occupant index answers
 * exactly as a plain scan, and which cells kobolds see. Pit covering and springing are tested too.
 * Small caves come from draw_cave text with '#' rock, '.' floor, 'o' open pit, '+' covered pit and
 * '"' entrance. The helpers side_of and flood turn border cells and connectivity into values the
 * assertions can compare.
 */
#include "world/cave_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <utility>

#include "world/world_fixture.h"

namespace {

using bm::CaveMap;
using bm::CellKind;
using bm::MAP_HEIGHT;
using bm::MAP_WIDTH;
using bm::UnitKind;
using test_support::draw_cave;
using test_support::WorldFixture;

// Returns 0 left, 1 right, 2 top, 3 bottom, or -1 for an inner cell. x is tested first, so the
// corner (0, 0) counts as left.
int side_of(int32_t x, int32_t y) {
    if (x == 0) return 0;
    if (x == MAP_WIDTH - 1) return 1;
    if (y == 0) return 2;
    if (y == MAP_HEIGHT - 1) return 3;
    return -1;
}

// Cells reachable from (x, y) through open cells, orthogonal steps only:
// that is how diggers move, so a carved cave is one piece this way.
std::set<std::pair<int, int>> flood(const CaveMap& map, int x, int y) {
    // The set is both the result and the visited mark: insert().second is true only the first
    // time, so each cell is queued once.
    std::set<std::pair<int, int>> seen{{x, y}};
    std::deque<std::pair<int, int>> queue{{x, y}};
    while (!queue.empty()) {
        auto [cx, cy] = queue.front();
        queue.pop_front();
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            int nx = cx + dx;
            int ny = cy + dy;
            // inside() is tested before cell(), so neighbours past the edge are never read; pits
            // and entrances count as open because only Rock stops the walk.
            if (!CaveMap::inside(nx, ny) || map.cell(nx, ny) == CellKind::Rock) continue;
            if (seen.insert({nx, ny}).second) queue.push_back({nx, ny});
        }
    }
    return seen;
}

TEST(CaveGenerate, EveryCaveKeepsTheCarvingRules) {
    // Each cave takes hundreds of carving attempts (most come out too open),
    // so a few dozen caves cover a great many attempts.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        bm::RandomGenerator random = test_support::spread_seed(seed);
        CaveMap map;
        // The old name, the zeroed scratch_reset and the stray pit at (3, 3) are leftovers that
        // generate must replace. The checks below expect an empty name, scratch_reset at 1 and
        // exactly ten fresh pits.
        map.cave_name = "old";
        map.scratch_reset = 0;
        map.add_pit(3, 3);
        map.generate(random);

        EXPECT_TRUE(map.cave_name.empty());
        EXPECT_EQ(map.scratch_reset, 1);

        // Three entrances on three different sides, listed left, right, top,
        // bottom, and no other entrance cell.
        ASSERT_EQ(map.entrance_x.size(), 3u);
        ASSERT_EQ(map.entrance_y.size(), 3u);
        std::vector<int> sides;
        for (size_t i = 0; i < 3; ++i) {
            int x = map.entrance_x[i];
            int y = map.entrance_y[i];
            int side = side_of(x, y);
            ASSERT_NE(side, -1);
            // Sides 0 and 1 are the left and right columns, with y kept off the top and bottom
            // rows; sides 2 and 3 are the top and bottom rows, with x kept off the corner columns.
            if (side <= 1) {
                EXPECT_TRUE(y >= 1 && y <= 21) << y;
            } else {
                EXPECT_TRUE(x >= 1 && x <= 78) << x;
            }
            EXPECT_EQ(map.cell(x, y), CellKind::Entrance);
            sides.push_back(side);
        }
        // Sorted side numbers with three distinct values mean the entrances sit on three different
        // sides and come in left, right, top, bottom order.
        EXPECT_TRUE(std::is_sorted(sides.begin(), sides.end()));
        EXPECT_EQ(std::set<int>(sides.begin(), sides.end()).size(), 3u);

        int open = 0;
        int entrances = 0;
        for (CellKind kind : map.cells) {
            open += kind != CellKind::Rock;
            entrances += kind == CellKind::Entrance;
        }
        EXPECT_LE(open, bm::MAX_OPEN_CELLS);
        EXPECT_EQ(entrances, 3);
        // One piece: every tunnel joined another.
        EXPECT_EQ(flood(map, map.entrance_x[0], map.entrance_y[0]).size(), static_cast<size_t>(open));

        // Ten pits, open, in passages, off the two outer rings, one per cell.
        ASSERT_EQ(map.pit_count(), 10u);
        std::set<std::pair<int, int>> pit_cells;
        for (size_t i = 0; i < map.pit_count(); ++i) {
            int x = map.pit_x[i];
            int y = map.pit_y[i];
            // The bounds keep pits off the outer two rings of the map.
            EXPECT_TRUE(x >= 2 && x <= 77 && y >= 2 && y <= 20) << x << "," << y;
            EXPECT_EQ(map.cell(x, y), CellKind::OpenPit);
            // A pit must have open cells on both sides, either left and right or above and below,
            // so it lies in a passage and not in a dead end or a corner.
            bool across = map.cell(x - 1, y) != CellKind::Rock && map.cell(x + 1, y) != CellKind::Rock;
            bool along = map.cell(x, y - 1) != CellKind::Rock && map.cell(x, y + 1) != CellKind::Rock;
            EXPECT_TRUE(across || along);
            // Fresh pits have no coverer, no critters and no critter name; only cover_pit sets
            // these.
            EXPECT_EQ(map.pit_coverer[i], -1);
            EXPECT_EQ(map.pit_critters[i], 0);
            EXPECT_TRUE(map.pit_critter_name[i].empty());
            pit_cells.insert({x, y});
        }
        EXPECT_EQ(pit_cells.size(), 10u);
    }
}

TEST(CaveGenerate, SameNumbersGiveTheSameCave) {
    bm::RandomGenerator first = test_support::seeded_random(4242);
    bm::RandomGenerator second = test_support::seeded_random(4242);
    CaveMap a;
    CaveMap b;
    a.generate(first);
    b.generate(second);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.pit_x, b.pit_x);
    EXPECT_EQ(a.pit_y, b.pit_y);
    // Equal positions mean both carvings took the same number of draws as well as giving the same
    // cells.
    EXPECT_EQ(first.position(), second.position());
}

struct LineCase {
    const char* label;
    int x0, y0, x1, y1;
    // stop_at_walls lets rock end the line; with it false, only the map edge or the end cell ends
    // it.
    bool stop_at_walls;
    // `clear` is the expected return value of both trace_line and line_clear.
    bool clear;
    // The cells recorded in map.points, in order. The end cell and any blocking cell are never
    // recorded.
    std::vector<std::pair<int, int>> points;
};

TEST(TraceLine, WalksWithTheGamesRounding) {
    WorldFixture fixture;
    CaveMap& map = fixture.world.map;
    draw_cave(map, {
                       "########",
                       "#......#",
                       "#..#...#",
                       "#......#",
                       "########",
                   });
    // For the shallow case from (0, 0) to (5, 2), the exact y is 0.4, 0.8, 1.2, 1.6 at x = 1 to 4,
    // giving rows 0, 1, 1, 2, so y is rounded to the nearest row. In the pillar case the line
    // stops before the rock at (3, 2), and the start cell (0, 1) is rock but still counts as
    // clear.
    const std::vector<LineCase> cases = {
        {"the shallow example, walls ignored", 0, 0, 5, 2, false, true, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"steep lines take y as the major axis", 0, 0, 2, 5, false, true, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"a cell to itself", 2, 2, 2, 2, true, true, {}},
        {"clear floor", 1, 1, 6, 1, true, true, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {"the end cell is rock", 1, 1, 7, 1, true, false, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {"the start cell is not tested", 0, 1, 3, 1, true, true, {{0, 1}, {1, 1}, {2, 1}}},
        {"a pillar in the way", 1, 2, 5, 2, true, false, {{1, 2}, {2, 2}}},
        {"a diagonal", 1, 1, 3, 3, true, true, {{1, 1}, {2, 2}}},
        {"leaving the map ends a clear line", 78, 5, 90, 5, false, true, {{78, 5}, {79, 5}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(map.trace_line(c.x0, c.y0, c.x1, c.y1, c.stop_at_walls), c.clear);
        ASSERT_EQ(map.point_count, static_cast<int32_t>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(map.points[i].x, c.points[i].first) << i;
            EXPECT_EQ(map.points[i].y, c.points[i].second) << i;
        }
        // Starting at -1 catches a call that never writes `steps`; line_clear must report as many
        // steps as trace_line recorded points.
        int32_t steps = -1;
        EXPECT_EQ(map.line_clear(c.x0, c.y0, c.x1, c.y1, c.stop_at_walls, steps), c.clear);
        EXPECT_EQ(steps, map.point_count);
    }
}

TEST(CanStand, EachKindHasItsOwnGroundAndCompany) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    draw_cave(world.map, {
                             "#\"####",
                             "#.o+..",
                             "######",
                         });
    bm::Unit& kobold = test_support::put_kobold(world, 4, 1);
    bm::Unit& adventurer = test_support::put_adventurer(world, 5, 1);
    bm::Unit& critter = test_support::put_critter(world, 1, 1);
    bm::Unit& other_kobold = test_support::put_kobold(world, 2, 1);
    const bm::UnitList& units = world.units;
    const CaveMap& map = world.map;

    // Ground: floor and both kinds of pit, never rock, an entrance or off the map.
    for (const bm::Unit* unit : {&kobold, &adventurer, &critter}) {
        SCOPED_TRACE(static_cast<int>(unit->kind));
        // The fourth argument is false, so other units are ignored and only the ground is judged:
        // (2, 1) is an open pit, (3, 1) a covered pit, (1, 0) the entrance and (0, 1) rock.
        EXPECT_TRUE(map.can_stand(2, 1, unit, false, units));
        EXPECT_TRUE(map.can_stand(3, 1, unit, false, units));
        EXPECT_FALSE(map.can_stand(1, 0, unit, false, units));
        EXPECT_FALSE(map.can_stand(0, 1, unit, false, units));
        EXPECT_FALSE(map.can_stand(-1, 1, unit, false, units));
        EXPECT_FALSE(map.can_stand(6, 23, unit, false, units));
    }
    // A null unit or an unknown kind, such as 7, can stand nowhere, even on a covered pit that any
    // real kind accepts.
    EXPECT_FALSE(map.can_stand(3, 1, nullptr, false, units));
    bm::Unit odd;
    odd.kind = static_cast<UnitKind>(7);
    EXPECT_FALSE(map.can_stand(3, 1, &odd, false, units));

    // Company: adventurers give way only to adventurers, kobolds to both,
    // critters to nobody; nobody is in its own way.
    EXPECT_FALSE(map.can_stand(5, 1, &kobold, true, units));
    EXPECT_FALSE(map.can_stand(2, 1, &kobold, true, units));
    EXPECT_TRUE(map.can_stand(1, 1, &kobold, true, units));
    EXPECT_TRUE(map.can_stand(4, 1, &kobold, true, units));
    EXPECT_TRUE(map.can_stand(4, 1, &adventurer, true, units));
    EXPECT_TRUE(map.can_stand(5, 1, &adventurer, true, units));
    EXPECT_TRUE(map.can_stand(5, 1, &critter, true, units));
    EXPECT_TRUE(map.can_stand(2, 1, &critter, true, units));
    // With the fourth argument false, even a kobold may stand on the adventurer's cell.
    EXPECT_TRUE(map.can_stand(5, 1, &other_kobold, false, units));
    bm::Unit& second_adventurer = test_support::put_adventurer(world, 3, 1);
    // A second adventurer, added at (3, 1), is blocked by the first one, so adventurers do block
    // each other.
    EXPECT_FALSE(map.can_stand(5, 1, &second_adventurer, true, units));
}

// The index the hunt keeps must answer exactly as the scan of the units,
// whatever moves, stacks, leaves the map or goes: seeded sessions of random
// moves and removals in a small cave, every unit asked about every cell.
TEST(CanStand, TrackedOccupantsAnswerAsTheScanDoes) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        WorldFixture fixture(seed);
        bm::World& world = fixture.world;
        draw_cave(world.map, {
                                 "#\"####",
                                 "#..o.#",
                                 "#.+..#",
                                 "######",
                             });
        std::mt19937 session(seed);
        auto cell_in = [&](int32_t low, int32_t high) {
            return std::uniform_int_distribution<int32_t>(low, high)(session);
        };
        for (int i = 0; i < 12; ++i) {
            const int kind = cell_in(0, 2);
            // The ranges run one cell past every edge of the 6 by 4 cave, so units can land on
            // rock or off the map, and the index must cope with both.
            const int32_t x = cell_in(-1, 6);
            const int32_t y = cell_in(-1, 4);
            if (kind == 0) test_support::put_kobold(world, x, y);
            if (kind == 1) test_support::put_adventurer(world, x, y);
            if (kind == 2) test_support::put_critter(world, x, y);
        }
        // The copy is made before track() is called, so this map keeps answering by scanning the
        // units and serves as the reference.
        CaveMap scanning = world.map;
        world.map.occupants.track(world.units);
        for (int op = 0; op < 40 && !world.units.empty(); ++op) {
            bm::Unit& unit = *world.units[static_cast<size_t>(cell_in(0, int32_t(world.units.size()) - 1))];
            if (cell_in(0, 5) == 0) {
                // The index is told first, while the unit is still whole and in world.units;
                // remove_unit then takes it out of the list.
                world.map.occupants.left(unit);
                world.remove_unit(&unit);
            } else {
                const int32_t from_x = unit.x;
                const int32_t from_y = unit.y;
                unit.x = static_cast<int16_t>(cell_in(-1, 6));
                unit.y = static_cast<int16_t>(cell_in(-1, 4));
                // The unit's x and y already hold the new cell, so the old one is passed in for
                // the index to move the unit from.
                world.map.occupants.moved(unit, from_x, from_y);
            }
            for (const auto& mover : world.units) {
                // Every unit is asked about every cell, including the ring outside the map, after
                // every operation, so a stale entry anywhere fails at once.
                for (int32_t x = -1; x <= 6; ++x) {
                    for (int32_t y = -1; y <= 4; ++y) {
                        ASSERT_EQ(world.map.can_stand(x, y, mover.get(), true, world.units),
                                  scanning.can_stand(x, y, mover.get(), true, world.units))
                            << "op " << op << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(Visibility, KoboldsSeeOpenCellsAndTheWallsAroundThem) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    draw_cave(world.map, {
                             "##########",
                             "#....#...#",
                             "#....#...#",
                             "##########",
                         });
    test_support::put_kobold(world, 1, 1);
    bm::Unit& adventurer = test_support::put_adventurer(world, 7, 1);
    world.map.update_visibility(world.units);
    const CaveMap& map = world.map;

    // Open cells a kobold can see read 1, rock bordering them reads 2, and everything else reads
    // 0.
    EXPECT_EQ(map.visibility_at(1, 1), 1);  // its own cell
    EXPECT_EQ(map.visibility_at(4, 2), 1);
    EXPECT_EQ(map.visibility_at(5, 1), 2);  // the wall bounding the room
    // The corner (0, 0) touches the seen cell (1, 1) only diagonally; a wall needs a seen
    // neighbour straight across to read 2.
    EXPECT_EQ(map.visibility_at(0, 0), 0);  // touches no seen cell straight on
    // The adventurer's own cell reads 0, so only kobolds see, and adventurer_in_view is false
    // until the adventurer walks into the room.
    EXPECT_EQ(map.visibility_at(7, 1), 0);  // behind the wall
    EXPECT_EQ(map.visibility_at(9, 1), 0);
    EXPECT_FALSE(map.adventurer_in_view(world.units));

    adventurer.x = 3;
    world.map.update_visibility(world.units);
    EXPECT_TRUE(world.map.adventurer_in_view(world.units));

    // Nobody to see with: nothing is seen.
    world.units.clear();
    // `map` refers to world.map, so it shows the update done with an empty unit list.
    world.map.update_visibility(world.units);
    EXPECT_TRUE(std::all_of(map.visibility.begin(), map.visibility.end(), [](uint8_t v) { return v == 0; }));
}

TEST(Pits, CoveringShutsInTheCrittersAndSpringingHandsOutTheCoverer) {
    WorldFixture fixture;
    bm::World& world = fixture.world;
    draw_cave(world.map, {
                             "#####",
                             "#.o.#",
                             "#####",
                         });
    test_support::put_critter(world, 2, 1, "Ant");
    bm::Unit& kobold = test_support::put_kobold(world, 2, 1);
    test_support::put_critter(world, 2, 1, "Bee");
    test_support::put_critter(world, 1, 1, "Elsewhere");
    test_support::put_critter(world, 2, 1, "Cricket");
    // The kobold's record id and its unit's link are both 7, and cover_pit records 7 as the
    // coverer.
    world.next_kobold_id = 7;
    world.kobolds.front()->id = 7;
    kobold.link = 7;

    // Only a kobold covers, and only an open pit.
    bm::Unit& adventurer = test_support::put_adventurer(world, 2, 1);
    // An adventurer on the pit cell and a null unit are both refused, and the map is left as it
    // was.
    EXPECT_FALSE(world.map.cover_pit(&adventurer, world.units, world.critters, world.random));
    EXPECT_FALSE(world.map.cover_pit(nullptr, world.units, world.critters, world.random));
    world.remove_unit(&adventurer);

    ASSERT_TRUE(world.map.cover_pit(&kobold, world.units, world.critters, world.random));
    EXPECT_EQ(world.map.cell(2, 1), CellKind::CoveredPit);
    EXPECT_EQ(world.map.pit_coverer[0], 7);
    // The three critters on (2, 1) are counted into the pit and taken out of world.critters and
    // world.units. One of their names is kept at random, and "Elsewhere" on (1, 1) stays where it
    // is.
    EXPECT_EQ(world.map.pit_critters[0], 3);
    const std::string& kept = world.map.pit_critter_name[0];
    EXPECT_TRUE(kept == "Ant" || kept == "Bee" || kept == "Cricket") << kept;
    ASSERT_EQ(world.critters.size(), 1u);
    EXPECT_EQ(world.critters[0]->name, "Elsewhere");
    ASSERT_EQ(world.units.size(), 2u);  // the kobold and the critter elsewhere

    // The pit is already covered, so a second cover is refused.
    EXPECT_FALSE(world.map.cover_pit(&kobold, world.units, world.critters, world.random));

    int32_t coverer = 0;
    std::string name;
    // Springing returns the critter count and hands out the coverer and the name; the count stays,
    // since the second spring returns 3 again while the coverer has already gone back to -1.
    EXPECT_EQ(world.map.spring_pit(2, 1, coverer, name), 3);
    EXPECT_EQ(coverer, 7);
    EXPECT_EQ(name, kept);
    EXPECT_EQ(world.map.cell(2, 1), CellKind::OpenPit);
    EXPECT_EQ(world.map.spring_pit(2, 1, coverer, name), 3);
    EXPECT_EQ(coverer, -1);

    // Covered again with nothing inside.
    uint32_t position = static_cast<uint32_t>(world.random.position());
    ASSERT_TRUE(world.map.cover_pit(&kobold, world.units, world.critters, world.random));
    EXPECT_EQ(world.map.pit_critters[0], 0);
    EXPECT_TRUE(world.map.pit_critter_name[0].empty());
    // No critters are on the cell this time, so no name is drawn and the generator does not move.
    EXPECT_EQ(static_cast<uint32_t>(world.random.position()), position);

    // Springing a cell without a pit still leaves it open.
    EXPECT_EQ(world.map.spring_pit(3, 1, coverer, name), 0);
    EXPECT_EQ(coverer, -1);
    EXPECT_EQ(world.map.cell(3, 1), CellKind::OpenPit);
}

}  // namespace
