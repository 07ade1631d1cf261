/*
 * Keeps and replays carvings. keep copies a map together with the generator's state and position
 * before and after carving it, and take looks for an entry whose starting state and position match
 * the generator's present ones.
 */
#include "world/carved_caves.h"

#include <utility>

namespace bm {

bool CarvedCaves::take(RandomGenerator& random, CaveMap& map) const {
    for (const Carved& cave : caves_) {
        // The first match wins, so a second keep with the same start is never read.
        if (cave.before_position != random.position() || cave.before != random.state()) continue;
        map.cells = cave.cells;
        map.scratch = cave.scratch;
        map.entrance_x = cave.entrance_x;
        map.entrance_y = cave.entrance_y;
        map.clear_pits();
        for (size_t i = 0; i < cave.pit_x.size(); ++i) map.add_pit(cave.pit_x[i], cave.pit_y[i]);
        // Jumping the generator ahead keeps every later draw the same as if the cave had been
        // carved.
        random.set_state(cave.after, cave.after_position);
        return true;
    }
    return false;
}

void CarvedCaves::keep(const RandomGenerator& before, const RandomGenerator& after, const CaveMap& map) {
    // Once the store is full, new carvings are dropped; older ones are never evicted.
    if (caves_.size() >= kept_) return;
    Carved cave;
    cave.before = before.state();
    cave.before_position = before.position();
    cave.after = after.state();
    cave.after_position = after.position();
    cave.cells = map.cells;
    cave.scratch = map.scratch;
    cave.entrance_x = map.entrance_x;
    cave.entrance_y = map.entrance_y;
    cave.pit_x = map.pit_x;
    cave.pit_y = map.pit_y;
    caves_.push_back(std::move(cave));
}

}  // namespace bm
