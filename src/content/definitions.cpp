#include "content/definitions.h"

#include "content/text.h"
#include "core/random.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm {

namespace {

// A hostile file can pack millions of unknown tokens into its 10,000 lines;
// past this many reports per file the log would only grow, so we go quiet.
constexpr int MAX_REPORTS_PER_FILE = 10000;

// Steps over the stopping character of the previous field and reads the next
// argument, up to ':' or ']'. A missing argument reads as empty text.
std::string next_field(const std::string& line, size_t& position) {
    ++position;
    std::string field;
    read_token_field(field, line, position, ':');
    return field;
}

int32_t next_number(const std::string& line, size_t& position) { return text_to_int(next_field(line, position)); }

int16_t next_colour(const std::string& line, size_t& position) {
    return static_cast<int16_t>(next_number(line, position));
}

// The three numbers of a C token: foreground, background, bright.
template <class Def>
void read_colours(Def& def, const std::string& line, size_t& position) {
    def.color_fg = next_colour(line, position);
    def.color_bg = next_colour(line, position);
    def.color_bright = next_colour(line, position);
}

// Walks every bracketed token of the lines: `visit` gets the token's name
// with the position just past it, and answers false to end the walk. The
// position then steps over the character the token's last field stopped on.
template <class Visit>
void for_each_token(const std::vector<std::string>& lines, Visit visit) {
    std::string name;
    for (const std::string& line : lines) {
        size_t position = 0;
        while (position < line.size()) {
            if (line[position] != '[') {
                ++position;
                continue;
            }
            ++position;
            read_token_field(name, line, position, ':');
            if (!visit(name, line, position)) return;
            ++position;
        }
    }
}

// The scan all three kind readers share. `open` makes a new definition for
// the kind's opening token; `apply` handles any other token of the current
// definition and answers false for a name it does not know.
template <class Def, class Open, class Apply>
void read_definitions(const std::vector<std::string>& lines, const std::string& opening, const std::string& report,
                      Open open, Apply apply) {
    Def* current = nullptr;
    int reports = 0;
    for_each_token(lines, [&](const std::string& name, const std::string& line, size_t& position) {
        if (name == opening) {
            current = &open(next_field(line, position));
        } else if (current != nullptr && !apply(*current, name, line, position)) {
            // The unknown token's arguments are scanned as plain text.
            if (reports < MAX_REPORTS_PER_FILE) {
                log_error(report + name);
                ++reports;
            }
        }
        // Tokens before the first definition (the file's own OBJECT token)
        // fall through here without a word.
        return true;
    });
}

template <class Def, class Match>
const Def* pick_matching(const std::vector<const Def*>& registry, Match match, RandomGenerator& random) {
    std::vector<const Def*> matches;
    for (const Def* def : registry) {
        if (match(*def)) matches.push_back(def);
    }
    if (matches.empty()) return nullptr;
    return matches[random.random_below(static_cast<uint32_t>(matches.size()))];
}

template <class Def>
const Def* find_by_id(const std::vector<const Def*>& registry, const std::string& id) {
    for (const Def* def : registry) {
        if (def->id == id) return def;
    }
    return nullptr;
}

}  // namespace

Definitions::~Definitions() {
    // Last created first, as the records were made.
    while (!owned_.empty()) owned_.pop_back();
}

template <class Def>
Def& Definitions::register_def(std::unique_ptr<Def> def, std::vector<const Def*>& registry) {
    Def& made = *def;
    all_defs_.push_back(def.get());
    registry.push_back(def.get());
    owned_.push_back(std::move(def));
    return made;
}

KoboldDef& Definitions::add_kobold_def(const std::string& id) {
    return register_def(std::make_unique<KoboldDef>(id), kobold_defs_);
}

AdventurerDef& Definitions::add_adventurer_def(const std::string& id) {
    return register_def(std::make_unique<AdventurerDef>(id), adventurer_defs_);
}

MonsterDef& Definitions::add_monster_def(const std::string& id) {
    return register_def(std::make_unique<MonsterDef>(id), monster_defs_);
}

void Definitions::load_object_files() {
    std::string folder = platform::read_path(OBJECT_FOLDER);
    std::vector<std::string> lines;
    // Only plain files: a pipe or a device in the folder is passed over.
    for (const std::string& name : platform::list_regular_files(folder)) {
        read_lines(folder + "/" + name, lines);
        read_object_file(lines);
    }
    after_load();
}

void Definitions::read_object_file(const std::vector<std::string>& lines) {
    std::string kind;
    for_each_token(lines, [&](const std::string& name, const std::string& line, size_t& position) {
        if (name == "OBJECT") kind = next_field(line, position);
        return kind != "KOBOLD" && kind != "ADVENTURER" && kind != "MONSTER";
    });
    if (kind == "KOBOLD") read_kobold_defs(lines);
    else if (kind == "ADVENTURER") read_adventurer_defs(lines);
    else if (kind == "MONSTER") read_monster_defs(lines);
}

namespace {

// The tokens kobold and adventurer types share: both climb a tree of ranks.
template <class Def>
bool apply_rank_token(Def& def, const std::string& name, const std::string& line, size_t& position) {
    if (name == "NAME") {
        def.name = next_field(line, position);
    } else if (name == "PREDECESSOR") {
        def.predecessor = next_field(line, position);
    } else if (name == "XP") {
        def.xp = next_number(line, position);
    } else if (name == "C") {
        read_colours(def, line, position);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void Definitions::read_kobold_defs(const std::vector<std::string>& lines) {
    auto open = [this](const std::string& id) -> KoboldDef& { return add_kobold_def(id); };
    read_definitions<KoboldDef>(lines, "KOBOLD", "Unrecognized Kobold Token: ", open, apply_rank_token<KoboldDef>);
}

void Definitions::read_adventurer_defs(const std::vector<std::string>& lines) {
    auto open = [this](const std::string& id) -> AdventurerDef& { return add_adventurer_def(id); };
    auto apply = [](AdventurerDef& def, const std::string& name, const std::string& line, size_t& position) {
        if (apply_rank_token(def, name, line, position)) return true;
        if (name == "TITLE") {
            def.title = next_field(line, position);
        } else if (name == "CHAR") {
            // A number gives the code; anything not starting with a digit is
            // the glyph itself, so a digit glyph must be written as its code.
            std::string argument = next_field(line, position);
            def.glyph = static_cast<uint8_t>(text_to_int(argument) & 0xFF);
            unsigned char first = argument.empty() ? 0 : static_cast<unsigned char>(argument[0]);
            if (!argument.empty() && (first < '0' || first > '9')) def.glyph = first;
        } else {
            return false;
        }
        return true;
    };
    read_definitions<AdventurerDef>(lines, "ADVENTURER", "Unrecognized Adventurer Token: ", open, apply);
}

void Definitions::read_monster_defs(const std::vector<std::string>& lines) {
    auto open = [this](const std::string& id) -> MonsterDef& { return add_monster_def(id); };
    auto apply = [](MonsterDef& def, const std::string& name, const std::string& line, size_t& position) {
        if (name == "NAME") {
            def.name = next_field(line, position);
        } else if (name == "XP") {
            def.xp = next_number(line, position);
        } else if (name == "SUBORDINATE_ONLY") {
            def.subordinate_only = true;
        } else if (name == "SUBORDINATE") {
            def.subordinate_chances.push_back(next_number(line, position));
            def.subordinate_ids.push_back(next_field(line, position));
            def.subordinate_min.push_back(next_number(line, position));
            def.subordinate_max.push_back(next_number(line, position));
        } else {
            return false;
        }
        return true;
    };
    read_definitions<MonsterDef>(lines, "MONSTER", "Unrecognized Monster Token: ", open, apply);
}

void Definitions::after_load() {
    for (ObjectDef* def : all_defs_) def->after_load();
}

const KoboldDef* Definitions::find_kobold_def(const std::string& id) const { return find_by_id(kobold_defs_, id); }

const AdventurerDef* Definitions::find_adventurer_def(const std::string& id) const {
    return find_by_id(adventurer_defs_, id);
}

const MonsterDef* Definitions::find_monster_def(const std::string& id) const { return find_by_id(monster_defs_, id); }

const KoboldDef* Definitions::pick_first_kobold_def(RandomGenerator& random) const {
    return pick_matching(
        kobold_defs_, [](const KoboldDef& def) { return def.predecessor.empty(); }, random);
}

const KoboldDef* Definitions::pick_next_kobold_def(const std::string& id, RandomGenerator& random) const {
    return pick_matching(
        kobold_defs_, [&](const KoboldDef& def) { return def.predecessor == id; }, random);
}

const AdventurerDef* Definitions::pick_first_adventurer_def(RandomGenerator& random) const {
    return pick_matching(
        adventurer_defs_, [](const AdventurerDef& def) { return def.predecessor.empty() && def.xp <= 0; }, random);
}

const AdventurerDef* Definitions::pick_next_adventurer_def(const std::string& id, int32_t score,
                                                           RandomGenerator& random) const {
    return pick_matching(
        adventurer_defs_, [&](const AdventurerDef& def) { return def.predecessor == id && def.xp <= score; }, random);
}

const MonsterDef* Definitions::pick_party_leader_def(int32_t budget, RandomGenerator& random, int32_t least_xp) const {
    return pick_matching(
        monster_defs_,
        [&](const MonsterDef& def) { return def.xp >= least_xp && def.xp <= budget && !def.subordinate_only; }, random);
}

}  // namespace bm
