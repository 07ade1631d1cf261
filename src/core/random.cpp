#include "core/random.h"

namespace bm {

namespace {

constexpr int SHIFT = 397;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t MATRIX_A = 0x9908B0DFu;

constexpr uint32_t twist(uint32_t far, uint32_t current, uint32_t next) {
    uint32_t y = (current & UPPER_MASK) | (next & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
}

}  // namespace

uint32_t RandomGenerator::c_rand() {
    rand_seed_ = rand_seed_ * 214013u + 2531011u;
    return (rand_seed_ >> 16) & 0x7FFFu;
}

void RandomGenerator::seed_random(const std::function<uint32_t()>& tick_count) {
    for (int i = 0; i < STATE_SIZE; ++i) {
        // rand() first, then the tick, for every word.
        uint32_t r = c_rand();
        // A tick of 0 would make every word 0, a state the twist never
        // leaves: every draw would be 0 and the cave would never be carved.
        uint32_t tick = tick_count();
        state_[i] = r * (tick == 0 ? 1u : tick);
    }
    position_ = STATE_SIZE;
}

void RandomGenerator::regenerate() {
    constexpr int N = STATE_SIZE;
    int i = 0;
    for (; i < N - SHIFT; ++i) state_[i] = twist(state_[i + SHIFT], state_[i], state_[i + 1]);
    for (; i < N - 1; ++i) state_[i] = twist(state_[i + SHIFT - N], state_[i], state_[i + 1]);
    state_[N - 1] = twist(state_[SHIFT - 1], state_[N - 1], state_[0]);
    position_ = 0;
}

}  // namespace bm
