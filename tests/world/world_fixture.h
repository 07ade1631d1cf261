#pragma once
// A fresh World for each test: a recording sound device, its own generator,
// no word lists (names stay empty and draw only the name generator's
// choices), and helpers to draw small caves as text and put creatures in.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/scripted_random.h"
#include "core/random.h"
#include "platform/audio.h"
#include "sound/sound_system.h"
#include "support/recording_audio.h"
#include "world/cave_map.h"
#include "world/world.h"

namespace test_support {

// Every state word is rand() times the tick, so small ticks give small words
// and draws that hardly differ from seed to seed; real ticks are large.
inline bm::RandomGenerator spread_seed(uint32_t seed) { return seeded_random(seed * 2654435761u + 40503u); }

struct WorldFixture {
    explicit WorldFixture(uint32_t seed = 1) : random(spread_seed(seed)) {
        audio.channels_stay_busy = false;
        sound.init_sound();
        for (int32_t slot = 0; slot <= 40; ++slot) sound.load_effect("effect", slot, -1, 0);
    }

    RecordingAudio audio;
    bm::SoundSystem sound{audio};
    bm::RandomGenerator random;
    bm::WordLists words;
    bm::SoundRequests sounds{sound, random};
    bm::World world{random, sounds, words};
};

// Rows of text, top row first: '#' rock, '.' floor, 'o' open pit, '+' covered
// pit, '"' entrance. Cells beyond the text are rock.
inline void draw_cave(bm::CaveMap& map, const std::vector<std::string>& rows) {
    map.cells.fill(bm::CellKind::Rock);
    map.clear_pits();
    map.entrance_x.clear();
    map.entrance_y.clear();
    for (int32_t y = 0; y < static_cast<int32_t>(rows.size()) && y < bm::MAP_HEIGHT; ++y) {
        for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()) && x < bm::MAP_WIDTH; ++x) {
            switch (rows[y][x]) {
                case '.': map.set_cell(x, y, bm::CellKind::Floor); break;
                case 'o':
                    map.set_cell(x, y, bm::CellKind::OpenPit);
                    map.add_pit(x, y);
                    break;
                case '+':
                    map.set_cell(x, y, bm::CellKind::CoveredPit);
                    map.add_pit(x, y);
                    break;
                case '"':
                    map.set_cell(x, y, bm::CellKind::Entrance);
                    map.entrance_x.push_back(static_cast<int16_t>(x));
                    map.entrance_y.push_back(static_cast<int16_t>(y));
                    break;
                default: break;
            }
        }
    }
}

// A cave that is floor everywhere inside a ring of rock.
inline void open_cave(bm::CaveMap& map) {
    map.cells.fill(bm::CellKind::Rock);
    for (int32_t x = 1; x < bm::MAP_WIDTH - 1; ++x) {
        for (int32_t y = 1; y < bm::MAP_HEIGHT - 1; ++y) map.set_cell(x, y, bm::CellKind::Floor);
    }
}

using Cell = std::pair<int16_t, int16_t>;

inline Cell cell_of(const bm::Unit& unit) { return {unit.x, unit.y}; }
inline Cell goal_of(const bm::Unit& unit) { return {unit.goal_x, unit.goal_y}; }

// Creatures put straight in, drawing no random numbers.
inline bm::Unit& put_unit(bm::World& world, bm::UnitKind kind, int32_t link, int32_t x, int32_t y) {
    bm::Unit& unit = world.new_unit(kind, link);
    unit.x = static_cast<int16_t>(x);
    unit.y = static_cast<int16_t>(y);
    return unit;
}

inline bm::Unit& put_kobold(bm::World& world, int32_t x, int32_t y, const bm::KoboldDef* def = nullptr) {
    bm::Kobold& kobold = world.restore_kobold();
    kobold.id = world.next_kobold_id++;
    kobold.def = def;
    return put_unit(world, bm::UnitKind::Kobold, kobold.id, x, y);
}

inline bm::Adventurer& add_adventurer(bm::World& world, const std::string& name = "Hunter") {
    bm::Adventurer& adventurer = world.restore_adventurer();
    adventurer.id = world.next_adventurer_id++;
    adventurer.name = name;
    return adventurer;
}

inline bm::Unit& put_adventurer(bm::World& world, int32_t x, int32_t y) {
    return put_unit(world, bm::UnitKind::Adventurer, add_adventurer(world).id, x, y);
}

inline bm::Unit& put_critter(bm::World& world, int32_t x, int32_t y, const std::string& name = "Bug") {
    bm::Critter& critter = world.restore_critter();
    critter.id = world.next_critter_id++;
    critter.name = name;
    return put_unit(world, bm::UnitKind::Critter, critter.id, x, y);
}

}  // namespace test_support
