// Caves taken from those already carved are the caves carving gives, with
// the generator left where carving leaves it; another state carves anew.

#include <gtest/gtest.h>

#include "world/carved_caves.h"
#include "world/cave_map.h"
#include "world_fixture.h"

namespace {

using bm::CarvedCaves;
using bm::CaveMap;

// Everything generate() leaves that play reads.
void expect_same_cave(const CaveMap& a, const CaveMap& b) {
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.scratch, b.scratch);
    EXPECT_EQ(a.entrance_x, b.entrance_x);
    EXPECT_EQ(a.entrance_y, b.entrance_y);
    EXPECT_EQ(a.pit_x, b.pit_x);
    EXPECT_EQ(a.pit_y, b.pit_y);
    EXPECT_EQ(a.pit_coverer, b.pit_coverer);
    EXPECT_EQ(a.pit_critters, b.pit_critters);
    EXPECT_EQ(a.pit_critter_name, b.pit_critter_name);
}

TEST(CarvedCaves, AKeptCaveIsTheCaveCarvingGivesAndTheGeneratorMovesOnAsCarvingDoes) {
    CarvedCaves carved;
    for (uint32_t seed : {4242u, 7u}) {
        bm::RandomGenerator plain = test_support::seeded_random(seed);
        CaveMap carved_anew;
        carved_anew.generate(plain);

        // The first time it is carved and kept, the second time taken.
        for (int pass = 0; pass < 2; ++pass) {
            bm::RandomGenerator random = test_support::seeded_random(seed);
            CaveMap map;
            // Left over from an earlier game: all of it replaced.
            map.add_pit(5, 5);
            map.pit_critter_name.back() = "Rat";
            map.cave_name = "Old";
            map.carved = &carved;
            map.generate(random);
            expect_same_cave(map, carved_anew);
            EXPECT_TRUE(map.cave_name.empty());
            EXPECT_EQ(random.state(), plain.state());
            EXPECT_EQ(random.position(), plain.position());
            EXPECT_EQ(random.random_word(), bm::RandomGenerator(plain).random_word());
        }
    }
    EXPECT_EQ(carved.size(), 2u);
}

TEST(CarvedCaves, KeepsAtMostItsBound) {
    CarvedCaves carved(3);
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        bm::RandomGenerator random = test_support::seeded_random(seed);
        CaveMap map;
        map.carved = &carved;
        map.generate(random);
    }
    EXPECT_EQ(carved.size(), 3u);
    // One past the bound is carved, not taken.
    bm::RandomGenerator random = test_support::seeded_random(4);
    CaveMap map;
    EXPECT_FALSE(carved.take(random, map));
    random = test_support::seeded_random(3);
    EXPECT_TRUE(carved.take(random, map));
}

}  // namespace
