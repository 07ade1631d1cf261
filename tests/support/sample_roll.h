#pragma once
// A high-score roll from an earlier game, written into a sandbox, for the
// screens and endings that must show it or leave it untouched.

#include <filesystem>
#include <initializer_list>

#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "support/run_game.h"

namespace test_support {

// One adventurer a name, ids from 0; the first has slain three kobolds for
// 10 XP when `first_killed`. False when the roll could not be written.
inline bool write_sample_roll(const GameSandbox& game, std::initializer_list<const char*> names,
                              bool first_killed = false) {
    PersistWorld ended;
    int32_t id = 0;
    for (const char* name : names) adventurer_with(ended.world, id++, name);
    if (first_killed && !ended.world.adventurers.empty())
        give_kills(*ended.world.adventurers[0], {"kobold"}, {10}, {3});
    const std::filesystem::path score = game.dir().path() / "data/save/score.dat";
    std::filesystem::create_directories(score.parent_path());
    return bm::save_scores(ended.world, score.string(), {});
}

}  // namespace test_support
