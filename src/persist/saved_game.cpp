#include "persist/saved_game.h"

#include <limits>
#include <unordered_set>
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

// Counts are checked against what is left before anything is allocated, so
// a list costs at most a few times the bytes that hold it.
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

// The type of a kobold or an adventurer: its definition, or when the
// definitions do not know the id, the id itself, so a save keeps it.
template <class Def>
void write_type(CompressedFile& file, const Def* def, const std::string& unknown_type) {
    if (def) {
        file.write_u8(1);
        file.write_string(def->id);
    } else if (!unknown_type.empty()) {
        file.write_u8(1);
        file.write_string(unknown_type);
    } else {
        file.write_u8(0);
    }
}

template <class Def, class Find>
void read_type(CompressedFile& file, const Def*& def, std::string& unknown_type, Find find) {
    if (!file.read_flag()) return;
    std::string type_id;
    file.read_string(type_id);
    def = find(type_id);
    if (!def) unknown_type = type_id;
}

template <class Number>
void cut_to(std::vector<Number>& list, size_t size) {
    if (list.size() > size) list.resize(size);
}

// Lists that belong together may come out of a file of unequal length; the
// rules count on them being even, so they are cut here, once.
void even_lists(Adventurer& adventurer) {
    const size_t pits = std::min(adventurer.known_pit_x.size(), adventurer.known_pit_y.size());
    cut_to(adventurer.known_pit_x, pits);
    cut_to(adventurer.known_pit_y, pits);
    const size_t kills = std::min({adventurer.kill_names.size(), adventurer.kill_xp.size(), adventurer.kill_counts.size()});
    cut_to(adventurer.kill_names, kills);
    cut_to(adventurer.kill_xp, kills);
    cut_to(adventurer.kill_counts, kills);
}

void even_lists(CaveMap& map) {
    const size_t pits = std::min(
        {map.pit_x.size(), map.pit_y.size(), map.pit_coverer.size(), map.pit_critters.size(), map.pit_critter_name.size()});
    cut_to(map.pit_x, pits);
    cut_to(map.pit_y, pits);
    cut_to(map.pit_coverer, pits);
    cut_to(map.pit_critters, pits);
    cut_to(map.pit_critter_name, pits);
    const size_t entrances = std::min(map.entrance_x.size(), map.entrance_y.size());
    cut_to(map.entrance_x, entrances);
    cut_to(map.entrance_y, entrances);
}

// Every record's id is one the game could have given: from 0 up, and below
// the top of its range, so the numbers shown from it (id + 1) and the
// counters after it never overflow. Counters are from 0 up.
void check_ids(CompressedFile& file, const World& world) {
    auto given = [](int32_t id) { return id >= 0 && id < std::numeric_limits<int32_t>::max(); };
    bool good = world.next_unit_id >= 0 && world.next_kobold_id >= 0 && world.next_adventurer_id >= 0 &&
                world.next_critter_id >= 0;
    for (const auto& adventurer : world.adventurers) good = good && given(adventurer->id);
    for (const auto& kobold : world.kobolds) good = good && given(kobold->id);
    for (const auto& critter : world.critters) good = good && given(critter->id);
    for (const auto& unit : world.units) good = good && given(unit->id);
    if (!good) file.damage("an id is out of range");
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
void read_records(CompressedFile& file, int64_t record_bytes, Restore restore, Read read,
                  int32_t most = std::numeric_limits<int32_t>::max()) {
    const int32_t count = read_count(file, record_bytes);
    if (count > most) {
        file.damage("more creatures than the cave has cells");
        return;
    }
    for (int32_t i = 0; i < count && !file.exhausted(); ++i) read(restore());
}

void write_kobold(CompressedFile& file, const Kobold& kobold) {
    file.write_i32(kobold.id);
    file.write_i32(kobold.carried);
    write_type(file, kobold.def, kobold.unknown_type);
}

void read_kobold(CompressedFile& file, Kobold& kobold, const Definitions& defs) {
    read_field(file, kobold.id);
    read_field(file, kobold.carried);
    read_type(file, kobold.def, kobold.unknown_type, [&](const std::string& id) { return defs.find_kobold_def(id); });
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
        file.damage(count < 0 ? "a list has a negative length" : "a list is longer than the file");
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
    write_type(file, adventurer.def, adventurer.unknown_type);
}

namespace {

// As write_string writes it: a length, then the text unless it is too long.
size_t string_bytes(const std::string& text) { return 2 + (text.size() > MAX_STRING_LENGTH ? 0 : text.size()); }

template <class Def>
size_t type_bytes(const Def* def, const std::string& unknown_type) {
    if (def) return 1 + string_bytes(def->id);
    return unknown_type.empty() ? 1 : 1 + string_bytes(unknown_type);
}

}  // namespace

size_t adventurer_record_bytes(const Adventurer& adventurer) {
    size_t bytes = string_bytes(adventurer.name) + 4;
    bytes += 4 + 4 * adventurer.known_pit_x.size() + 4 + 4 * adventurer.known_pit_y.size();
    bytes += string_bytes(adventurer.death_text) + string_bytes(adventurer.death_place);
    bytes += 4;
    for (const std::string& name : adventurer.kill_names) bytes += string_bytes(name);
    bytes += 4 + 4 * adventurer.kill_xp.size() + 4 + 4 * adventurer.kill_counts.size();
    bytes += 4 + 1 + type_bytes(adventurer.def, adventurer.unknown_type);
    return bytes;
}

int32_t trim_roll(World& world, size_t budget) {
    size_t total = 0;
    for (const auto& adventurer : world.adventurers) total += adventurer_record_bytes(*adventurer);
    if (total <= budget) return 0;
    // The roll is kept in the order adventurers first came, so the oldest
    // lead it; one in the cave stays, whatever its age.
    std::unordered_set<int32_t> in_cave;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Adventurer) in_cave.insert(unit->link);
    int32_t dropped = 0;
    std::erase_if(world.adventurers, [&](const std::unique_ptr<Adventurer>& adventurer) {
        if (total <= budget || in_cave.count(adventurer->id)) return false;
        total -= adventurer_record_bytes(*adventurer);
        ++dropped;
        return true;
    });
    return dropped;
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
    read_type(file, adventurer.def, adventurer.unknown_type,
              [&](const std::string& id) { return defs.find_adventurer_def(id); });
    even_lists(adventurer);
}

bool save_game(World& world, const std::string& path, const ZlibFailure& on_zlib_error, std::string* problem) {
    CompressedFile file(on_zlib_error);
    auto failed = [&] {
        if (problem) *problem = file.problem().empty() ? "the file could not be opened" : file.problem();
        return false;
    };
    if (!file.open(path, false)) return failed();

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
    return file.close() || failed();
}

LoadResult finish_load(CompressedFile& file, LoadStatus status) {
    LoadResult result;
    if (file.exhausted()) {
        result.status = LoadStatus::Damaged;
        result.problem = file.problem().empty() ? "the data ends too early" : file.problem();
    } else if (file.bytes_left() > 0) {
        result.status = LoadStatus::Damaged;
        result.problem = "bytes follow the data";
    } else {
        result.status = status;
    }
    file.close();
    return result;
}

LoadResult open_for_load(CompressedFile& file, const std::string& path) {
    LoadResult result;
    if (file.open(path, true)) {
        result.status = LoadStatus::Loaded;
        int32_t version = 0;
        if (file.read_i32(version) && version != SAVE_FORMAT_VERSION)
            file.damage("unknown version " + std::to_string(version));
        return result;
    }
    if (file.absent()) return result;
    result.status = file.unreadable() ? LoadStatus::Unreadable : LoadStatus::Damaged;
    result.problem = file.problem().empty() ? "the file could not be opened" : file.problem();
    return result;
}

LoadResult load_game(World& world, const std::string& path) {
    CompressedFile file;
    LoadResult opened = open_for_load(file, path);
    if (opened.status != LoadStatus::Loaded) return opened;

    const Definitions& defs = world.defs;
    read_records(file, ADVENTURER_RECORD_MIN_BYTES, [&]() -> Adventurer& { return world.restore_adventurer(); },
                 [&](Adventurer& adventurer) { read_adventurer(file, adventurer, defs); });
    // Kobolds, critters and units live in the cave, never more of them than
    // it has cells; a file with more would make every turn cost the square
    // of its count. (Adventurers are the roll too, and only bounded by size.)
    read_records(file, KOBOLD_RECORD_MIN_BYTES, [&]() -> Kobold& { return world.restore_kobold(); },
                 [&](Kobold& kobold) { read_kobold(file, kobold, defs); }, MAP_CELLS);
    read_records(file, CRITTER_RECORD_MIN_BYTES, [&]() -> Critter& { return world.restore_critter(); },
                 [&](Critter& critter) { read_critter(file, critter); }, MAP_CELLS);
    read_records(file, UNIT_RECORD_BYTES, [&]() -> Unit& { return world.restore_unit(); },
                 [&](Unit& unit) { read_unit(file, unit); }, MAP_CELLS);
    read_map(file, world.map);
    even_lists(world.map);

    read_field(file, world.naming_mode);
    read_field(file, world.next_unit_id);
    read_field(file, world.next_kobold_id);
    read_field(file, world.next_adventurer_id);
    read_field(file, world.next_critter_id);
    read_field(file, world.selected_kobold);
    read_field(file, world.arrival_countdown);
    check_ids(file, world);

    // A game whose last kobold died is over; only a failed clean-up leaves it.
    return finish_load(file, world.kobolds.empty() ? LoadStatus::Finished : LoadStatus::Loaded);
}

}  // namespace bm
