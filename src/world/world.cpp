/*
 * Holds the game's lists of units, kobolds, adventurers and critters, and runs the game's life:
 * open_game loads a saved game or builds a new cave, run_turn advances one turn, and leave_game
 * either saves or retires the survivors and records scores. Each way in or out ends in, or starts
 * from, reset. New records come from the new_* methods, which append through restore_* and take
 * ids from rising counters via take_id, so each list stays sorted by id. mode keeps the current
 * screen, with a waiting variant of each screen that set_waiting flips.
 */
#include "world/world.h"

#include <algorithm>
#include <limits>

#include "content/critter_text.h"
#include "core/random.h"

namespace bm {

namespace {

// A counter read from a damaged file may sit at the top of its range; it
// then stays there rather than overflowing.
int32_t take_id(int32_t& counter) {
    int32_t id = counter;
    if (counter < std::numeric_limits<int32_t>::max()) ++counter;
    return id;
}

// Pops from the back, so records are destroyed newest first.
template <class List>
void destroy_from_end(List& list) {
    while (!list.empty()) list.pop_back();
}

// Adventurer party size grows with kobold strength: 250 gives 3, 2000 or more gives 6, and
// anything under 100, negatives included, gives 1.
int32_t group_size(int32_t strength) {
    if (strength < 100) return 1;
    if (strength < 200) return 2;
    if (strength < 500) return 3;
    if (strength < 1000) return 4;
    if (strength < 2000) return 5;
    return 6;
}

}  // namespace

// Scores are saved only when there are adventurers, but the saved game is deleted in every case.
void GameStore::finish_game(World& world) {
    if (!world.adventurers.empty()) save_scores(world);
    delete_game();
}

World::World(RandomGenerator& random_generator, SoundRequests& sound_requests, const WordLists& lists)
    : random(random_generator), word_lists(lists), sounds(sound_requests) {}

// Switches the waiting variant on or off and keeps the screen the same. Naming is left as it is.
void World::set_waiting(bool on) {
    switch (mode) {
        case WorldMode::Playing:
        case WorldMode::Waiting: mode = on ? WorldMode::Waiting : WorldMode::Playing; break;
        case WorldMode::Describing:
        case WorldMode::DescribingWhileWaiting:
            mode = on ? WorldMode::DescribingWhileWaiting : WorldMode::Describing;
            break;
        case WorldMode::Hurling:
        case WorldMode::HurlingWhileWaiting: mode = on ? WorldMode::HurlingWhileWaiting : WorldMode::Hurling; break;
        case WorldMode::Naming: break;  // nothing waits while the cave is named
    }
}

// The id counters are not touched here; only a new game in open_game zeroes them.
void World::reset() {
    game_open_ = false;
    mode = WorldMode::Playing;
    described_critter = -1;
    events.clear();
    // The throw candidates point at units that are about to go.
    hurl_targets.clear();
    destroy_from_end(units);
    destroy_from_end(critters);
    destroy_from_end(kobolds);
    map.clear_pits();
    map.scratch_reset = 1;
    map.cave_name.clear();
    destroy_from_end(adventurers);
}

// When no saved game loads, a new cave is generated and the game starts in Naming. The
// set_waiting(false) below then leaves Naming as it is, while a loaded game loses any waiting
// state.
void World::open_game() {
    reset();
    if (!store_->load_game(*this)) {
        map.generate(random);
        next_unit_id = 0;
        next_kobold_id = 0;
        next_adventurer_id = 0;
        next_critter_id = 0;
        // Adventurers of earlier games, dead or alive: the living may return.
        store_->load_scores(*this);
        create_starting_kobolds();
        arrival_countdown = ARRIVAL_INTERVAL;
        mode = WorldMode::Naming;
    }
    map.update_visibility(units);
    turn_pending = 0;
    set_waiting(false);
    sounds.pending_sound = -1;
    game_open_ = true;
}

// While kobolds remain, the game is saved to continue later. Otherwise each living adventurer
// retires, all of them sharing one fights counter so that together they stay within
// MAX_RETIREMENT_FIGHTS. Scores are then recorded and the save deleted. The world is reset in
// every case.
void World::leave_game() {
    roll_names.clear();
    if (!kobolds.empty()) {
        store_->save_game(*this);
    } else if (game_open_ || !adventurers.empty()) {
        int32_t fights = 0;
        for (const auto& adventurer : adventurers) {
            if (adventurer->death_text.empty()) adventurer->retire(*this, fights);
        }
        // A retirement can promote: the roll keeps the names as they are now.
        for (const auto& adventurer : adventurers) roll_names.emplace_back(adventurer->id, adventurer->full_name());
        store_->finish_game(*this);
    }
    reset();
}

// Discards a game still being named without saving anything; false when there is no such game.
bool World::leave_unnamed_game() {
    if (!game_open_ || !naming()) return false;
    reset();
    return true;
}

// Each kobold is selected as it is made, so the last one made ends up selected.
void World::create_starting_kobolds() {
    for (int32_t i = 0; i < STARTING_KOBOLDS; ++i) {
        Kobold& kobold = new_kobold();
        selected_kobold = kobold.id;
        new_unit(UnitKind::Kobold, kobold.id).place_randomly(*this);
    }
}

// The order of a turn: a possible critter spawn (one in five, below MAX_CRITTERS records), the
// arrival countdown, critter wandering (each critter one in ten), adventurer actions, then
// visibility.
void World::run_turn() {
    // Critters held by kobolds count towards the limit.
    if (critters.size() < static_cast<size_t>(MAX_CRITTERS) && random.random_below(5) == 0) {
        Critter& critter = new_critter();
        new_unit(UnitKind::Critter, critter.id).place_randomly(*this);
    }

    if (arrival_countdown > 0) {
        --arrival_countdown;
    } else {
        arrive_adventurers();
    }

    for (size_t i = 0; i < units.size(); ++i) {
        Unit& unit = *units[i];
        if (unit.kind == UnitKind::Critter && random.random_below(10) == 0) unit.wander_step(*this);
    }

    adventurers_act();
    map.update_visibility(units);

    // While waiting, turn_pending stays set so turns keep running until an adventurer comes into
    // view. Otherwise it is cleared after one turn.
    if (waiting()) {
        if (map.adventurer_in_view(units)) {
            turn_pending = 0;
            set_waiting(false);
            record_in_view(EventKind::WaitEnds);
        }
    } else {
        turn_pending = 0;
    }

    flush_sound_request();
    if (turn_ended) turn_ended();
}

// With strength 30, seasoned is 1500: an adventurer whose total_xp is 1500 or more stays away nine
// times in ten, and any candidate that passes still comes only one time in three. Returning
// candidates are drawn without repeats, and new adventurers fill the rest of the party.
void World::arrive_adventurers() {
    const int32_t strength = kobold_strength();
    const int32_t size = group_size(strength);
    // Well-travelled adventurers seldom bother with a weak burrow.
    const int64_t seasoned = int64_t{50} * strength;

    // Looked up once per entry of the roll, which can be long: sorted once.
    std::vector<int32_t> in_cave;
    for (const auto& unit : units) {
        if (unit->kind == UnitKind::Adventurer) in_cave.push_back(unit->link);
    }
    std::sort(in_cave.begin(), in_cave.end());

    std::vector<Adventurer*> candidates;
    for (const auto& adventurer : adventurers) {
        if (!adventurer->death_text.empty()) continue;
        if (std::binary_search(in_cave.begin(), in_cave.end(), adventurer->id)) continue;
        if (adventurer->total_xp() >= seasoned && random.random_below(10) != 0) continue;
        if (random.random_below(3) != 0) continue;
        candidates.push_back(adventurer.get());
    }

    for (int32_t i = 0; i < size; ++i) {
        Adventurer* arriving = nullptr;
        if (!candidates.empty()) {
            size_t pick = random.random_below(static_cast<uint32_t>(candidates.size()));
            arriving = candidates[pick];
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        } else {
            arriving = &new_adventurer();
        }
        new_unit(UnitKind::Adventurer, arriving->id).place_at_entrance(*this);
    }
    GameEvent arrival;
    arrival.kind = EventKind::PartyArrives;
    arrival.count = size;
    record(std::move(arrival));
    arrival_countdown = ARRIVAL_INTERVAL;
}

// Sums in 64 bits, then clamps to int32. Kobolds without a def add nothing.
int32_t World::kobold_strength() const {
    int64_t strength = 0;
    for (const auto& kobold : kobolds) {
        if (kobold->def) strength += kobold->def->xp;
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(strength, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void World::record(GameEvent event) {
    // A reader that stopped reading must not make the list grow for ever.
    constexpr size_t EVENT_LIMIT = 10000;
    if (record_events && events.size() < EVENT_LIMIT) events.push_back(std::move(event));
}

// Records the refusal and always returns false.
bool World::refuse(int32_t kobold_id, const char* why, int32_t other_kobold) {
    GameEvent refused = kobold_event(EventKind::Refused, kobold_id);
    refused.text = why;
    refused.other_kobold = other_kobold;
    record(std::move(refused));
    return false;
}

// kobold_rank stays at its default when no kobold with that id has a def.
GameEvent World::kobold_event(EventKind kind, int32_t kobold_id) const {
    GameEvent event;
    event.kind = kind;
    event.kobold = kobold_id;
    for (const auto& kobold : kobolds)
        if (kobold->id == kobold_id && kobold->def) event.kobold_rank = kobold->def->name;
    return event;
}

Kobold& World::new_kobold() {
    Kobold& kobold = restore_kobold();
    kobold.id = take_id(next_kobold_id);
    kobold.def = defs.pick_first_kobold_def(random);
    return kobold;
}

Adventurer& World::new_adventurer() {
    Adventurer& adventurer = restore_adventurer();
    adventurer.id = take_id(next_adventurer_id);
    adventurer.def = defs.pick_first_adventurer_def(random);
    make_adventurer_name(adventurer.name, word_lists, random);
    return adventurer;
}

// Redraws until the foreground is not black or is bright. fg 0 with bright 1 is accepted, and the
// background is always 0.
Critter& World::new_critter() {
    Critter& critter = restore_critter();
    critter.id = take_id(next_critter_id);
    // Black on black would not show.
    do {
        critter.color_fg = static_cast<int16_t>(random.random_below(8));
        critter.color_bg = 0;
        critter.color_bright = static_cast<int16_t>(random.random_below(2));
    } while (critter.color_fg == 0 && critter.color_bright == 0);
    make_critter_name(critter.name, word_lists, random);
    make_critter_description(critter.name, critter.lines, word_lists, random);
    return critter;
}

Unit& World::new_unit(UnitKind kind, int32_t link) {
    Unit& unit = restore_unit();
    unit.id = take_id(next_unit_id);
    unit.kind = kind;
    unit.link = link;
    return unit;
}

Kobold& World::restore_kobold() { return *kobolds.emplace_back(std::make_unique<Kobold>()); }

Adventurer& World::restore_adventurer() { return *adventurers.emplace_back(std::make_unique<Adventurer>()); }

Critter& World::restore_critter() { return *critters.emplace_back(std::make_unique<Critter>()); }

Unit& World::restore_unit() { return *units.emplace_back(std::make_unique<Unit>()); }

// Matches by pointer, searching from the end. Pruning afterwards matters because the removed unit
// may have been a throw target, and losing it can end the throw.
bool World::remove_unit(const Unit* unit) {
    for (size_t i = units.size(); i-- > 0;) {
        if (units[i].get() == unit) {
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
            prune_hurl_targets();
            return true;
        }
    }
    return false;
}

// erase_if reports how many were removed; when none were, nothing else changes. With targets a, b,
// c, choice 2 and c gone, the choice falls back to 0.
void World::prune_hurl_targets() {
    // A throw candidate must not outlive its unit.
    if (std::erase_if(hurl_targets, [this](int32_t id) { return find_unit(id) == nullptr; }) == 0) return;
    if (hurl_targets.empty() && hurling()) end_throw();
    if (hurl_choice < 0 || static_cast<size_t>(hurl_choice) >= hurl_targets.size()) hurl_choice = 0;
}

}  // namespace bm
