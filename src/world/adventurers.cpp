// The adventurers' hunt: each turn every adventurer goes for the nearest
// kobold it sees, kills any kobold whose cell it steps onto, and may fall into
// a covered pit it never saw open (one it saw open it steps over).

#include "core/random.h"
#include "world/world.h"

namespace bm {

void World::adventurers_act() {
    // Killed kobolds' units stay until every adventurer has acted, so later
    // adventurers of the turn still see them and may go for them.
    killed_kobolds_.clear();
    // The kobolds' units, last first as the hunt looks at them; none moves or
    // goes before the hunt ends, so the list holds through it.
    std::vector<const Unit*> kobold_units;
    for (size_t j = units.size(); j-- > 0;) {
        if (units[j]->kind == UnitKind::Kobold) kobold_units.push_back(units[j].get());
    }
    // Every step of every adventurer asks who stands on a cell.
    struct Tracking {
        Occupants& occupants;
        ~Tracking() { occupants.stop(); }
    } tracking{map.occupants};
    map.occupants.track(units);

    for (size_t i = units.size(); i-- > 0;) {
        Unit& hunter = *units[i];
        if (hunter.kind != UnitKind::Adventurer) continue;
        Adventurer* record = find_adventurer(hunter.link);

        // The nearest kobold in sight; ties go to the later one in the list.
        const Unit* target = nullptr;
        int32_t target_distance = 0;
        for (const Unit* candidate : kobold_units) {
            const Unit& kobold = *candidate;
            int32_t distance = 0;
            if (!map.line_clear(hunter.x, hunter.y, kobold.x, kobold.y, true, distance)) continue;
            if (!target || distance < target_distance) {
                target = &kobold;
                target_distance = distance;
            }
        }

        const int32_t from_x = hunter.x;
        const int32_t from_y = hunter.y;
        if (target) {
            if (record && !record->target_announced) {
                GameEvent spotted = kobold_event(EventKind::AdventurerTargets, target->link);
                spotted.adventurer = record->id;
                this->record(std::move(spotted));
                request_sound(SOUND_ADVENTURER_TARGETS);
                record->target_announced = 1;
            }
            hunter.approach(*this, target->x, target->y);
        } else {
            hunter.wander_step(*this);
        }

        map.occupants.moved(hunter, from_x, from_y);
        const int32_t x = hunter.x;
        const int32_t y = hunter.y;
        const bool moved = x != from_x || y != from_y;
        if (moved && map.cell(x, y) == CellKind::CoveredPit && record && record->knows_pit(x, y)) {
            // It saw this pit open, so the cover does not fool it.
            const int32_t pit = map.find_pit(x, y);
            int32_t coverer = -1;
            if (pit >= 0 && static_cast<size_t>(pit) < map.pit_coverer.size())
                coverer = map.pit_coverer[static_cast<size_t>(pit)];
            GameEvent passed = kobold_event(EventKind::PitPassed, coverer);
            passed.adventurer = hunter.link;
            this->record(std::move(passed));
        }
        if (map.cell(x, y) == CellKind::CoveredPit && (!record || !record->knows_pit(x, y))) {
            int32_t coverer = -1;
            std::string critter_name;
            int32_t shut_in = map.spring_pit(x, y, coverer, critter_name);
            GameEvent sprung = kobold_event(EventKind::PitSprings, coverer);
            sprung.adventurer = hunter.link;
            sprung.count = shut_in;
            this->record(sprung);
            // An empty pit kills one in three; with t critters, t in t + 1.
            bool dies = false;
            if (shut_in == 0) {
                dies = random.random_below(3) == 0;
            } else if (shut_in > 0) {
                dies = random.random_below(static_cast<uint32_t>(shut_in) + 1) != 0;
            }
            if (dies) {
                GameEvent death = sprung;
                death.kind = EventKind::AdventurerDies;
                death.text = critter_name;
                this->record(std::move(death));
                if (Kobold* kobold = find_kobold(coverer)) kobold->promote(*this);
                if (record) record->die(*this, false, critter_name);
                map.occupants.left(hunter);
                remove_unit(&hunter);
                continue;
            }
            GameEvent escaped = sprung;
            escaped.kind = EventKind::PitEscaped;
            this->record(std::move(escaped));
        }

        if (record) {
            for (size_t p = map.pit_count(); p-- > 0;) {
                int32_t pit_x = map.pit_x[p];
                int32_t pit_y = map.pit_y[p];
                if (map.cell(pit_x, pit_y) != CellKind::OpenPit || record->knows_pit(pit_x, pit_y)) continue;
                int32_t steps = 0;
                if (map.line_clear(x, y, pit_x, pit_y, true, steps)) record->learn_pit(pit_x, pit_y);
            }
        }

        for (const Unit* candidate : kobold_units) {
            const Unit& victim = *candidate;
            if (victim.x != x || victim.y != y) continue;
            const Kobold* kobold = find_kobold(victim.link);
            GameEvent kill = kobold_event(EventKind::AdventurerKills, victim.link);
            kill.adventurer = hunter.link;
            this->record(std::move(kill));
            if (record && kobold && kobold->def) record->record_kill(*this, kobold->def->name, kobold->def->xp);
            request_sound(SOUND_ADVENTURER_KILLS);
            // A critter the kobold carried is lost with it; its record stays.
            remove_record(kobolds, victim.link);
            killed_kobolds_.push_back(victim.link);
        }
    }

    for (int32_t id : killed_kobolds_) {
        for (size_t j = units.size(); j-- > 0;) {
            if (units[j]->kind == UnitKind::Kobold && units[j]->link == id) {
                units.erase(units.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
}

}  // namespace bm
