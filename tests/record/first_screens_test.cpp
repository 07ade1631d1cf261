// The first screen of a new game for each of the seeds 1 to 25, as the
// headless game dumps it, against a committed catalogue: any change to how a
// cave is carved, peopled or shown moves one of them. The catalogue is
// rewritten on purpose by tools/rewrite_expectations.sh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path CATALOGUE = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "record" / "first_screens.txt";

// Play from the title, name the cave, and look.
const char* const FIRST_SCREEN_SCRIPT =
    "frames 1\n"
    "click 38 18\n"
    "frames 2\n"
    "text Firstlight\n"
    "key ENTER\n"
    "frames 12\n"
    "dump\n";

TEST(FirstScreens, MatchTheCatalogue) {
    test_support::GameSandbox sandbox;
    sandbox.pin_replay_settings();
    std::string catalogue;
    for (int seed = 1; seed <= 25; ++seed) {
        const test_support::GameRun run = sandbox.run(FIRST_SCREEN_SCRIPT, "--seed " + std::to_string(seed));
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t rows = run.out.find('\n');
        ASSERT_NE(rows, std::string::npos);
        catalogue += "=== seed " + std::to_string(seed) + " ===" + run.out.substr(rows);
        // Each game starts from no saved game.
        fs::remove_all(sandbox.dir().path() / "data" / "save");
    }

    const char* rewrite = std::getenv("BURROWMIRE_REWRITE_EXPECTATIONS");
    if (rewrite && std::string(rewrite) == "1") {
        std::ofstream(CATALOGUE, std::ios::binary) << catalogue;
        return;
    }
    std::ifstream file(CATALOGUE, std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(committed.empty()) << CATALOGUE << " is missing";
    if (catalogue == committed) return;
    size_t at = 0;
    while (at < catalogue.size() && at < committed.size() && catalogue[at] == committed[at]) ++at;
    const size_t seed_at = committed.rfind("=== seed ", at);
    FAIL() << "the first screens differ first in " << committed.substr(seed_at, committed.find('\n', seed_at) - seed_at)
           << ", at byte " << at;
}

}  // namespace
