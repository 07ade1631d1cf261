// The guided look: what the kobolds know of a cell. It reads the world and
// changes nothing, not even the map's traced line.

#include "world/world.h"

namespace bm {

// Only a seen cell gets an answer; an unseen one returns the default CellLook, with seen false and
// nothing else filled in. On a seen cell each unit is sorted by kind: critters all go into the
// list, while a second adventurer or kobold on the same cell replaces the first.
CellLook World::look_at(int32_t x, int32_t y) const {
    CellLook look;
    look.seen = map.visibility_at(x, y) != 0;
    if (!look.seen) return look;
    look.cell = map.cell(x, y);
    for (const auto& unit : units) {
        if (unit->x != x || unit->y != y) continue;
        if (unit->kind == UnitKind::Adventurer) look.adventurer = unit->link;
        else if (unit->kind == UnitKind::Kobold) look.kobold = unit->link;
        else if (unit->kind == UnitKind::Critter) look.critters.push_back(unit->link);
    }
    if (look.cell == CellKind::CoveredPit) {
        const int32_t pit = map.find_pit(x, y);
        const size_t at = static_cast<size_t>(pit);
        // Each parallel pit list is checked against its own length, and only a pit whose coverer
        // is not -1 counts as covered by kobolds.
        if (pit >= 0 && at < map.pit_coverer.size() && map.pit_coverer[at] != -1) {
            look.covered_by_kobolds = true;
            if (at < map.pit_critters.size()) look.shut_in = map.pit_critters[at];
            if (at < map.pit_critter_name.size()) look.shut_in_name = map.pit_critter_name[at];
        }
    }
    // Uses line_clear rather than trace_line so that map.points is left as it was, which keeps
    // this method const.
    for (const auto& unit : units) {
        if (unit->kind != UnitKind::Adventurer || map.visibility_at(unit->x, unit->y) == 0) continue;
        int32_t steps = 0;
        if ((unit->x == x && unit->y == y) || map.line_clear(unit->x, unit->y, x, y, true, steps))
            look.seen_by.push_back(unit->link);
    }
    return look;
}

}  // namespace bm
