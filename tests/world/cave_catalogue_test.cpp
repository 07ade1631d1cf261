// The caves `generate` carves for a few seeds, as committed text: the same
// seed must give the same cave on every build and platform, so players can
// share a cave by its number. Regenerated on purpose with
// tools/rewrite_expectations.sh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/random.h"
#include "world/cave_map.h"

namespace {

const std::filesystem::path CATALOGUE =
    std::filesystem::path(BURROWMIRE_SOURCE_DIR) / "tests" / "world" / "cave_catalogue.txt";

// '#' rock, '.' floor, 'o' open pit, '+' covered pit, '"' entrance: the
// symbols of the ASCII cave fixtures.
char symbol(bm::CellKind kind) {
    switch (kind) {
        case bm::CellKind::Floor: return '.';
        case bm::CellKind::OpenPit: return 'o';
        case bm::CellKind::CoveredPit: return '+';
        case bm::CellKind::Entrance: return '"';
        default: return '#';
    }
}

std::string catalogue() {
    std::string text;
    for (uint32_t seed : {1u, 2u, 7u, 11u, 4242u, 4294967295u}) {
        bm::RandomGenerator random;
        random.seed_random([seed] { return seed; });
        bm::CaveMap map;
        map.generate(random);
        text += "seed " + std::to_string(seed) + "\n";
        for (int32_t y = 0; y < bm::MAP_HEIGHT; ++y) {
            for (int32_t x = 0; x < bm::MAP_WIDTH; ++x) text += symbol(map.cell(x, y));
            text += '\n';
        }
        // The next draw pins how many draws carving took.
        text += "next draw " + std::to_string(random.random_word()) + "\n\n";
    }
    return text;
}

TEST(CaveCatalogue, SeedsCarveTheCommittedCaves) {
    const std::string actual = catalogue();
    const char* rewrite = std::getenv("BURROWMIRE_REWRITE_EXPECTATIONS");
    if (rewrite && std::string(rewrite) == "1") {
        std::ofstream(CATALOGUE, std::ios::binary) << actual;
        return;
    }
    std::ifstream file(CATALOGUE, std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(actual, expected);
}

}  // namespace
