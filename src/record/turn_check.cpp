/*
 * Chains fnv1a64 over the generator's position, its whole state array and each unit's id, kind, x
 * and y in list order, so any change in the draws or in where a unit stands alters the turn's
 * check.
 */
#include "record/turn_check.h"

#include "core/random.h"
#include "record/recording_format.h"
#include "world/world.h"

namespace bm::record {

uint32_t turn_check(const RandomGenerator& random, const World& world) {
    const int32_t position = random.position();
    uint64_t hash = fnv1a64(&position, sizeof position);
    hash = fnv1a64(random.state().data(), random.state().size() * sizeof(uint32_t), hash);
    for (const auto& unit : world.units) {
        const int32_t fields[4] = {unit->id, static_cast<int32_t>(unit->kind), unit->x, unit->y};
        hash = fnv1a64(fields, sizeof fields, hash);
    }
    // Folds the high 32 bits onto the low ones, so both halves of the 64-bit hash reach the 32-bit
    // result.
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace bm::record
