#pragma once
// A generator whose next draws are chosen by the test: each entry gives the
// result wanted from random_below(range). Draws past the script answer 0.
// position() afterwards tells how many words were drawn.

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/random.h"

namespace test_support {

struct Draw {
    uint32_t value;
    uint32_t range;
};

inline bm::RandomGenerator scripted_random(const std::vector<Draw>& draws) {
    std::array<uint32_t, bm::RandomGenerator::STATE_SIZE> state{};
    if (draws.size() > state.size()) ADD_FAILURE() << "too long a script";
    size_t i = 0;
    // random_below(n) is (word mod 0x7FFFFFFF) / (0x7FFFFFFF / n + 1), so the
    // smallest word giving v is v times that divisor.
    for (const Draw& draw : draws) {
        if (i == state.size()) break;
        uint64_t word = uint64_t{draw.value} * (0x7FFFFFFFu / draw.range + 1);
        // The top few results of a large range cannot be drawn at all.
        if (word >= 0x7FFFFFFFu) ADD_FAILURE() << draw.value << " of " << draw.range << " cannot be drawn";
        state[i++] = static_cast<uint32_t>(word);
    }
    bm::RandomGenerator random;
    random.set_state(state, 0);
    return random;
}

// A generator with a busy, fixed state, for tests that want many varied draws.
inline bm::RandomGenerator seeded_random(uint32_t tick) {
    bm::RandomGenerator random;
    random.seed_random([tick] { return tick; });
    return random;
}

}  // namespace test_support
