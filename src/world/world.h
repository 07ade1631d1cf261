#pragma once
// The whole state of a game: the creature types, the cave, every creature
// record and unit, the player's selection and modes, and the clock that
// brings adventurers in. Opening a game fills it; a reset empties it. It
// draws nothing and prints nothing: the game screen reads it.

#include <cstdint>
#include <vector>

#include "content/definitions.h"
#include "content/word_list.h"
#include "sound/sound_requests.h"
#include "world/cave_map.h"
#include "world/game_store.h"
#include "world/units.h"

namespace bm {

class RandomGenerator;
class SoundSystem;

inline constexpr int32_t STARTING_KOBOLDS = 10;
inline constexpr int32_t MAX_CRITTERS = 20;
// Turns between groups of adventurers, less the turn they arrive in.
inline constexpr int32_t ARRIVAL_INTERVAL = 200;

class World {
public:
    // `word_lists` gives adventurers their names and critters their
    // descriptions; it may still be empty and is filled by the start-up.
    World(RandomGenerator& random, SoundSystem& sound, const WordLists& word_lists);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Empties the game; the definitions stay.
    void reset();
    // Continues the saved game, or starts a new one.
    void open_game();
    // Between open_game and the next reset (leave_game resets): a game is
    // being played, rather than the world holding nothing or only the roll.
    bool game_open() const { return game_open_; }
    // Saves a game that still has kobolds, or records a finished game's
    // adventurers in the high-score file; then resets.
    void leave_game();
    void create_starting_kobolds();
    // One turn, after every player action that takes time.
    void run_turn();
    void arrive_adventurers();
    // The xp of every kobold's type, summed.
    int32_t kobold_strength() const;
    // Every adventurer unit takes its turn: hunt, fall into pits, kill.
    void adventurers_act();

    // Records, each registered in its list with the next id of its counter.
    Kobold& new_kobold();
    Adventurer& new_adventurer();
    Critter& new_critter();
    // A unit of the given kind for a record; the caller places it.
    Unit& new_unit(UnitKind kind, int32_t link);
    // Empty records for the readers of saved games and high scores to fill;
    // they take no id and draw nothing.
    Kobold& restore_kobold();
    Adventurer& restore_adventurer();
    Critter& restore_critter();
    Unit& restore_unit();

    Kobold* find_kobold(int32_t id) const { return find_record(kobolds, id); }
    Adventurer* find_adventurer(int32_t id) const { return find_record(adventurers, id); }
    Critter* find_critter(int32_t id) const { return find_record(critters, id); }
    // Linear: the unit list is short, and tests and damaged saves may leave it unsorted.
    Unit* find_unit(int32_t id) const {
        for (const auto& unit : units)
            if (unit->id == id) return unit.get();
        return nullptr;
    }
    // Destroys a unit (never its record); false when it is not in the list.
    bool remove_unit(const Unit* unit);
    // Drops throw targets whose units are gone; the throw closes with the last.
    void prune_hurl_targets();

    void request_sound(int32_t kind) { sounds.request_sound(kind); }
    void play_sound_kind(int32_t kind) { sounds.play_sound_kind(kind); }
    void flush_sound_request() { sounds.flush_sound_request(); }
    int32_t pending_sound() const { return sounds.pending_sound; }

    // The saved-game and high-score files; none until one is given.
    void set_store(GameStore* files) { store_ = files ? files : &no_files_; }

    RandomGenerator& random;
    const WordLists& word_lists;

    Definitions defs;
    uint8_t hurl_mode = 0;
    uint8_t naming_mode = 0;
    // Unit ids of the adventurers the selected kobold can throw at. Held by
    // id: a turn can destroy a target while the throw is open.
    std::vector<int32_t> hurl_targets;
    int32_t hurl_choice = 0;
    int32_t described_critter = -1;
    CaveMap map;
    UnitList units;
    int32_t next_unit_id = 0;
    KoboldList kobolds;
    int32_t next_kobold_id = 0;
    AdventurerList adventurers;
    int32_t next_adventurer_id = 0;
    CritterList critters;
    int32_t next_critter_id = 0;
    int32_t selected_kobold = -1;  // -1 or a dead kobold's id: none
    uint8_t turn_pending = 0;
    uint8_t waiting_for_adventurer = 0;
    int32_t arrival_countdown = 0;
    SoundRequests sounds;

private:
    bool adventurer_in_cave(int32_t adventurer_id) const;

    bool game_open_ = false;
    GameStore no_files_;
    GameStore* store_ = &no_files_;
    std::vector<int32_t> killed_kobolds_;  // reused by adventurers_act
};

}  // namespace bm
