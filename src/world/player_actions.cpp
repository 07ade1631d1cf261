// The player's actions, each a World operation: the one place where what a
// kobold does on the player's word happens.

#include <array>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "world/world.h"

namespace bm {

// Clears *unit first, so a caller sees null both when no kobold has this id and when the kobold
// has no unit in the list. If several units match, the first one wins. Every action below needs
// both the kobold and its unit before it does anything.
Kobold* World::acting_kobold(int32_t kobold_id, Unit** unit) const {
    *unit = nullptr;
    // By scan rather than by id search: a damaged save may leave the list unsorted.
    Kobold* kobold = nullptr;
    for (const auto& candidate : kobolds) {
        if (candidate->id == kobold_id) {
            kobold = candidate.get();
            break;
        }
    }
    if (!kobold) return nullptr;
    for (const auto& candidate : units) {
        if (candidate->kind == UnitKind::Kobold && candidate->link == kobold->id) {
            *unit = candidate.get();
            break;
        }
    }
    return kobold;
}

// A zero step, or a cell that can_stand rejects while checking the other units, returns false
// without recording a refusal. travel_step turns that silence into WAY_BLOCKED.
bool World::move_kobold(int32_t kobold_id, int16_t dx, int16_t dy) {
    Unit* unit = nullptr;
    if (!acting_kobold(kobold_id, &unit) || !unit || (dx == 0 && dy == 0)) return false;
    if (!map.can_stand(unit->x + dx, unit->y + dy, unit, true, units)) return false;
    unit->x = static_cast<int16_t>(unit->x + dx);
    unit->y = static_cast<int16_t>(unit->y + dy);
    turn_pending = 1;
    return true;
}

// The goal must be on the map, already seen and not a wall. Otherwise the kobold refuses with
// NO_WAY_THERE and no path is searched.
bool World::travel_step(int32_t kobold_id, int32_t to_x, int32_t to_y) {
    Unit* unit = nullptr;
    if (!acting_kobold(kobold_id, &unit) || !unit || (unit->x == to_x && unit->y == to_y)) return false;
    if (!map.inside(to_x, to_y) || map.visibility_at(to_x, to_y) == 0 || CaveMap::is_wall(map.cell(to_x, to_y)))
        return refuse(kobold_id, NO_WAY_THERE);
    // The way's own choices among equally short steps: a generator of its
    // own, the same for every step, so the game's numbers stay as a move
    // by key leaves them and the same walk is chosen each time.
    static const std::array<uint32_t, RandomGenerator::STATE_SIZE> WAY_STATE = [] {
        std::array<uint32_t, RandomGenerator::STATE_SIZE> state{};
        for (size_t i = 0; i < state.size(); ++i) state[i] = static_cast<uint32_t>(i * 2654435761u + 12345u);
        return state;
    }();
    RandomGenerator ways;
    // Gives 0 at the goal, SIZE_MAX when build_path finds no way, and otherwise the number of
    // steps. The generator is reset before every search, so each candidate cell is measured with
    // the same draws. Each call reuses the map's scratch grid and point buffer.
    auto way_length = [&](int32_t from_x, int32_t from_y) {
        if (from_x == to_x && from_y == to_y) return size_t{0};
        ways.set_state(WAY_STATE, 0);
        std::vector<int16_t> path_x, path_y;
        map.build_path(from_x, from_y, to_x, to_y, path_x, path_y, unit, ways);
        return path_x.empty() ? SIZE_MAX : path_x.size();
    };
    const size_t length = way_length(unit->x, unit->y);
    if (length == SIZE_MAX) return refuse(kobold_id, NO_WAY_THERE);
    // Of the first steps that keep the way shortest, the one pointing most
    // nearly at the goal, so the walk runs straight where it can.
    int16_t best_dx = 0, best_dy = 0;
    int64_t best_distance = INT64_MAX;
    // A neighbour qualifies only when the kobold can stand on it and its own way is exactly one
    // step shorter. With a way of 5, that means a neighbour whose way is 4. A neighbour of the
    // goal qualifies through the goal's length of 0.
    for (int16_t dy = -1; dy <= 1; ++dy) {
        for (int16_t dx = -1; dx <= 1; ++dx) {
            const int32_t x = unit->x + dx, y = unit->y + dy;
            if ((dx == 0 && dy == 0) || !map.can_stand(x, y, unit, true, units) || way_length(x, y) != length - 1)
                continue;
            // Squared straight-line distance, kept in 64 bits. For a kobold at (10,10) aiming at
            // (13,11), the cell (11,10) scores 4+1=5 and (11,11) scores 4+0=4, so (11,11) wins. On
            // a tie the first cell found is kept, scanning dy and then dx from -1.
            const int64_t distance = int64_t{x - to_x} * (x - to_x) + int64_t{y - to_y} * (y - to_y);
            if (distance < best_distance) best_distance = distance, best_dx = dx, best_dy = dy;
        }
    }
    // When no neighbour qualified, the step stays (0,0), move_kobold rejects it, and the refusal
    // is WAY_BLOCKED.
    if (!move_kobold(kobold_id, best_dx, best_dy)) return refuse(kobold_id, WAY_BLOCKED);
    return true;
}

// The event's count is read from the pit record at the kobold's cell after map.cover_pit has
// filled it in.
bool World::cover_pit(int32_t kobold_id) {
    Unit* unit = nullptr;
    if (!acting_kobold(kobold_id, &unit) || !unit) return false;
    if (!map.cover_pit(unit, units, critters, random)) return refuse(kobold_id, NO_OPEN_PIT);
    GameEvent covered = kobold_event(EventKind::KoboldCovers, kobold_id);
    const int32_t pit = map.find_pit(unit->x, unit->y);
    if (pit >= 0 && static_cast<size_t>(pit) < map.pit_critters.size())
        covered.count = map.pit_critters[static_cast<size_t>(pit)];
    record(std::move(covered));
    request_sound(SOUND_KOBOLD_COVERS);
    turn_pending = 1;
    return true;
}

bool World::pick_up_critter(int32_t kobold_id) {
    Unit* unit = nullptr;
    Kobold* kobold = acting_kobold(kobold_id, &unit);
    if (!kobold || !unit) return false;
    // carried holds a critter id, with -1 meaning empty hands. One critter at most is held at a
    // time.
    if (kobold->carried != -1) return refuse(kobold_id, HANDS_FULL);
    std::vector<Unit*> here;
    for (const auto& other : units)
        if (other->kind == UnitKind::Critter && other->x == unit->x && other->y == unit->y) here.push_back(other.get());
    if (here.empty()) return refuse(kobold_id, NOTHING_TO_PICK_UP);
    // When several critters share the cell, one is drawn at random from the game's generator.
    Unit* taken = here[random.random_below(static_cast<uint32_t>(here.size()))];
    kobold->carried = taken->link;
    remove_unit(taken);
    GameEvent picked = kobold_event(EventKind::KoboldPicksUp, kobold_id);
    // The name is looked up after the unit is gone. This works because the critter record stays
    // and is reached through carried.
    if (const Critter* critter = find_critter(kobold->carried)) picked.text = critter->name;
    record(std::move(picked));
    request_sound(SOUND_KOBOLD_PICKS_UP);
    turn_pending = 1;
    return true;
}

bool World::drop_critter(int32_t kobold_id) {
    Unit* unit = nullptr;
    Kobold* kobold = acting_kobold(kobold_id, &unit);
    if (!kobold || !unit) return false;
    if (kobold->carried == -1) return refuse(kobold_id, NOTHING_HELD_TO_DROP);
    // Gives the held critter a new unit on the kobold's own cell.
    Unit& dropped = new_unit(UnitKind::Critter, kobold->carried);
    dropped.x = unit->x;
    dropped.y = unit->y;
    GameEvent put_down = kobold_event(EventKind::KoboldDrops, kobold_id);
    if (const Critter* critter = find_critter(kobold->carried)) put_down.text = critter->name;
    record(std::move(put_down));
    // Cleared only after the event has been built, since the name lookup above needs carried.
    kobold->carried = -1;
    request_sound(SOUND_KOBOLD_DROPS);
    turn_pending = 1;
    return true;
}

// No turn passes here. The mode only changes, and it remembers whether the player was waiting.
bool World::describe_critter(int32_t kobold_id) {
    Unit* unit = nullptr;
    Kobold* kobold = acting_kobold(kobold_id, &unit);
    if (!kobold || !unit) return false;
    if (kobold->carried == -1) return refuse(kobold_id, NOTHING_HELD_TO_LOOK_AT);
    described_critter = kobold->carried;
    mode = waiting() ? WorldMode::DescribingWhileWaiting : WorldMode::Describing;
    return true;
}

// Targets are the unit ids of adventurers on a clear line from the kobold, found with trace_line,
// which rewrites map.points. No turn passes until throw_critter. A refusal names a kobold that
// does see an adventurer, or -1.
bool World::begin_throw(int32_t kobold_id) {
    Unit* unit = nullptr;
    Kobold* kobold = acting_kobold(kobold_id, &unit);
    if (!kobold || !unit) return false;
    if (kobold->carried == -1) return refuse(kobold_id, NOTHING_HELD_TO_THROW);
    hurl_targets.clear();
    for (const auto& other : units) {
        if (other->kind != UnitKind::Adventurer) continue;
        if (map.trace_line(unit->x, unit->y, other->x, other->y, true)) hurl_targets.push_back(other->id);
    }
    if (hurl_targets.empty()) return refuse(kobold_id, NOTHING_TO_THROW_AT, kobold_seeing_adventurer());
    mode = waiting() ? WorldMode::HurlingWhileWaiting : WorldMode::Hurling;
    hurl_choice = 0;
    return true;
}

// A target whose unit can no longer be found is skipped. Returns false when no listed target
// stands on (x, y).
bool World::aim_at(int32_t x, int32_t y) {
    const int32_t count = static_cast<int32_t>(hurl_targets.size());
    for (int32_t i = 0; i < count; ++i) {
        const Unit* target = find_unit(hurl_targets[static_cast<size_t>(i)]);
        if (target && target->x == x && target->y == y) {
            hurl_choice = i;
            return true;
        }
    }
    return false;
}

void World::aim_next_target() {
    const int32_t count = static_cast<int32_t>(hurl_targets.size());
    // Wraps around: with 3 targets, choice 2 moves on to 0.
    if (count > 0) hurl_choice = (hurl_choice + 1) % count;
}

void World::aim_previous_target() {
    const int32_t count = static_cast<int32_t>(hurl_targets.size());
    // Adding count keeps the value from going negative: with 3 targets, choice 0 becomes (0+3-1)%3
    // = 2.
    if (count > 0) hurl_choice = (hurl_choice + count - 1) % count;
}

bool World::throw_critter(int32_t kobold_id) {
    Unit* unit = nullptr;
    Kobold* thrower = acting_kobold(kobold_id, &unit);
    if (!thrower || !hurling() || hurl_choice < 0 || static_cast<size_t>(hurl_choice) >= hurl_targets.size())
        return false;
    Unit* target = find_unit(hurl_targets[static_cast<size_t>(hurl_choice)]);
    if (!target) return false;
    // Whatever happens, the critter ends up where the adventurer stood.
    Unit& critter_unit = new_unit(UnitKind::Critter, thrower->carried);
    critter_unit.x = target->x;
    critter_unit.y = target->y;
    const Critter* thrown = find_critter(thrower->carried);
    GameEvent throw_event = kobold_event(EventKind::KoboldThrows, kobold_id);
    throw_event.adventurer = target->link;
    throw_event.text = thrown ? thrown->name : std::string();
    // The throw is always recorded first. The dodge or the death event is copied from it, so it
    // carries the same kobold, adventurer and critter name.
    record(throw_event);
    // Two of the three draws (1 and 2) are dodges, so a throw kills one time in three.
    if (random.random_below(3) != 0) {
        GameEvent dodge = throw_event;
        dodge.kind = EventKind::AdventurerDodges;
        record(std::move(dodge));
        request_sound(SOUND_ADVENTURER_DODGES);
    } else {
        const Critter* critter = find_critter(thrower->carried);
        // The name is captured before die runs, and the target's unit is removed before the
        // adventurer record is told of its death.
        const std::string critter_name = critter ? critter->name : std::string();
        Adventurer* victim = find_adventurer(target->link);
        remove_unit(target);
        GameEvent death = throw_event;
        death.kind = EventKind::AdventurerDies;
        death.hurled = true;
        record(std::move(death));
        if (victim) victim->die(*this, true, critter_name);
        thrower->promote(*this);
    }
    // Either way the kobold's hands are emptied and end_throw leaves the aiming mode.
    thrower->carried = -1;
    end_throw();
    turn_pending = 1;
    return true;
}

bool World::select_kobold_at(int32_t x, int32_t y) {
    for (const auto& unit : units) {
        if (unit->kind != UnitKind::Kobold || unit->x != x || unit->y != y) continue;
        // Picking the kobold that is already selected answers false and records no event.
        if (unit->link == selected_kobold) return false;
        selected_kobold = unit->link;
        record(kobold_event(EventKind::KoboldSelected, selected_kobold));
        request_sound(SOUND_KOBOLD_SELECTED);
        return true;
    }
    return false;
}

// Answers the first kobold in list order that has a clear line to any adventurer, or -1. It uses
// line_clear, so the points traced by begin_throw stay as they are.
int32_t World::kobold_seeing_adventurer() const {
    // In the kobolds' order, so the answer is the same each time it is asked.
    for (const auto& kobold : kobolds) {
        const Unit* seer = nullptr;
        for (const auto& candidate : units)
            if (candidate->kind == UnitKind::Kobold && candidate->link == kobold->id) seer = candidate.get();
        if (!seer) continue;
        for (const auto& other : units) {
            if (other->kind != UnitKind::Adventurer) continue;
            int32_t steps = 0;
            if (map.line_clear(seer->x, seer->y, other->x, other->y, true, steps)) return kobold->id;
        }
    }
    return -1;
}

namespace {

// The index of a kobold in the list, or -1.
int32_t kobold_index(const KoboldList& kobolds, int32_t kobold_id) {
    for (size_t i = 0; i < kobolds.size(); ++i)
        if (kobolds[i]->id == kobold_id) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// Wraps to the first kobold when from_id is the last one or is not in the list. With ids [4,7,9],
// both 9 and an unknown id lead to 4. An empty list leaves -1, returns false and records nothing.
bool World::select_next_kobold(int32_t from_id) {
    const int32_t count = static_cast<int32_t>(kobolds.size());
    const int32_t index = kobold_index(kobolds, from_id);
    selected_kobold = -1;
    if (index != -1 && index + 1 < count) selected_kobold = kobolds[static_cast<size_t>(index) + 1]->id;
    else if (count > 0) selected_kobold = kobolds.front()->id;
    if (selected_kobold == -1) return false;
    record(kobold_event(EventKind::KoboldSelected, selected_kobold));
    request_sound(SOUND_KOBOLD_SELECTED);
    return true;
}

// Index 0, or an id not in the list, wraps to the last kobold.
bool World::select_previous_kobold(int32_t from_id) {
    const int32_t count = static_cast<int32_t>(kobolds.size());
    const int32_t index = kobold_index(kobolds, from_id);
    selected_kobold = -1;
    if (index >= 1) selected_kobold = kobolds[static_cast<size_t>(index) - 1]->id;
    else if (count > 0) selected_kobold = kobolds.back()->id;
    if (selected_kobold == -1) return false;
    record(kobold_event(EventKind::KoboldSelected, selected_kobold));
    request_sound(SOUND_KOBOLD_SELECTED);
    return true;
}

// Passes the turn only for a kobold that exists and has a unit.
bool World::wait_turn(int32_t kobold_id) {
    Unit* unit = nullptr;
    if (!acting_kobold(kobold_id, &unit) || !unit) return false;
    turn_pending = 1;
    return true;
}

// The turn passes in either case. Waiting starts only when no adventurer is in view yet; otherwise
// the player is told that one already is.
void World::wait_for_adventurer() {
    turn_pending = 1;
    if (!map.adventurer_in_view(units)) set_waiting(true);
    else record_in_view(EventKind::AlreadyInView);
}

// Gives adventurer record ids, not unit ids, for those standing on seen cells, in unit list order.
std::vector<int32_t> World::adventurers_in_view() const {
    std::vector<int32_t> seen;
    for (const auto& unit : units)
        if (unit->kind == UnitKind::Adventurer && map.visibility_at(unit->x, unit->y) != 0) seen.push_back(unit->link);
    return seen;
}

void World::record_in_view(EventKind kind) {
    // Returns before the scan when nobody asked for events. Otherwise the event names the first
    // adventurer in view, or -1 when there is none, and counts them all.
    if (!record_events) return;
    const std::vector<int32_t> seen = adventurers_in_view();
    GameEvent event;
    event.kind = kind;
    event.adventurer = seen.empty() ? -1 : seen.front();
    event.count = static_cast<int32_t>(seen.size());
    record(std::move(event));
}

}  // namespace bm
