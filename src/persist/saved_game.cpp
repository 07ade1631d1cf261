#include "persist/saved_game.h"

#include <vector>

#include "content/definitions.h"
#include "world/world.h"

namespace bm {

namespace {

bool write_number(CompressedFile& file, int16_t value) { return file.write_i16(value); }
bool write_number(CompressedFile& file, int32_t value) { return file.write_i32(value); }
bool read_number(CompressedFile& file, int16_t& value) { return file.read_i16(value); }
bool read_number(CompressedFile& file, int32_t& value) { return file.read_i32(value); }

template <class Number>
void write_numbers(CompressedFile& file, const std::vector<Number>& list) {
    file.write_i32(static_cast<int32_t>(list.size()));
    for (Number value : list) write_number(file, value);
}

void write_strings(CompressedFile& file, const std::vector<std::string>& list) {
    file.write_i32(static_cast<int32_t>(list.size()));
    for (const std::string& text : list) file.write_string(text);
}

template <class Number>
void read_numbers(CompressedFile& file, std::vector<Number>& list) {
    list.resize(static_cast<size_t>(read_count(file, sizeof(Number))));
    for (Number& slot : list) {
        Number value = 0;
        if (!read_number(file, value)) break;
        slot = value;
    }
}

void read_strings(CompressedFile& file, std::vector<std::string>& list) {
    // An empty string takes two bytes: its length.
    list.assign(static_cast<size_t>(read_count(file, 2)), std::string());
    for (std::string& text : list) file.read_string(text);
}

// Reads a field only when all of its bytes are there, so a record cut short
// keeps its empty values.
template <class Field>
void read_field(CompressedFile& file, Field& field) {
    if constexpr (sizeof(Field) == 1) {
        uint8_t value = 0;
        if (file.read_u8(value)) field = static_cast<Field>(value);
    } else if constexpr (sizeof(Field) == 2) {
        int16_t value = 0;
        if (file.read_i16(value)) field = static_cast<Field>(value);
    } else {
        int32_t value = 0;
        if (file.read_i32(value)) field = static_cast<Field>(value);
    }
}

// Reads up to `count` records of one kind, each made by `restore` and filled
// by `read`. Records stop where the data does: a record cut short is kept,
// but none is made once nothing is left to fill it.
template <class Restore, class Read>
void read_records(CompressedFile& file, int64_t record_bytes, Restore restore, Read read) {
    const int32_t count = read_count(file, record_bytes);
    for (int32_t i = 0; i < count && file.bytes_left() > 0; ++i) read(restore());
}

void write_kobold(CompressedFile& file, const Kobold& kobold) {
    file.write_i32(kobold.id);
    file.write_i32(kobold.carried);
    if (file.write_flag(kobold.def)) file.write_string(kobold.def->id);
}

void read_kobold(CompressedFile& file, Kobold& kobold, const Definitions& defs) {
    read_field(file, kobold.id);
    read_field(file, kobold.carried);
    if (file.read_flag()) {
        std::string type_id;
        file.read_string(type_id);
        kobold.def = defs.find_kobold_def(type_id);
    }
}

void write_critter(CompressedFile& file, const Critter& critter) {
    file.write_i32(critter.id);
    file.write_string(critter.name);
    write_strings(file, critter.lines);
    file.write_i16(critter.color_fg);
    file.write_i16(critter.color_bg);
    file.write_i16(critter.color_bright);
}

void read_critter(CompressedFile& file, Critter& critter) {
    read_field(file, critter.id);
    file.read_string(critter.name);
    read_strings(file, critter.lines);
    read_field(file, critter.color_fg);
    read_field(file, critter.color_bg);
    read_field(file, critter.color_bright);
}

void write_unit(CompressedFile& file, const Unit& unit) {
    file.write_i32(unit.id);
    file.write_i32(static_cast<int32_t>(unit.kind));
    file.write_i32(unit.link);
    file.write_i16(unit.x);
    file.write_i16(unit.y);
}

void read_unit(CompressedFile& file, Unit& unit) {
    read_field(file, unit.id);
    read_field(file, unit.kind);
    read_field(file, unit.link);
    read_field(file, unit.x);
    read_field(file, unit.y);
}

void write_map(CompressedFile& file, const CaveMap& map) {
    for (CellKind cell : map.cells) file.write_i16(static_cast<int16_t>(cell));
    write_numbers(file, map.pit_x);
    write_numbers(file, map.pit_y);
    write_numbers(file, map.pit_coverer);
    write_numbers(file, map.pit_critters);
    write_strings(file, map.pit_critter_name);
    write_numbers(file, map.entrance_x);
    write_numbers(file, map.entrance_y);
    file.write_string(map.cave_name);
}

void read_map(CompressedFile& file, CaveMap& map) {
    for (CellKind& cell : map.cells) read_field(file, cell);
    read_numbers(file, map.pit_x);
    read_numbers(file, map.pit_y);
    read_numbers(file, map.pit_coverer);
    read_numbers(file, map.pit_critters);
    read_strings(file, map.pit_critter_name);
    read_numbers(file, map.entrance_x);
    read_numbers(file, map.entrance_y);
    file.read_string(map.cave_name);
}

}  // namespace

int32_t read_count(CompressedFile& file, int64_t item_bytes) {
    int32_t count = 0;
    if (!file.read_i32(count)) return 0;
    if (count < 0 || int64_t{count} * item_bytes > file.bytes_left()) {
        file.end_reading();
        return 0;
    }
    return count;
}

void write_adventurer(CompressedFile& file, const Adventurer& adventurer) {
    file.write_string(adventurer.name);
    file.write_i32(adventurer.id);
    write_numbers(file, adventurer.known_pit_x);
    write_numbers(file, adventurer.known_pit_y);
    file.write_string(adventurer.death_text);
    file.write_string(adventurer.death_place);
    write_strings(file, adventurer.kill_names);
    write_numbers(file, adventurer.kill_xp);
    write_numbers(file, adventurer.kill_counts);
    file.write_i32(adventurer.xp_budget);
    file.write_u8(adventurer.target_announced);
    if (file.write_flag(adventurer.def)) file.write_string(adventurer.def->id);
}

void read_adventurer(CompressedFile& file, Adventurer& adventurer, const Definitions& defs) {
    file.read_string(adventurer.name);
    read_field(file, adventurer.id);
    read_numbers(file, adventurer.known_pit_x);
    read_numbers(file, adventurer.known_pit_y);
    file.read_string(adventurer.death_text);
    file.read_string(adventurer.death_place);
    read_strings(file, adventurer.kill_names);
    read_numbers(file, adventurer.kill_xp);
    read_numbers(file, adventurer.kill_counts);
    read_field(file, adventurer.xp_budget);
    read_field(file, adventurer.target_announced);
    if (file.read_flag()) {
        std::string type_id;
        file.read_string(type_id);
        adventurer.def = defs.find_adventurer_def(type_id);
    }
}

bool save_game(World& world, const std::string& path, const ZlibFailure& on_zlib_error) {
    CompressedFile file(on_zlib_error);
    if (!file.open(path, false)) return false;

    file.write_i32(SAVE_FORMAT_VERSION);
    file.write_i32(static_cast<int32_t>(world.adventurers.size()));
    for (const auto& adventurer : world.adventurers) write_adventurer(file, *adventurer);
    file.write_i32(static_cast<int32_t>(world.kobolds.size()));
    for (const auto& kobold : world.kobolds) write_kobold(file, *kobold);
    file.write_i32(static_cast<int32_t>(world.critters.size()));
    for (const auto& critter : world.critters) write_critter(file, *critter);
    file.write_i32(static_cast<int32_t>(world.units.size()));
    for (const auto& unit : world.units) write_unit(file, *unit);
    write_map(file, world.map);

    file.write_u8(world.naming_mode);
    file.write_i32(world.next_unit_id);
    file.write_i32(world.next_kobold_id);
    file.write_i32(world.next_adventurer_id);
    file.write_i32(world.next_critter_id);
    file.write_i32(world.selected_kobold);
    file.write_i32(world.arrival_countdown);

    file.flush();
    return file.close();
}

bool load_game(World& world, const std::string& path, const ZlibFailure& on_zlib_error) {
    CompressedFile file(on_zlib_error);
    if (!file.open(path, true)) return false;

    int32_t version = 0;
    file.read_i32(version);  // every version so far reads the same
    const Definitions& defs = world.defs;
    read_records(file, ADVENTURER_RECORD_MIN_BYTES, [&]() -> Adventurer& { return world.restore_adventurer(); },
                 [&](Adventurer& adventurer) { read_adventurer(file, adventurer, defs); });
    read_records(file, KOBOLD_RECORD_MIN_BYTES, [&]() -> Kobold& { return world.restore_kobold(); },
                 [&](Kobold& kobold) { read_kobold(file, kobold, defs); });
    read_records(file, CRITTER_RECORD_MIN_BYTES, [&]() -> Critter& { return world.restore_critter(); },
                 [&](Critter& critter) { read_critter(file, critter); });
    read_records(file, UNIT_RECORD_BYTES, [&]() -> Unit& { return world.restore_unit(); },
                 [&](Unit& unit) { read_unit(file, unit); });
    read_map(file, world.map);

    read_field(file, world.naming_mode);
    read_field(file, world.next_unit_id);
    read_field(file, world.next_kobold_id);
    read_field(file, world.next_adventurer_id);
    read_field(file, world.next_critter_id);
    read_field(file, world.selected_kobold);
    read_field(file, world.arrival_countdown);

    file.close();
    return true;
}

}  // namespace bm
