#pragma once
// The creatures of the cave. Each has a record saying who it is (Kobold,
// Adventurer, Critter) and, while it stands in the cave, a Unit saying where.
// Records outlive units: a carried critter has no unit, and an adventurer's
// record survives its death and the game, in the high-score file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class World;
class KoboldDef;
class AdventurerDef;
class MonsterDef;

enum class UnitKind : int32_t {
    Adventurer = 0,
    Critter = 1,
    Kobold = 2,
};

class Unit {
public:
    // A random free cell; used for new kobolds and critters.
    void place_randomly(World& world);
    // A random entrance, unchecked; used for arriving adventurers.
    void place_at_entrance(World& world);
    // One step along the old path, or one random orthogonal step.
    void wander_step(World& world);
    // One step along a shortest path to (tx, ty); the path is rebuilt only
    // when the goal moved.
    void approach(World& world, int32_t tx, int32_t ty);

    int32_t id = 0;
    UnitKind kind = UnitKind::Critter;
    int32_t link = -1;  // id of the Adventurer, Critter or Kobold record, by kind
    int16_t x = -1;
    int16_t y = -1;
    // The cells still to walk, next step first.
    std::vector<int16_t> path_x;
    std::vector<int16_t> path_y;
    int16_t goal_x = -1;  // -1: no goal
    int16_t goal_y = -1;

private:
    // Takes the first path cell when the unit may stand there.
    bool step_along_path(World& world);
};

class Kobold {
public:
    // One rank up the kobold tree, whatever the kobold's experience.
    void promote(World& world);

    int32_t id = 0;
    int32_t carried = -1;  // id of the held Critter, -1 for empty hands
    const KoboldDef* def = nullptr;
    // A type id from a file that the definitions do not know (they may be
    // missing or damaged this run): kept so that saving writes it back.
    std::string unknown_type;
};

class Adventurer {
public:
    bool knows_pit(int32_t x, int32_t y) const;
    void learn_pit(int32_t x, int32_t y);
    // A kobold of a type was killed: experience budget, kill entry, promotion.
    void record_kill(World& world, const std::string& victim_name, int32_t victim_xp);
    // Counts one more kill, keeping the entries ordered by xp, highest first.
    void add_kill(const std::string& name, int32_t xp);
    // The score: every kill entry's count times its xp.
    int32_t total_xp() const;
    // "Sir Brom, Knight Errant": the class's title, the name and the class,
    // as every screen and message names an adventurer.
    std::string full_name() const;
    // Climbs the class tree as far as the score allows.
    void promote(World& world);
    void die(World& world, bool hurled, const std::string& critter_name);
    // Spends the experience budget on a history of slain monster parties.
    void retire(World& world);
    // The same, counting fights in `fights`, shared by every retirement at
    // one game's end so that together they stay bounded.
    void retire(World& world, int32_t& fights);
    // Records one monster of type `leader` (already paid for) and as much of
    // its escort as the budget buys.
    void fight_party(World& world, const MonsterDef& leader);

    std::string name;
    int32_t id = 0;
    // Parallel lists, always of equal length (the loaders even them out).
    std::vector<int16_t> known_pit_x;
    std::vector<int16_t> known_pit_y;
    std::vector<std::string> kill_names;
    std::vector<int32_t> kill_xp;
    std::vector<int32_t> kill_counts;
    std::string death_text;  // empty while alive; otherwise starts with a space
    std::string death_place;
    int32_t xp_budget = 0;
    const AdventurerDef* def = nullptr;
    std::string unknown_type;  // as Kobold::unknown_type
    uint8_t target_announced = 0;

private:
    void fight_party(World& world, const MonsterDef& leader, int32_t depth, int32_t& fights);
};

class Critter {
public:
    int32_t id = 0;
    int16_t color_fg = 0;
    int16_t color_bg = 0;
    int16_t color_bright = 0;
    std::string name;
    std::vector<std::string> lines;
};

using UnitList = std::vector<std::unique_ptr<Unit>>;
using KoboldList = std::vector<std::unique_ptr<Kobold>>;
using AdventurerList = std::vector<std::unique_ptr<Adventurer>>;
using CritterList = std::vector<std::unique_ptr<Critter>>;

// Records are appended with rising ids, so each list is sorted by id. A list
// that a damaged file left unsorted only makes lookups miss.
template <class Record>
Record* find_record(const std::vector<std::unique_ptr<Record>>& records, int32_t id) {
    if (id == -1) return nullptr;
    auto found =
        std::lower_bound(records.begin(), records.end(), id,
                         [](const std::unique_ptr<Record>& record, int32_t wanted) { return record->id < wanted; });
    if (found == records.end() || (*found)->id != id) return nullptr;
    return found->get();
}

// Destroys the last record with that id; false when there is none.
template <class Record>
bool remove_record(std::vector<std::unique_ptr<Record>>& records, int32_t id) {
    for (size_t i = records.size(); i-- > 0;) {
        if (records[i]->id == id) {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace bm
