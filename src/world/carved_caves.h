#pragma once
// Caves already carved, by the generator's state they were carved from.
// Carving is a function of that state alone, so a replay played again from
// its start (to step back) takes each cave from here rather than carving it
// again, with the generator left where carving would have left it. At most
// KEPT caves are kept, about 16 KB each; later ones are carved as ever.

#include <array>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "world/cave_map.h"

namespace bm {

class CarvedCaves {
public:
    static constexpr size_t KEPT = 64;

    explicit CarvedCaves(size_t kept = KEPT) : kept_(kept) {}

    // The cave carved from `random`'s state, put into `map` with `random`
    // moved on past it; false when none was kept.
    bool take(RandomGenerator& random, CaveMap& map) const;
    // `map` was carved from `before`, leaving the generator at `after`.
    void keep(const RandomGenerator& before, const RandomGenerator& after, const CaveMap& map);
    size_t size() const { return caves_.size(); }

private:
    struct Carved {
        std::array<uint32_t, RandomGenerator::STATE_SIZE> before{};
        int before_position = 0;
        std::array<uint32_t, RandomGenerator::STATE_SIZE> after{};
        int after_position = 0;
        std::array<CellKind, MAP_CELLS> cells{};
        std::array<int32_t, MAP_CELLS> scratch{};
        std::vector<int16_t> entrance_x, entrance_y, pit_x, pit_y;
    };
    size_t kept_;
    std::vector<Carved> caves_;
};

}  // namespace bm
