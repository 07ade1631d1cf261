#include "persist/saved_game.h"

#include <concepts>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/definitions.h"
#include "world/world.h"

namespace bm {

namespace {

bool read_number(CompressedFile& file, int16_t& value) { return file.read_i16(value); }
bool read_number(CompressedFile& file, int32_t& value) { return file.read_i32(value); }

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
    const size_t kills =
        std::min({adventurer.kill_names.size(), adventurer.kill_xp.size(), adventurer.kill_counts.size()});
    cut_to(adventurer.kill_names, kills);
    cut_to(adventurer.kill_xp, kills);
    cut_to(adventurer.kill_counts, kills);
}

void even_lists(CaveMap& map) {
    const size_t pits = std::min({map.pit_x.size(), map.pit_y.size(), map.pit_coverer.size(), map.pit_critters.size(),
                                  map.pit_critter_name.size()});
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

template <class T, class Record>
concept RecordOf = std::same_as<std::remove_const_t<T>, Record>;

// The saved game, field by field in the order of the file. Each description
// is walked by a SaveWriter (over const records) and by a SaveReader, so the
// two can never disagree. Widths follow the fields' own types.

template <class Io, RecordOf<Adventurer> A>
void describe(Io& io, A& adventurer) {
    io.text(adventurer.name);
    io.number(adventurer.id);
    io.list(adventurer.known_pit_x);
    io.list(adventurer.known_pit_y);
    io.text(adventurer.death_text);
    io.text(adventurer.death_place);
    io.list(adventurer.kill_names);
    io.list(adventurer.kill_xp);
    io.list(adventurer.kill_counts);
    io.number(adventurer.xp_budget);
    io.number(adventurer.target_announced);
    io.type(adventurer.def, adventurer.unknown_type);
}

template <class Io, RecordOf<Kobold> K>
void describe(Io& io, K& kobold) {
    io.number(kobold.id);
    io.number(kobold.carried);
    io.type(kobold.def, kobold.unknown_type);
}

template <class Io, RecordOf<Critter> C>
void describe(Io& io, C& critter) {
    io.number(critter.id);
    io.text(critter.name);
    io.list(critter.lines);
    io.number(critter.color_fg);
    io.number(critter.color_bg);
    io.number(critter.color_bright);
}

template <class Io, RecordOf<Unit> U>
void describe(Io& io, U& unit) {
    io.number(unit.id);
    io.number(unit.kind);
    io.number(unit.link);
    io.number(unit.x);
    io.number(unit.y);
}

template <class Io, RecordOf<CaveMap> M>
void describe(Io& io, M& map) {
    for (auto& cell : map.cells) io.number(cell);
    io.list(map.pit_x);
    io.list(map.pit_y);
    io.list(map.pit_coverer);
    io.list(map.pit_critters);
    io.list(map.pit_critter_name);
    io.list(map.entrance_x);
    io.list(map.entrance_y);
    io.text(map.cave_name);
}

// Everything after the version.
template <class Io, RecordOf<World> W>
void describe(Io& io, W& world) {
    io.records(world, world.adventurers, ADVENTURER_RECORD_MIN_BYTES, &World::restore_adventurer);
    // Kobolds, critters and units live in the cave, never more of them than
    // it has cells; a file with more would make every turn cost the square
    // of its count. (Adventurers are the roll too, and only bounded by size.)
    io.records(world, world.kobolds, KOBOLD_RECORD_MIN_BYTES, &World::restore_kobold, MAP_CELLS);
    io.records(world, world.critters, CRITTER_RECORD_MIN_BYTES, &World::restore_critter, MAP_CELLS);
    io.records(world, world.units, UNIT_RECORD_BYTES, &World::restore_unit, MAP_CELLS);
    describe(io, world.map);
    // One byte: whether the cave is still being named; the other modes
    // start afresh when a game is opened.
    uint8_t naming = world.naming() ? 1 : 0;
    io.number(naming);
    if constexpr (!std::is_const_v<W>) world.mode = naming ? WorldMode::Naming : WorldMode::Playing;
    io.number(world.next_unit_id);
    io.number(world.next_kobold_id);
    io.number(world.next_adventurer_id);
    io.number(world.next_critter_id);
    io.number(world.selected_kobold);
    io.number(world.arrival_countdown);
}

constexpr int32_t NO_MOST = std::numeric_limits<int32_t>::max();

class SaveWriter {
public:
    explicit SaveWriter(CompressedFile& file) : file_(file) {}

    template <class Field>
    void number(const Field& field) {
        if constexpr (sizeof(Field) == 1) {
            file_.write_u8(static_cast<uint8_t>(field));
        } else if constexpr (sizeof(Field) == 2) {
            file_.write_i16(static_cast<int16_t>(field));
        } else {
            static_assert(sizeof(Field) == 4);
            file_.write_i32(static_cast<int32_t>(field));
        }
    }
    void text(const std::string& field) { file_.write_string(field); }
    // A list: its length, then each item.
    template <class Item>
    void list(const std::vector<Item>& items) {
        file_.write_i32(static_cast<int32_t>(items.size()));
        for (const Item& item : items) {
            if constexpr (std::is_same_v<Item, std::string>) text(item);
            else number(item);
        }
    }
    // The type of a kobold or an adventurer: its definition, or when the
    // definitions do not know the id, the id itself, so a save keeps it.
    template <class Def>
    void type(const Def* def, const std::string& unknown_type) {
        if (def) {
            file_.write_u8(1);
            file_.write_string(def->id);
        } else if (!unknown_type.empty()) {
            file_.write_u8(1);
            file_.write_string(unknown_type);
        } else {
            file_.write_u8(0);
        }
    }
    template <class Record>
    void records(const World&, const std::vector<std::unique_ptr<Record>>& list, int64_t, Record& (World::*)(),
                 int32_t = NO_MOST) {
        file_.write_i32(static_cast<int32_t>(list.size()));
        for (const auto& record : list) describe(*this, std::as_const(*record));
    }

private:
    CompressedFile& file_;
};

class SaveReader {
public:
    SaveReader(CompressedFile& file, const Definitions& defs) : file_(file), defs_(defs) {}

    template <class Field>
    void number(Field& field) {
        read_field(file_, field);
    }
    void text(std::string& field) { file_.read_string(field); }
    // Counts are checked against what is left before anything is allocated,
    // so a list costs at most a few times the bytes that hold it.
    template <class Number>
    void list(std::vector<Number>& items) {
        items.resize(static_cast<size_t>(read_count(file_, sizeof(Number))));
        for (Number& slot : items) {
            Number value = 0;
            if (!read_number(file_, value)) break;
            slot = value;
        }
    }
    void list(std::vector<std::string>& items) {
        // An empty string takes two bytes: its length.
        items.assign(static_cast<size_t>(read_count(file_, 2)), std::string());
        for (std::string& item : items) file_.read_string(item);
    }
    void type(const KoboldDef*& def, std::string& unknown_type) {
        read_type(def, unknown_type, [&](const std::string& id) { return defs_.find_kobold_def(id); });
    }
    void type(const AdventurerDef*& def, std::string& unknown_type) {
        read_type(def, unknown_type, [&](const std::string& id) { return defs_.find_adventurer_def(id); });
    }
    template <class Record>
    void records(World& world, std::vector<std::unique_ptr<Record>>&, int64_t record_bytes, Record& (World::*restore)(),
                 int32_t most = NO_MOST) {
        read_records(
            file_, record_bytes, [&]() -> Record& { return (world.*restore)(); },
            [&](Record& record) { describe(*this, record); }, most);
    }

private:
    template <class Def, class Find>
    void read_type(const Def*& def, std::string& unknown_type, Find find) {
        if (!file_.read_flag()) return;
        std::string type_id;
        file_.read_string(type_id);
        def = find(type_id);
        if (!def) unknown_type = type_id;
    }

    CompressedFile& file_;
    const Definitions& defs_;
};

// What the rules count on and a file cannot promise, made true once the
// whole game is read.
void settle_loaded_world(World& world) {
    for (const auto& adventurer : world.adventurers) even_lists(*adventurer);
    even_lists(world.map);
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
    SaveWriter writer(file);
    describe(writer, adventurer);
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
    SaveReader reader(file, defs);
    describe(reader, adventurer);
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
    SaveWriter writer(file);
    describe(writer, std::as_const(world));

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

    SaveReader reader(file, world.defs);
    describe(reader, world);
    settle_loaded_world(world);
    check_ids(file, world);

    // A game whose last kobold died is over; only a failed clean-up leaves it.
    return finish_load(file, world.kobolds.empty() ? LoadStatus::Finished : LoadStatus::Loaded);
}

}  // namespace bm
