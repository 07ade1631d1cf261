#pragma once
// Creature types read from the definition files in data/objects/: kobold
// ranks, adventurer classes with their promotion tree, and monster types
// with the escorts they bring. Loaded once at start-up and read-only after.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bm {

class RandomGenerator;

inline constexpr const char* OBJECT_FOLDER = "data/objects";

class ObjectDef {
public:
    explicit ObjectDef(std::string def_id) : id(std::move(def_id)) {}
    // Called once on every definition after all files are read; a hook for
    // types that need to resolve something against the others.
    virtual void after_load() {}
    virtual ~ObjectDef() = default;

    ObjectDef(const ObjectDef&) = delete;
    ObjectDef& operator=(const ObjectDef&) = delete;

    std::string id;
};

class KoboldDef : public ObjectDef {
public:
    using ObjectDef::ObjectDef;

    std::string name;
    int32_t xp = 0;           // what killing one is worth to its killer
    std::string predecessor;  // the rank it is promoted from; empty: a starting rank
    int16_t color_fg = 0;
    int16_t color_bg = 0;
    int16_t color_bright = 0;
};

class AdventurerDef : public ObjectDef {
public:
    using ObjectDef::ObjectDef;

    std::string name;         // class name, shown after the personal name
    int32_t xp = 0;           // score needed to be promoted into this class
    std::string predecessor;  // empty: a class adventurers start in
    std::string title;        // shown before the personal name when not empty
    int16_t color_fg = 0;
    int16_t color_bg = 0;
    int16_t color_bright = 0;
    uint8_t glyph = 0;
};

class MonsterDef : public ObjectDef {
public:
    using ObjectDef::ObjectDef;

    std::string name;
    int32_t xp = 0;
    // One entry per SUBORDINATE token, in file order: the escort this monster
    // may bring (chance in percent, monster id, inclusive count bounds).
    std::vector<std::string> subordinate_ids;
    std::vector<int32_t> subordinate_chances;
    std::vector<int32_t> subordinate_min;
    std::vector<int32_t> subordinate_max;
    bool subordinate_only = false;  // never leads a party of its own
};

// Owns every definition and keeps the four registries in creation order.
// Lookups by id take the first match; random picks collect the matches in
// registry order and draw once, or not at all when nothing matches.
class Definitions {
public:
    Definitions() = default;
    ~Definitions();
    Definitions(const Definitions&) = delete;
    Definitions& operator=(const Definitions&) = delete;
    Definitions(Definitions&&) = default;
    Definitions& operator=(Definitions&&) = default;

    // Reads every file in data/objects/ in byte order of the names, then
    // calls after_load on every definition.
    void load_object_files();
    // Decides the kind of one file from its first known [OBJECT:kind] token
    // and runs that kind's reader over all of its lines.
    void read_object_file(const std::vector<std::string>& lines);
    void read_kobold_defs(const std::vector<std::string>& lines);
    void read_adventurer_defs(const std::vector<std::string>& lines);
    void read_monster_defs(const std::vector<std::string>& lines);
    void after_load();

    // A new, registered definition with the given id and every other field
    // at its default; the readers build with these, and so can tests.
    KoboldDef& add_kobold_def(const std::string& id);
    AdventurerDef& add_adventurer_def(const std::string& id);
    MonsterDef& add_monster_def(const std::string& id);

    const KoboldDef* find_kobold_def(const std::string& id) const;
    const AdventurerDef* find_adventurer_def(const std::string& id) const;
    const MonsterDef* find_monster_def(const std::string& id) const;

    const KoboldDef* pick_first_kobold_def(RandomGenerator& random) const;
    const KoboldDef* pick_next_kobold_def(const std::string& id, RandomGenerator& random) const;
    const AdventurerDef* pick_first_adventurer_def(RandomGenerator& random) const;
    const AdventurerDef* pick_next_adventurer_def(const std::string& id, int32_t score, RandomGenerator& random) const;
    // A leader the budget affords; `least_xp` leaves out the cheapest types.
    const MonsterDef* pick_party_leader_def(int32_t budget, RandomGenerator& random,
                                            int32_t least_xp = INT32_MIN) const;

    const std::vector<ObjectDef*>& all_defs() const { return all_defs_; }
    const std::vector<const KoboldDef*>& kobold_defs() const { return kobold_defs_; }
    const std::vector<const AdventurerDef*>& adventurer_defs() const { return adventurer_defs_; }
    const std::vector<const MonsterDef*>& monster_defs() const { return monster_defs_; }

private:
    template <class Def>
    Def& register_def(std::unique_ptr<Def> def, std::vector<const Def*>& registry);

    std::vector<std::unique_ptr<ObjectDef>> owned_;
    std::vector<ObjectDef*> all_defs_;
    std::vector<const KoboldDef*> kobold_defs_;
    std::vector<const AdventurerDef*> adventurer_defs_;
    std::vector<const MonsterDef*> monster_defs_;
};

}  // namespace bm
