/*
 * Builds and queries the cave. generate carves a map with random diggers and keeps retrying until
 * the cave is small enough and has room for pits, then scatters PIT_COUNT open pits; when the
 * CarvedCaves store holds a match for the generator's state, it takes that cave instead. walk_line
 * is the one line walker behind trace_line, which records the cells in points, and behind
 * line_clear, which sight uses. The pit records are parallel vectors that add_pit and clear_pits
 * grow and empty together, and that cover_pit and spring_pit update by index. Occupants counts
 * adventurers and kobolds per cell from track onward, so can_stand can answer from those counts;
 * while tracking, every move and removal must be reported through moved and left.
 */
#include "world/cave_map.h"

#include <cstdlib>
#include <optional>

#include "core/random.h"
#include "world/carved_caves.h"

namespace bm {

namespace {

struct Digger {
    int32_t x = 0;
    int32_t y = 0;
};

// The entrance diggers come first (indices 0 to 2) and claim the ground they
// dig; these four start inside and only dig until they meet claimed ground.
constexpr std::array<Digger, 4> INNER_DIGGERS = {{{20, 5}, {60, 5}, {20, 17}, {60, 17}}};

// Indices into carve's sides array; their order is the order in which entrance positions are
// drawn.
enum Side { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

// Both bounds are inclusive: clamp(0, 1, 5) is 1.
int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// Bresenham with the game's own rounding: ties go to the x axis and the error
// starts at half the major distance plus one. Records the start and every
// cell before the end in `record` when given. The walk leaves the map at most
// once, so it records no more than one point beyond the cells of the map.
bool walk_line(const CaveMap& map, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool stop_at_walls, MapPoint* record,
               int32_t& steps) {
    // Differences are taken in 64 bits, so extreme coordinates cannot overflow.
    int64_t dx = std::llabs(static_cast<int64_t>(x1) - x0);
    int64_t dy = std::llabs(static_cast<int64_t>(y1) - y0);
    int32_t sx = x1 >= x0 ? 1 : -1;
    int32_t sy = y1 >= y0 ? 1 : -1;
    // Equal distances count as x-major, which is the tie rule named above.
    bool x_major = dx >= dy;
    int64_t n = x_major ? dx : dy;
    int64_t m = x_major ? dy : dx;
    steps = 0;
    // A line from a cell to itself has zero steps and is always clear.
    if (n == 0) return true;
    // Worked example from (0,0) to (4,2): n=4, m=2, e starts at 3, and the walk records (0,0),
    // (1,1), (2,1), (3,2) and ends on (4,2) with steps=4.
    int64_t e = n / 2 + 1;
    int32_t x = x0;
    int32_t y = y0;
    for (int64_t i = 0; i < n; ++i) {
        // Each cell is recorded before the step away from it, so the start is recorded and the end
        // never is.
        if (record) record[steps] = MapPoint{x, y};
        ++steps;
        e += m;
        if (e > n) {
            e -= n;
            if (x_major) y += sy;
            else x += sx;
        }
        if (x_major) x += sx;
        else y += sy;
        // Leaving the map ends the walk as clear, so cells beyond the edge are never tested.
        if (!CaveMap::inside(x, y)) return true;
        // The end cell is tested too, so a line that ends on a wall answers false.
        if (stop_at_walls && CaveMap::is_wall(map.cell(x, y))) return false;
    }
    return true;
}

}  // namespace

CaveMap::CaveMap() : points(POINT_BUFFER_SIZE) { cells.fill(CellKind::Rock); }

void CaveMap::generate(RandomGenerator& random) {
    clear_pits();
    scratch_reset = 1;
    cave_name.clear();
    // A taken cave already carries its pits, so placing pits is skipped.
    if (carved && carved->take(random, *this)) return;
    std::optional<RandomGenerator> before;
    // The generator is copied before carving so that keep can store the state carving started
    // from.
    if (carved) before = random;
    // Each failed carve uses up draws, so the cave that finally stands depends on every rejected
    // one before it.
    while (!carve(random)) {
    }
    while (pit_count() < PIT_COUNT) {
        int32_t x = static_cast<int32_t>(random.random_below(76)) + 2;
        int32_t y = static_cast<int32_t>(random.random_below(19)) + 2;
        // A cell that already holds a pit is no longer Floor, so pit_fits rejects it and pits
        // never repeat.
        if (!pit_fits(x, y)) continue;
        set_cell(x, y, CellKind::OpenPit);
        add_pit(x, y);
    }
    // Only caves carved here are stored; a taken one was stored already.
    if (before) carved->keep(*before, random, *this);
}

bool CaveMap::carve(RandomGenerator& random) {
    entrance_x.clear();
    entrance_y.clear();
    cells.fill(CellKind::Rock);
    // In scratch, -1 marks ground that no entrance digger has claimed.
    scratch.fill(-1);

    std::array<bool, 4> sides = {true, true, true, true};
    // One of the four sides gets no entrance, so there are three entrance diggers, at indices 0 to
    // 2, and seven diggers in all.
    sides[random.random_below(4)] = false;

    std::array<Digger, 7> diggers{};
    int32_t digger_count = 0;
    // Each entrance digger starts one cell inside its entrance and claims that cell with its own
    // index.
    auto open_entrance = [&](int32_t ex, int32_t ey, int32_t dx, int32_t dy) {
        set_cell(ex, ey, CellKind::Entrance);
        diggers[digger_count] = Digger{dx, dy};
        scratch[index(dx, dy)] = digger_count;
        ++digger_count;
        entrance_x.push_back(static_cast<int16_t>(ex));
        entrance_y.push_back(static_cast<int16_t>(ey));
    };
    for (int32_t side = LEFT; side <= BOTTOM; ++side) {
        if (!sides[side]) continue;
        if (side == LEFT || side == RIGHT) {
            int32_t y = static_cast<int32_t>(random.random_below(21)) + 1;
            if (side == LEFT) open_entrance(0, y, 1, y);
            else open_entrance(MAP_WIDTH - 1, y, MAP_WIDTH - 2, y);
        } else {
            int32_t x = static_cast<int32_t>(random.random_below(78)) + 1;
            if (side == TOP) open_entrance(x, 0, x, 1);
            else open_entrance(x, MAP_HEIGHT - 1, x, MAP_HEIGHT - 2);
        }
    }
    for (const Digger& inner : INNER_DIGGERS) diggers[digger_count++] = inner;

    bool moved = true;
    // The digging repeats until a whole pass moves no digger, that is, until every digger stands
    // on ground claimed by a different entrance digger.
    while (moved) {
        moved = false;
        // Diggers act from the last to the first; changing this order changes the draws and so the
        // cave.
        for (int32_t j = digger_count - 1; j >= 0; --j) {
            Digger& digger = diggers[j];
            // The cell is dug before the stop test, so the cell where a digger stops is floor too.
            set_cell(digger.x, digger.y, CellKind::Floor);
            int32_t owner = scratch[index(digger.x, digger.y)];
            // Standing on another entrance tunnel: this one has joined up.
            if (owner != -1 && owner != j) continue;
            bool along_x = random.random_below(2) != 0;
            // delta is -1 or +1, so each step goes one cell in one of four directions.
            int32_t delta = 2 * static_cast<int32_t>(random.random_below(2)) - 1;
            if (along_x) digger.x += delta;
            else digger.y += delta;
            // Clamping keeps diggers off the border, so only entrances open the edge; a step that
            // is clamped back still counts as a move.
            digger.x = clamp(digger.x, 1, MAP_WIDTH - 2);
            digger.y = clamp(digger.y, 1, MAP_HEIGHT - 2);
            int32_t& claim = scratch[index(digger.x, digger.y)];
            // The first entrance digger to reach a cell claims it, and the claim never changes;
            // inner diggers claim nothing.
            if (claim == -1 && j <= 2) claim = j;
            moved = true;
        }
    }

    int32_t open_cells = 0;
    for (CellKind kind : cells) open_cells += kind != CellKind::Rock;
    // A cave with too much open ground is rejected and carved again.
    if (open_cells > MAX_OPEN_CELLS) return false;

    // The pit draws below repeat until ten cells qualify; a cave without ten
    // such cells would never finish, so it is carved again instead.
    int32_t pit_cells = 0;
    // The count skips the two outermost rows and columns, so every neighbour that pit_fits reads
    // lies inside the map.
    for (int32_t x = 2; x <= MAP_WIDTH - 3; ++x) {
        for (int32_t y = 2; y <= MAP_HEIGHT - 3; ++y) pit_cells += pit_fits(x, y);
    }
    return pit_cells >= PIT_COUNT;
}

bool CaveMap::pit_fits(int32_t x, int32_t y) const {
    if (cell(x, y) != CellKind::Floor) return false;
    // A pit fits on floor that has open ground on both sides along one axis, such as the middle of
    // a corridor; entrances count as open.
    bool across = cell(x - 1, y) != CellKind::Rock && cell(x + 1, y) != CellKind::Rock;
    bool along = cell(x, y - 1) != CellKind::Rock && cell(x, y + 1) != CellKind::Rock;
    return across || along;
}

bool CaveMap::standable(int32_t x, int32_t y, UnitKind kind) const {
    if (!inside(x, y)) return false;
    switch (kind) {
        case UnitKind::Adventurer:
        case UnitKind::Critter:
        case UnitKind::Kobold: return !is_wall(cell(x, y));
    }
    // Any kind that the switch does not list cannot stand anywhere.
    return false;
}

bool CaveMap::can_stand(int32_t x, int32_t y, const Unit* unit, bool check_occupants, const UnitList& units) const {
    if (!unit || !standable(x, y, unit->kind)) return false;
    // Critters ignore occupants, and so does a caller that skips the occupant check.
    if (!check_occupants || unit->kind == UnitKind::Critter) return true;
    // Adventurers give way only to adventurers (they walk onto kobolds to
    // kill them); kobolds give way to both.
    if (occupants.tracking()) return !occupants.blocks(x, y, *unit);
    bool kobold = unit->kind == UnitKind::Kobold;
    // The scan returns on the first blocker it finds, so the order of the scan does not change the
    // answer.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        const Unit& other = **it;
        if (&other == unit || other.x != x || other.y != y) continue;
        if (other.kind == UnitKind::Adventurer || (kobold && other.kind == UnitKind::Kobold)) return false;
    }
    return true;
}

void Occupants::count(const Unit& unit, int32_t x, int32_t y, int32_t delta) {
    // Off-map positions and critters are not counted.
    if (!CaveMap::inside(x, y)) return;
    if (unit.kind == UnitKind::Adventurer) adventurers_[CaveMap::index(x, y)] += delta;
    if (unit.kind == UnitKind::Kobold) kobolds_[CaveMap::index(x, y)] += delta;
}

void Occupants::track(const UnitList& units) {
    // Every track call rebuilds the counts from nothing, so counts left over from an earlier
    // tracking do no harm.
    adventurers_.fill(0);
    kobolds_.fill(0);
    for (const auto& unit : units) count(*unit, unit->x, unit->y, 1);
    tracking_ = true;
}

void Occupants::moved(const Unit& unit, int32_t from_x, int32_t from_y) {
    if (!tracking_ || (unit.x == from_x && unit.y == from_y)) return;
    count(unit, from_x, from_y, -1);
    count(unit, unit.x, unit.y, 1);
}

void Occupants::left(const Unit& unit) {
    if (tracking_) count(unit, unit.x, unit.y, -1);
}

bool Occupants::blocks(int32_t x, int32_t y, const Unit& mover) const {
    if (!CaveMap::inside(x, y)) return false;
    const bool here = mover.x == x && mover.y == y;
    // The mover is not counted against itself. For example, a kobold asking about its own cell,
    // which holds one kobold, finds others = 0 and is not blocked; for an adventurer, only
    // adventurers count.
    int32_t others = adventurers_[CaveMap::index(x, y)] - (here && mover.kind == UnitKind::Adventurer);
    if (mover.kind == UnitKind::Kobold) others += kobolds_[CaveMap::index(x, y)] - here;
    return others > 0;
}

bool CaveMap::trace_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool stop_at_walls) {
    return walk_line(*this, x0, y0, x1, y1, stop_at_walls, points.data(), point_count);
}

bool CaveMap::line_clear(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool stop_at_walls, int32_t& steps) const {
    return walk_line(*this, x0, y0, x1, y1, stop_at_walls, nullptr, steps);
}

void CaveMap::update_visibility(const UnitList& units) {
    // Only kobolds watch, so the view is what the kobolds see.
    watchers_.clear();
    for (const auto& unit : units) {
        if (unit->kind == UnitKind::Kobold) watchers_.push_back(MapPoint{unit->x, unit->y});
    }
    for (int32_t x = 0; x < MAP_WIDTH; ++x) {
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            // visibility holds 0 for an unseen cell, 1 for seen ground and 2 for a wall that
            // borders seen ground.
            uint8_t& seen = visibility[index(x, y)];
            seen = 0;
            if (is_wall(cell(x, y))) continue;
            for (const MapPoint& watcher : watchers_) {
                int32_t steps = 0;
                // A watcher's own cell is a zero-step line and so is always seen.
                if (line_clear(watcher.x, watcher.y, x, y, true, steps)) {
                    seen = 1;
                    break;
                }
            }
        }
    }
    // Walls are shown where they bound what is seen.
    for (int32_t x = 0; x < MAP_WIDTH; ++x) {
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            if (!is_wall(cell(x, y))) continue;
            // Only value 1 counts here, so a wall marked 2 in this pass never makes another wall
            // visible.
            bool bounds_seen = visibility_at(x - 1, y) == 1 || visibility_at(x + 1, y) == 1 ||
                               visibility_at(x, y - 1) == 1 || visibility_at(x, y + 1) == 1;
            if (bounds_seen) visibility[index(x, y)] = 2;
        }
    }
}

bool CaveMap::adventurer_in_view(const UnitList& units) const {
    for (const auto& unit : units) {
        if (unit->kind == UnitKind::Adventurer && visibility_at(unit->x, unit->y) != 0) return true;
    }
    return false;
}

bool CaveMap::cover_pit(const Unit* kobold_unit, UnitList& units, CritterList& critters, RandomGenerator& random) {
    // Only a kobold standing on an open pit can cover it.
    if (!kobold_unit || kobold_unit->kind != UnitKind::Kobold) return false;
    int32_t x = kobold_unit->x;
    int32_t y = kobold_unit->y;
    if (cell(x, y) != CellKind::OpenPit) return false;
    set_cell(x, y, CellKind::CoveredPit);

    std::vector<std::string> names;
    int32_t shut_in = 0;
    // The scan runs backward so that erasing a unit does not skip the next one.
    for (size_t i = units.size(); i-- > 0;) {
        const Unit& unit = *units[i];
        if (unit.kind != UnitKind::Critter || unit.x != x || unit.y != y) continue;
        if (const Critter* critter = find_record(critters, unit.link)) names.push_back(critter->name);
        // The critter's unit and record both go; the pit keeps only its count and one name.
        remove_record(critters, unit.link);
        units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
        ++shut_in;
    }

    int32_t pit = find_pit(x, y);
    // A cell with no pit record is covered all the same, but no coverer, count or name is stored.
    if (pit != -1) {
        pit_coverer[pit] = kobold_unit->link;
        pit_critters[pit] = shut_in;
        pit_critter_name[pit] =
            names.empty() ? std::string() : names[random.random_below(static_cast<uint32_t>(names.size()))];
    }
    return true;
}

int32_t CaveMap::spring_pit(int32_t x, int32_t y, int32_t& coverer, std::string& critter_name) {
    coverer = -1;
    int32_t count = 0;
    size_t pits = pit_count();
    // No break: if pits shared a cell the last match would win. The coverer is cleared, but the
    // count and name stay.
    for (size_t i = 0; i < pits; ++i) {
        if (pit_x[i] != x || pit_y[i] != y) continue;
        coverer = pit_coverer[i];
        pit_coverer[i] = -1;
        count = pit_critters[i];
        critter_name = pit_critter_name[i];
    }
    // The cell opens even when no pit is recorded there; in that case the answer is 0, coverer is
    // -1 and critter_name is left as it was.
    set_cell(x, y, CellKind::OpenPit);
    return count;
}

size_t CaveMap::pit_count() const { return pit_x.size(); }

int32_t CaveMap::find_pit(int32_t x, int32_t y) const {
    size_t pits = pit_count();
    for (size_t i = 0; i < pits; ++i) {
        if (pit_x[i] == x && pit_y[i] == y) return static_cast<int32_t>(i);
    }
    return -1;
}

void CaveMap::add_pit(int32_t x, int32_t y) {
    // Coordinates are stored in 16 bits; all five vectors grow together, so one index names one
    // pit in each.
    pit_x.push_back(static_cast<int16_t>(x));
    pit_y.push_back(static_cast<int16_t>(y));
    pit_coverer.push_back(-1);
    pit_critters.push_back(0);
    pit_critter_name.emplace_back();
}

void CaveMap::clear_pits() {
    pit_x.clear();
    pit_y.clear();
    pit_coverer.clear();
    pit_critters.clear();
    pit_critter_name.clear();
}

}  // namespace bm
