/*
 * Builds the worlds that the persistence tests save and load. PersistWorld wires a seeded random
 * generator, silent audio and sound requests into a World, and registers one kobold type and two
 * adventurer types. fill_world then puts a game in progress into a world, with every record kind
 * and edge values. Tests fill two worlds this way and compare them as equal games, so filling must
 * come out the same each time. adventurer_with and give_kills are shortcuts for setting up
 * adventurer records.
 */
#pragma once
// A World with a few creature types, and a game in progress that holds a
// record of every kind with the awkward values. Free of the test framework,
// so the fuzz target's seed maker can use it too.

#include <cstdint>
#include <string>
#include <vector>

#include "content/definitions.h"
#include "core/random.h"
#include "platform/silent_audio.h"
#include "sound/sound_system.h"
#include "world/world.h"

namespace test_support {

struct PersistWorld {
    // The seed function returns the same value on each call, so the generator starts the same way
    // for a given seed.
    explicit PersistWorld(uint32_t seed = 7) {
        random.seed_random([seed] { return seed; });
        bm::KoboldDef& kobold = world.defs.add_kobold_def("KOBOLD_WHELP");
        kobold.name = "kobold whelp";
        kobold.xp = 10;
        bm::AdventurerDef& knight = world.defs.add_adventurer_def("KNIGHT");
        knight.name = "Knight";
        knight.title = "Sir";
        bm::AdventurerDef& thief = world.defs.add_adventurer_def("THIEF");
        thief.name = "Thief";
    }

    // Members are built in declaration order, each from those above it: sound uses audio, sounds
    // uses sound and random, and world uses random, sounds and words. Reordering them would hand
    // over objects not yet built.
    platform::SilentAudio audio;
    bm::SoundSystem sound{audio};
    bm::RandomGenerator random;
    bm::WordLists words;
    bm::SoundRequests sounds{sound, random};
    bm::World world{random, sounds, words};
};

inline bm::Adventurer& adventurer_with(bm::World& world, int32_t id, const std::string& name,
                                       const char* type_id = nullptr) {
    bm::Adventurer& adventurer = world.restore_adventurer();
    adventurer.id = id;
    adventurer.name = name;
    // Without a type id, def keeps whatever restore_adventurer gave it.
    if (type_id) adventurer.def = world.defs.find_adventurer_def(type_id);
    return adventurer;
}

// The three kill lists are stored as given, even if their lengths differ.
inline void give_kills(bm::Adventurer& adventurer, std::vector<std::string> names, std::vector<int32_t> xp,
                       std::vector<int32_t> counts) {
    adventurer.kill_names = std::move(names);
    adventurer.kill_xp = std::move(xp);
    adventurer.kill_counts = std::move(counts);
}

// A game in progress with a record of every kind and the awkward values:
// empty lists and strings, empty hands, an uncovered pit, records without a type.
inline void fill_world(bm::World& world) {
    world.map.generate(world.random);
    world.map.cells[0] = bm::CellKind::Floor;
    // Marks the corner cell (79, 22) as a covered pit.
    world.map.cells[bm::CaveMap::index(79, 22)] = bm::CellKind::CoveredPit;
    // The pit lists are sized to pit_x so they run in parallel. Only pit 1 differs from the empty
    // defaults: kobold 4 covers it and it holds two ember weevils.
    world.map.pit_coverer.assign(world.map.pit_x.size(), -1);
    world.map.pit_coverer[1] = 4;
    world.map.pit_critters.assign(world.map.pit_x.size(), 0);
    world.map.pit_critters[1] = 2;
    world.map.pit_critter_name.assign(world.map.pit_x.size(), "");
    world.map.pit_critter_name[1] = "ember weevil";
    world.map.cave_name = "Dankhollow";

    bm::Adventurer& brom = adventurer_with(world, 0, "Brom", "KNIGHT");
    // Edge coordinates: -1 and 300 as known pit positions.
    brom.known_pit_x = {3, -1};
    brom.known_pit_y = {4, 300};
    brom.kill_names = {"kobold chief", "kobold whelp"};
    brom.kill_xp = {40, 10};
    brom.kill_counts = {1, 3};
    brom.xp_budget = 1234;
    brom.target_announced = 1;
    // Ilse has no type and a negative xp budget. The third adventurer has a type but an empty
    // name.
    bm::Adventurer& ilse = adventurer_with(world, 2, "Ilse");
    ilse.death_text = " fell into a covered pit";
    ilse.death_place = "while exploring Dankhollow";
    ilse.xp_budget = -5;
    adventurer_with(world, 5, "", "THIEF");

    bm::Kobold& carrier = world.restore_kobold();
    carrier.id = 1;
    carrier.carried = 3;
    carrier.def = world.defs.find_kobold_def("KOBOLD_WHELP");
    bm::Kobold& plain = world.restore_kobold();
    // Kobold 4 keeps its defaults: no type and empty hands, which the layout test reads as carried
    // -1.
    plain.id = 4;

    bm::Critter& held = world.restore_critter();
    held.id = 3;
    held.name = "glowing tick";
    held.lines = {"It glows.", "", "It ticks."};
    held.color_fg = 2;
    held.color_bright = 1;
    bm::Critter& loose = world.restore_critter();
    loose.id = 6;
    loose.color_fg = 7;
    // A negative background colour; this critter also keeps an empty name and no lines.
    loose.color_bg = -2;

    auto unit = [&](int32_t id, bm::UnitKind kind, int32_t link, int16_t x, int16_t y) {
        bm::Unit& made = world.restore_unit();
        made.id = id;
        made.kind = kind;
        made.link = link;
        made.x = x;
        made.y = y;
    };
    // Each unit's link names a record made above: kobolds 1 and 4, adventurer 0 and critter 6.
    unit(0, bm::UnitKind::Kobold, 1, 10, 5);
    unit(2, bm::UnitKind::Kobold, 4, 11, 5);
    unit(7, bm::UnitKind::Adventurer, 0, 12, 6);
    unit(9, bm::UnitKind::Critter, 6, 40, 20);

    world.mode = bm::WorldMode::Naming;
    // The counters sit above the largest ids present (unit 9, critter 6). A load that derived them
    // from the ids would give 10 and 7 instead of 12 and 8.
    world.next_unit_id = 12;
    world.next_kobold_id = 5;
    world.next_adventurer_id = 6;
    world.next_critter_id = 8;
    world.selected_kobold = 4;
    world.arrival_countdown = 117;
}

}  // namespace test_support
