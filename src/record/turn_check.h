#pragma once
// What a recording checks at the end of every turn: the random generator's
// whole state and where every unit stands. A replay whose inputs differ from
// the game's moves a unit or draws a different number within the turn.

#include <cstdint>

namespace bm {
class RandomGenerator;
class World;
}  // namespace bm

namespace bm::record {

uint32_t turn_check(const RandomGenerator& random, const World& world);

}  // namespace bm::record
