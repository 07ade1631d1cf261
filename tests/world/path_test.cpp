/*
 * Tests of CaveMap::build_path, judged by the paths it hands back. PathFixture holds a map, a
 * walker marked as an adventurer and the two coordinate vectors build_path fills, and zips those
 * vectors into (x, y) pairs that leave out the start and end on the goal. bfs_distance is a
 * separate breadth-first reference whose lengths the carved-cave test compares with build_path's.
 * The other tests cover random tie-breaking, entrances, other units, the search stamp and its
 * wrap, and the logged same-square case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <utility>

#include "content/log_lines.h"
#include "support/temp_dir.h"
#include "world/cave_map.h"
#include "world/world_fixture.h"

namespace {

using bm::CaveMap;
using bm::CellKind;
using bm::UnitKind;
using Path = std::vector<std::pair<int, int>>;

struct PathFixture {
    CaveMap map;
    bm::Unit walker;
    std::vector<int16_t> path_x;
    std::vector<int16_t> path_y;

    // Every walk in these tests is an adventurer's, matching bfs_distance, which counts only the
    // cells an adventurer may stand on.
    PathFixture() { walker.kind = UnitKind::Adventurer; }

    // The vectors live on the fixture between calls, so a test can preload them and see what
    // build_path leaves in them; the size check guards the zipping below.
    Path build(int fx, int fy, int tx, int ty, bm::RandomGenerator& random) {
        map.build_path(fx, fy, tx, ty, path_x, path_y, &walker, random);
        EXPECT_EQ(path_x.size(), path_y.size());
        Path path;
        for (size_t i = 0; i < path_x.size(); ++i) path.emplace_back(path_x[i], path_y[i]);
        return path;
    }
};

// King-move distances over the cells an adventurer may stand on, the start
// being allowed whatever it is.
int bfs_distance(const CaveMap& map, int fx, int fy, int tx, int ty) {
    // One entry per map cell, with -1 meaning not reached. Because the search spreads out from the
    // goal, the start's entry ends as the distance, e.g. 2 from (5,5) to (7,5) on open ground.
    std::array<int, bm::MAP_CELLS> distance;
    distance.fill(-1);
    std::deque<std::pair<int, int>> queue{{tx, ty}};
    distance[CaveMap::index(tx, ty)] = 0;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        // All nine offsets are tried; (0,0) falls out because its cell already has a distance.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                int nx = x + dx;
                int ny = y + dy;
                if (!CaveMap::inside(nx, ny) || distance[CaveMap::index(nx, ny)] != -1) continue;
                // The start gets a distance even when is_wall rejects it, so a walk beginning on
                // such a cell can still be measured.
                bool start = nx == fx && ny == fy;
                if (!start && CaveMap::is_wall(map.cell(nx, ny))) continue;
                distance[CaveMap::index(nx, ny)] = distance[CaveMap::index(x, y)] + 1;
                queue.push_back({nx, ny});
            }
        }
    }
    // -1 when the start cannot be reached from the goal.
    return distance[CaveMap::index(fx, fy)];
}

TEST(BuildPath, OneDiagonalStepIsTheGoalAlone) {
    PathFixture f;
    test_support::open_cave(f.map);
    bm::RandomGenerator random = test_support::seeded_random(3);
    // A single step yields only the goal, since the start is never part of a path.
    EXPECT_EQ(f.build(5, 5, 6, 6, random), (Path{{6, 6}}));
}

TEST(BuildPath, GoesRoundAPillarEitherWayAtRandom) {
    PathFixture f;
    test_support::draw_cave(f.map, {
                                       "#####",
                                       "#...#",
                                       "#.#.#",
                                       "#...#",
                                       "#####",
                                   });
    std::set<Path> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        bm::RandomGenerator random = test_support::spread_seed(seed);
        seen.insert(f.build(1, 2, 3, 2, random));
    }
    // Over 40 seeds, both ways round the centre rock turn up and nothing else: two moves each,
    // through the top or the bottom middle cell.
    EXPECT_EQ(seen, (std::set<Path>{{{2, 1}, {3, 2}}, {{2, 3}, {3, 2}}}));
}

TEST(BuildPath, WalkBackDrawsDirectionsByTheirOwnNumbers) {
    PathFixture f;
    test_support::open_cave(f.map);
    // Directions 0 (west), 1 (north), 3 (south), 4 (north-west) and 6
    // (south-west) lead no nearer and are drawn again; 2 (east) does.
    bm::RandomGenerator random =
        test_support::scripted_random({{0, 8}, {1, 8}, {3, 8}, {4, 8}, {6, 8}, {2, 8}, {2, 8}});
    // Seven draws are used: five refused directions, then two eastward steps.
    EXPECT_EQ(f.build(5, 5, 7, 5, random), (Path{{6, 5}, {7, 5}}));
    EXPECT_EQ(random.position(), 7);

    // North-east (5) and then south-east (7) make a way over the row above that is just as short.
    random = test_support::scripted_random({{5, 8}, {7, 8}});
    EXPECT_EQ(f.build(5, 5, 7, 5, random), (Path{{6, 4}, {7, 5}}));
}

TEST(BuildPath, EntrancesAreOnlyAWayOut) {
    PathFixture f;
    test_support::draw_cave(f.map, {
                                       "#######",
                                       "#...\".#",
                                       "#######",
                                   });
    bm::RandomGenerator random = test_support::seeded_random(5);
    // The quote at (4,1) is the entrance, which bars the way to (5,1), yet a walker standing on it
    // can leave.
    EXPECT_TRUE(f.build(1, 1, 5, 1, random).empty());
    EXPECT_EQ(f.build(4, 1, 1, 1, random), (Path{{3, 1}, {2, 1}, {1, 1}}));
}

TEST(BuildPath, OtherUnitsDoNotBendTheSearch) {
    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    test_support::draw_cave(world.map, {
                                           "#######",
                                           "#.....#",
                                           "#######",
                                       });
    bm::Unit& walker = test_support::put_adventurer(world, 1, 1);
    test_support::put_adventurer(world, 3, 1);
    test_support::put_kobold(world, 4, 1);
    std::vector<int16_t> path_x;
    std::vector<int16_t> path_y;
    // The other adventurer at (3,1) and the kobold at (4,1) are walked through, so the path stays
    // the straight row.
    world.map.build_path(1, 1, 5, 1, path_x, path_y, &walker, world.random);
    EXPECT_EQ(path_x, (std::vector<int16_t>{2, 3, 4, 5}));
    EXPECT_EQ(path_y, (std::vector<int16_t>{1, 1, 1, 1}));
}

TEST(BuildPath, StampsRiseBy5000AndStartAgainFromOne) {
    PathFixture f;
    test_support::open_cave(f.map);
    bm::RandomGenerator random = test_support::seeded_random(9);
    f.build(1, 1, 10, 10, random);
    // The first search leaves the stamp at 1, and each later one adds 5000.
    EXPECT_EQ(f.map.search_stamp, 1);
    f.build(10, 10, 1, 1, random);
    EXPECT_EQ(f.map.search_stamp, 5001);

    // Set just below two billion so that the next search's addition crosses 2000000000.
    f.map.search_stamp = 1999999999;
    f.build(1, 1, 20, 3, random);
    EXPECT_EQ(f.map.search_stamp, 2000004999);
    // Every reached cell now holds a value far above 1; a search that did not
    // clear the grid would take them all for reached and walk nonsense.
    Path path = f.build(30, 15, 33, 15, random);
    // Past that point the stamp starts again at 1 on a cleared grid, so the path is the plain
    // three steps east.
    EXPECT_EQ(f.map.search_stamp, 1);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[0].first, 31);
    EXPECT_EQ(path[1].first, 32);
    EXPECT_EQ(path[2], std::make_pair(33, 15));
    EXPECT_EQ(f.map.scratch[CaveMap::index(20, 3)], 0);  // the old goal, cleared

    // A set scratch_reset also makes the next search start from stamp 1, and the flag is cleared
    // afterwards.
    f.map.scratch_reset = 1;
    f.build(1, 1, 2, 1, random);
    EXPECT_EQ(f.map.search_stamp, 1);
    EXPECT_EQ(f.map.scratch_reset, 0);
}

TEST(BuildPath, SameSquareIsLoggedAndGivesNoPath) {
    test_support::TempDir dir;
    PathFixture f;
    test_support::open_cave(f.map);
    bm::RandomGenerator random = test_support::seeded_random(2);
    // Preloaded values that must come back emptied.
    f.path_x = {1};
    f.path_y = {1};
    EXPECT_TRUE(f.build(4, 4, 4, 4, random).empty());
    EXPECT_EQ(test_support::error_log_lines(), (std::vector<std::string>{"BUILDPATH SAME SQUARE VIOLATION"}));
    // Off the map (a damaged saved game) there is no path either, silently.
    EXPECT_TRUE(f.build(-3, 4, 4, 4, random).empty());
    EXPECT_TRUE(f.build(4, 4, 200, 4, random).empty());
    // Still only the one line from the same-square call.
    EXPECT_EQ(test_support::error_log_lines().size(), 1u);
}

TEST(BuildPath, PathsAcrossCarvedCavesAreShortestAndWalkable) {
    // The open list is gathered column by column, so its front and back are the first and last
    // open cells in that order.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        bm::RandomGenerator random = test_support::spread_seed(seed);
        PathFixture f;
        f.map.generate(random);
        std::vector<std::pair<int, int>> open;
        for (int x = 0; x < bm::MAP_WIDTH; ++x) {
            for (int y = 0; y < bm::MAP_HEIGHT; ++y) {
                if (!CaveMap::is_wall(f.map.cell(x, y))) open.emplace_back(x, y);
            }
        }
        // From an entrance to the far side, and between the two ends of the cave.
        std::vector<std::array<int, 4>> trips = {
            {f.map.entrance_x[0], f.map.entrance_y[0], open.back().first, open.back().second},
            {open.front().first, open.front().second, open.back().first, open.back().second},
        };
        for (const auto& [fx, fy, tx, ty] : trips) {
            Path path = f.build(fx, fy, tx, ty, random);
            ASSERT_FALSE(path.empty());
            // A length equal to the breadth-first distance means the path is as short as any
            // king-move walk.
            EXPECT_EQ(static_cast<int>(path.size()), bfs_distance(f.map, fx, fy, tx, ty));
            EXPECT_EQ(path.back(), std::make_pair(tx, ty));
            int x = fx;
            int y = fy;
            for (auto [px, py] : path) {
                // Each step moves at most one cell in x and in y from the last one and lands on a
                // cell that is not a wall.
                EXPECT_LE(std::max(std::abs(px - x), std::abs(py - y)), 1);
                EXPECT_FALSE(CaveMap::is_wall(f.map.cell(px, py)));
                x = px;
                y = py;
            }
        }
    }
}

}  // namespace
