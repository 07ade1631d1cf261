#include "world/units.h"

#include <limits>

#include "content/definitions.h"
#include "core/random.h"
#include "sound/sound_requests.h"
#include "world/world.h"

namespace bm {

namespace {

// A cave always has free cells; only a damaged saved game can fill them all.
// After this many draws the first free cell in map order is taken instead.
constexpr int32_t MAX_PLACE_DRAWS = 10000;

// Escorts may name their own kind or each other; past this depth a monster
// comes without escort, so no data can recurse without end.
constexpr int32_t MAX_PARTY_DEPTH = 32;
// A budget restored from a damaged file can be enormous; the retirements
// of one game's end record at most this many slain monsters in all and keep
// the rest of the budgets. A real game's budgets come to far less.
constexpr int32_t MAX_RETIREMENT_FIGHTS = 100000;

// Never a leader that costs nothing: a retirement spends its budget fight by
// fight, and a free leader would let it fight for ever.
constexpr int32_t PAYING_LEADER_XP = 1;

constexpr int32_t INT32_TOP = std::numeric_limits<int32_t>::max();

int32_t clamp_to_int32(int64_t value) {
    if (value > INT32_TOP) return INT32_TOP;
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

// --- Units ---

void Unit::place_randomly(World& world) {
    for (int32_t draw = 0; draw < MAX_PLACE_DRAWS; ++draw) {
        int32_t px = static_cast<int32_t>(world.random.random_below(78)) + 1;
        int32_t py = static_cast<int32_t>(world.random.random_below(21)) + 1;
        if (world.map.can_stand(px, py, this, true, world.units)) {
            x = static_cast<int16_t>(px);
            y = static_cast<int16_t>(py);
            return;
        }
    }
    for (int32_t px = 0; px < MAP_WIDTH; ++px) {
        for (int32_t py = 0; py < MAP_HEIGHT; ++py) {
            if (world.map.can_stand(px, py, this, true, world.units)) {
                x = static_cast<int16_t>(px);
                y = static_cast<int16_t>(py);
                return;
            }
        }
    }
    // Nowhere to stand: the unit stays off the map.
    x = -1;
    y = -1;
}

void Unit::place_at_entrance(World& world) {
    size_t entrances = world.map.entrance_count();
    if (entrances == 0) {
        place_randomly(world);
        return;
    }
    size_t pick = world.random.random_below(static_cast<uint32_t>(entrances));
    x = world.map.entrance_x[pick];
    y = world.map.entrance_y[pick];
}

bool Unit::step_along_path(World& world) {
    if (path_x.empty() || path_y.empty()) return false;
    if (!world.map.can_stand(path_x.front(), path_y.front(), this, true, world.units)) return false;
    x = path_x.front();
    y = path_y.front();
    path_x.erase(path_x.begin());
    path_y.erase(path_y.begin());
    return true;
}

void Unit::wander_step(World& world) {
    if (step_along_path(world)) return;
    int32_t dx = 0;
    int32_t dy = 0;
    if (world.random.random_below(2) != 0) {
        dx = 2 * static_cast<int32_t>(world.random.random_below(2)) - 1;
    } else {
        dy = 2 * static_cast<int32_t>(world.random.random_below(2)) - 1;
    }
    if (world.map.can_stand(x + dx, y + dy, this, true, world.units)) {
        x = static_cast<int16_t>(x + dx);
        y = static_cast<int16_t>(y + dy);
    }
}

void Unit::approach(World& world, int32_t tx, int32_t ty) {
    if (tx != goal_x || ty != goal_y) {
        goal_x = static_cast<int16_t>(tx);
        goal_y = static_cast<int16_t>(ty);
        world.map.build_path(x, y, tx, ty, path_x, path_y, this, world.random);
    }
    // A blocked or finished path waits for the goal to move.
    step_along_path(world);
}

// --- Kobolds ---

void Kobold::promote(World& world) {
    if (!def) return;
    if (const KoboldDef* next = world.defs.pick_next_kobold_def(def->id, world.random)) {
        def = next;
        world.record(world.kobold_event(EventKind::KoboldPromoted, id));
    }
}

// --- Adventurers ---

bool Adventurer::knows_pit(int32_t x, int32_t y) const {
    for (size_t i = 0; i < known_pit_x.size(); ++i) {
        if (known_pit_x[i] == x && known_pit_y[i] == y) return true;
    }
    return false;
}

void Adventurer::learn_pit(int32_t x, int32_t y) {
    if (knows_pit(x, y)) return;
    known_pit_x.push_back(static_cast<int16_t>(x));
    known_pit_y.push_back(static_cast<int16_t>(y));
}

void Adventurer::record_kill(World& world, const std::string& victim_name, int32_t victim_xp) {
    for (int32_t i = 0; i < victim_xp; ++i) {
        int64_t budget = int64_t{xp_budget} + world.random.random_below(100) + 1;
        xp_budget = clamp_to_int32(budget);
        // Only a type of absurd worth gets here; further draws could add nothing.
        if (xp_budget == INT32_TOP) break;
    }
    add_kill(victim_name, victim_xp);
    promote(world);
}

void Adventurer::add_kill(const std::string& name, int32_t xp) {
    for (size_t i = 0; i < kill_names.size(); ++i) {
        if (kill_names[i] == name && kill_xp[i] == xp) {
            if (kill_counts[i] < INT32_TOP) ++kill_counts[i];
            return;
        }
        if (kill_xp[i] < xp) {
            auto at = static_cast<std::ptrdiff_t>(i);
            kill_names.insert(kill_names.begin() + at, name);
            kill_xp.insert(kill_xp.begin() + at, xp);
            kill_counts.insert(kill_counts.begin() + at, 1);
            return;
        }
    }
    kill_names.push_back(name);
    kill_xp.push_back(xp);
    kill_counts.push_back(1);
}

std::string Adventurer::full_name() const {
    std::string text;
    if (def && !def->title.empty()) text += def->title + " ";
    text += name;
    if (def) text += ", " + def->name;
    return text;
}

int32_t Adventurer::total_xp() const {
    // Each product fits in 64 bits; the sum is pinned to the 32-bit range as
    // it goes, so no list of kills can overflow it.
    int64_t total = 0;
    for (size_t i = 0; i < kill_xp.size(); ++i) total = clamp_to_int32(total + int64_t{kill_counts[i]} * kill_xp[i]);
    return static_cast<int32_t>(total);
}

void Adventurer::promote(World& world) {
    // A sound tree climbs at most once per class; a tree that loops back on
    // itself stops there too.
    size_t steps_left = world.defs.adventurer_defs().size();
    const AdventurerDef* before = def;
    const std::string name_before = world.record_events ? full_name() : std::string();
    while (def && steps_left-- > 0) {
        const AdventurerDef* next = world.defs.pick_next_adventurer_def(def->id, total_xp(), world.random);
        if (!next) break;
        def = next;
    }
    if (def != before && world.record_events) {
        GameEvent promoted;
        promoted.kind = EventKind::AdventurerPromoted;
        promoted.adventurer = id;
        promoted.text = name_before;
        world.record(std::move(promoted));
    }
}

void Adventurer::die(World& world, bool hurled, const std::string& critter_name) {
    world.request_sound(SOUND_ADVENTURER_DIES);
    if (hurled) {
        death_text = critter_name.empty() ? " was stung to death by a hurled bug"
                                          : " was stung to death by a hurled " + critter_name;
    } else {
        death_text =
            critter_name.empty() ? " fell into a covered pit" : " fell into a pit and was stung by a " + critter_name;
    }
    death_place = "while exploring " + world.map.cave_name;
}

void Adventurer::retire(World& world) {
    int32_t fights = 0;
    retire(world, fights);
}

void Adventurer::retire(World& world, int32_t& fights) {
    while (xp_budget > 0 && fights < MAX_RETIREMENT_FIGHTS) {
        const MonsterDef* leader = world.defs.pick_party_leader_def(xp_budget, world.random, PAYING_LEADER_XP);
        if (!leader) break;
        xp_budget -= leader->xp;
        fight_party(world, *leader, 0, fights);
    }
    promote(world);
}

void Adventurer::fight_party(World& world, const MonsterDef& leader) {
    int32_t fights = 0;
    fight_party(world, leader, 0, fights);
}

void Adventurer::fight_party(World& world, const MonsterDef& leader, int32_t depth, int32_t& fights) {
    add_kill(leader.name, leader.xp);
    ++fights;

    struct Escort {
        const MonsterDef* type;
        int32_t count;
    };
    std::vector<Escort> escort;
    if (depth < MAX_PARTY_DEPTH) {
        size_t entries = std::min({leader.subordinate_ids.size(), leader.subordinate_chances.size(),
                                   leader.subordinate_min.size(), leader.subordinate_max.size()});
        for (size_t i = 0; i < entries; ++i) {
            if (static_cast<int64_t>(world.random.random_below(100)) >= leader.subordinate_chances[i]) continue;
            const MonsterDef* type = world.defs.find_monster_def(leader.subordinate_ids[i]);
            if (!type) continue;
            int64_t low = leader.subordinate_min[i];
            auto spread = static_cast<uint32_t>(int64_t{leader.subordinate_max[i]} - low + 1);
            escort.push_back(Escort{type, clamp_to_int32(low + world.random.random_below(spread))});
        }
    }

    while (xp_budget > 0 && fights < MAX_RETIREMENT_FIGHTS) {
        // Monsters that cost nothing are passed over, or the budget would
        // never run out.
        for (size_t i = escort.size(); i-- > 0;) {
            const Escort& entry = escort[i];
            if (entry.type->xp > xp_budget || entry.count <= 0 || entry.type->xp <= 0) {
                escort.erase(escort.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (escort.empty()) break;
        size_t k = world.random.random_below(static_cast<uint32_t>(escort.size()));
        const MonsterDef& fought = *escort[k].type;
        xp_budget -= fought.xp;
        fight_party(world, fought, depth + 1, fights);
        --escort[k].count;
    }
}

}  // namespace bm
