#pragma once
// The program's one source of random numbers: an MT19937-shaped generator
// whose output is the raw state word (no tempering), seeded from the C
// library's rand() sequence times the tick count.

#include <array>
#include <cstdint>
#include <functional>

namespace bm {

class RandomGenerator {
public:
    static constexpr int STATE_SIZE = 624;

    // Fills the state: word i = rand() × tick_count(), rand() being the C
    // run-time's generator from its initial seed of 1.
    void seed_random(const std::function<uint32_t()>& tick_count);
    // 0 to n - 1; 0 without drawing when n < 2. Inline, so the draws of a
    // constant range (the cave's carving draws millions) divide by a constant.
    uint32_t random_below(uint32_t n) {
        if (n < 2) return 0;
        constexpr uint32_t RANGE = 0x7FFFFFFFu;
        const uint32_t r = random_word();
        return (r % RANGE) / (RANGE / n + 1);
    }
    uint32_t random_word() {
        // Out-of-range positions (only reachable through set_state) regenerate
        // rather than read past the state.
        if (position_ < 0 || position_ >= STATE_SIZE) regenerate();
        // The raw word, deliberately without MT19937's tempering.
        return state_[position_++];
    }

    int position() const { return position_; }
    const std::array<uint32_t, STATE_SIZE>& state() const { return state_; }
    // Sets the state and position directly (tests; a cave taken from those
    // already carved leaves the generator where carving it would).
    void set_state(const std::array<uint32_t, STATE_SIZE>& state, int position) {
        state_ = state;
        position_ = position;
    }

private:
    void regenerate();
    // The C run-time's rand(): its own seed lives here so every generator
    // starts from 1 and none disturbs another.
    uint32_t c_rand();

    std::array<uint32_t, STATE_SIZE> state_{};
    int position_ = 0;
    uint32_t rand_seed_ = 1;
};

}  // namespace bm
