#include "core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace bm {
namespace {

using State = std::array<uint32_t, RandomGenerator::STATE_SIZE>;

// The textbook MT19937 twist, written with wrapped indices rather than the
// generator's three loops, so the two are independent.
State reference_twist(State mt) {
    for (int i = 0; i < 624; ++i) {
        uint32_t y = (mt[i] & 0x80000000u) | (mt[(i + 1) % 624] & 0x7FFFFFFFu);
        mt[i] = mt[(i + 397) % 624] ^ (y >> 1) ^ ((y % 2) ? 0x9908B0DFu : 0u);
    }
    return mt;
}

// rand() of the C run-time from its initial seed of 1.
std::vector<uint32_t> reference_rand(int count) {
    std::vector<uint32_t> out;
    uint64_t seed = 1;
    for (int i = 0; i < count; ++i) {
        seed = (seed * 214013 + 2531011) % 4294967296ull;
        out.push_back(static_cast<uint32_t>(seed / 65536 % 32768));
    }
    return out;
}

State seeded_state(uint32_t tick) {
    RandomGenerator generator;
    generator.seed_random([tick] { return tick; });
    return generator.state();
}

TEST(SeedRandom, WordsAreRandTimesTick) {
    const std::vector<uint32_t> rand_values = reference_rand(624);
    // The run-time's well-known opening sequence.
    const uint32_t known[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int i = 0; i < 10; ++i) ASSERT_EQ(rand_values[i], known[i]);

    const State one = seeded_state(1);
    for (int i = 0; i < 624; ++i) ASSERT_EQ(one[i], rand_values[i]) << i;

    // Products wrap modulo 2^32: 41 * 2^28 = 0x2'9000'0000.
    const State wrapped = seeded_state(0x10000000u);
    EXPECT_EQ(wrapped[0], 0x90000000u);
    for (int i = 0; i < 624; ++i) {
        ASSERT_EQ(wrapped[i], static_cast<uint32_t>(uint64_t{rand_values[i]} * 0x10000000u % 4294967296ull)) << i;
    }
}

TEST(SeedRandom, AsksTheTickOncePerWordAfterRand) {
    RandomGenerator generator;
    uint32_t calls = 0;
    generator.seed_random([&calls] { return ++calls; });
    EXPECT_EQ(calls, 624u);
    EXPECT_EQ(generator.position(), 624);
    const std::vector<uint32_t> rand_values = reference_rand(624);
    for (int i = 0; i < 624; ++i) ASSERT_EQ(generator.state()[i], rand_values[i] * uint32_t(i + 1)) << i;
}

TEST(SeedRandom, EveryGeneratorStartsFromRandSeedOne) {
    RandomGenerator first;
    first.seed_random([] { return 1000u; });
    RandomGenerator second;
    second.seed_random([] { return 1000u; });
    EXPECT_EQ(first.state(), second.state());
    // Seeding again continues rand()'s sequence rather than restarting it.
    first.seed_random([] { return 1u; });
    const std::vector<uint32_t> rand_values = reference_rand(625);
    EXPECT_EQ(first.state()[0], rand_values[624]);
}

TEST(Regenerate, HandDerivedTwist) {
    // A sparse state whose twist can be followed by hand: bit 0 of word 1 makes
    // y odd at i = 0; the top bit of word 5 reaches y at i = 5 only.
    State start{};
    start[1] = 1;
    start[5] = 0x80000000u;
    RandomGenerator generator;
    generator.set_state(start, 624);
    generator.random_word();
    const State& s = generator.state();

    State expected{};
    expected[0] = 0x9908B0DFu;    // y = 1: word 397 (0) ^ 0 ^ matrix
    expected[227] = 0x9908B0DFu;  // second half reads the new word 0
    expected[454] = 0x9908B0DFu;  // ... and then the new word 227
    expected[5] = 0x40000000u;    // y = 0x80000000: even, shifted
    expected[232] = 0x40000000u;
    expected[459] = 0x40000000u;
    // Last word pairs with the new word 0: y = 0x1908B0DF, odd.
    expected[623] = 0x0C84586Fu ^ 0x9908B0DFu;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(reference_twist(start), expected);
}

TEST(RandomWord, FirstDrawAndDraw625Regenerate) {
    RandomGenerator generator;
    generator.seed_random([] { return 123457u; });
    const State seeded = generator.state();
    const State once = reference_twist(seeded);
    const State twice = reference_twist(once);

    // Raw words, no tempering.
    for (int i = 0; i < 624; ++i) {
        ASSERT_EQ(generator.random_word(), once[i]) << i;
        ASSERT_EQ(generator.position(), i + 1);
    }
    EXPECT_EQ(generator.state(), once);
    EXPECT_EQ(generator.random_word(), twice[0]);
    EXPECT_EQ(generator.position(), 1);
    EXPECT_EQ(generator.state(), twice);
}

TEST(RandomBelow, BelowTwoDrawsNothing) {
    RandomGenerator generator;
    generator.seed_random([] { return 99u; });
    const State before = generator.state();
    EXPECT_EQ(generator.random_below(0), 0u);
    EXPECT_EQ(generator.random_below(1), 0u);
    EXPECT_EQ(generator.position(), 624);
    EXPECT_EQ(generator.state(), before);
}

TEST(RandomBelow, ScalesTheRemainderOfTheRawWord) {
    struct Case {
        uint32_t word;
        uint32_t n;
        uint32_t result;
    };
    // Divisor for n = 2 is 1073741824; for n = 10, 214748365; for
    // n = 0xFFFFFFFF, 1 (the remainder itself).
    const Case cases[] = {
        {1073741823u, 2, 0},  {1073741824u, 2, 1},           {2147483646u, 2, 1},
        {2147483647u, 2, 0},  // remainder 0
        {0xFFFFFFFFu, 2, 0},  // remainder 1
        {0xC0000000u, 2, 1},  // remainder 1073741825
        {0u, 10, 0},          {214748364u, 10, 0},           {214748365u, 10, 1},
        {2147483646u, 10, 9}, {0xFFFFFFFEu, 0xFFFFFFFFu, 0}, {2147483646u, 0xFFFFFFFFu, 2147483646u},
        {2147483646u, 3, 2},
    };
    State words{};
    for (size_t i = 0; i < std::size(cases); ++i) words[i] = cases[i].word;
    RandomGenerator generator;
    generator.set_state(words, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(generator.random_below(cases[i].n), cases[i].result)
            << "word " << cases[i].word << " n " << cases[i].n;
        EXPECT_EQ(generator.position(), static_cast<int>(i + 1));
    }
}

TEST(RandomBelow, StaysInRange) {
    RandomGenerator generator;
    generator.seed_random([] { return 31337u; });
    for (uint32_t n : {2u, 3u, 7u, 100u, 65536u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 2000; ++i) ASSERT_LT(generator.random_below(n), n);
    }
}

}  // namespace
}  // namespace bm

TEST(RandomSeed, AZeroTickSeedsAsOne) {
    bm::RandomGenerator zero, one;
    zero.seed_random([] { return 0u; });
    one.seed_random([] { return 1u; });
    EXPECT_EQ(zero.state(), one.state());
    // The twist leaves an all-zero state unchanged; a seeded one is never so.
    bool any = false;
    for (int i = 0; i < 700; ++i) any |= zero.random_word() != 0;
    EXPECT_TRUE(any);
}
