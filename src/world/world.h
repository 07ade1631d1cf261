#pragma once
// The whole state of a game: the creature types, the cave, every creature
// record and unit, the player's selection and modes, and the clock that
// brings adventurers in. Opening a game fills it; a reset empties it. It
// draws nothing and prints nothing: the game screen reads it.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/definitions.h"
#include "content/word_list.h"
#include "sound/sound_requests.h"
#include "world/cave_map.h"
#include "world/game_events.h"
#include "world/game_store.h"
#include "world/units.h"

namespace bm {

class RandomGenerator;

// What the kobolds know of one cell, for the guided look. Of a cell none of
// them sees, only that.
struct CellLook {
    bool seen = false;
    CellKind cell = CellKind::Rock;
    int32_t adventurer = -1;        // record id of one standing there
    int32_t kobold = -1;            // record id of one standing there
    std::vector<int32_t> critters;  // records of those on the ground
    // A covered pit the player's kobolds covered: the critters shut in
    // (how many, and the kind of one).
    bool covered_by_kobolds = false;
    int32_t shut_in = 0;
    std::string shut_in_name;
    std::vector<int32_t> seen_by;  // records of the seen adventurers with that cell in their sight
};

inline constexpr int32_t STARTING_KOBOLDS = 10;
inline constexpr int32_t MAX_CRITTERS = 20;
// Turns between groups of adventurers, less the turn they arrive in.
inline constexpr int32_t ARRIVAL_INTERVAL = 200;

// What the player's keys do this frame. Waiting (turns running until an
// adventurer shows) is normal play that goes on by itself; a description or
// a throw opened during a wait keeps the wait running underneath, so those
// two come in both forms.
enum class WorldMode : uint8_t {
    Playing,
    Waiting,
    Naming,  // typing the cave's name
    Describing,
    DescribingWhileWaiting,
    Hurling,  // choosing the target of a throw
    HurlingWhileWaiting,
};

class World {
public:
    // `word_lists` gives adventurers their names and critters their
    // descriptions; it may still be empty and is filled by the start-up.
    // `sounds` are the program's one set of sound requests, shared with the menus.
    World(RandomGenerator& random, SoundRequests& sounds, const WordLists& word_lists);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Empties the game; the definitions stay.
    void reset();
    // Continues the saved game, or starts a new one.
    void open_game();
    // Between open_game and the next reset (leave_game resets): a game is
    // being played, rather than the world holding nothing or only the roll.
    bool game_open() const { return game_open_; }
    // Saves a game that still has kobolds, or ends a finished one: its
    // adventurers retire into the high-score file and the save goes; then
    // resets.
    void leave_game();
    // Leaves a game whose cave is still being named as if it never began:
    // nothing is saved, no adventurer retires, no file is touched; then
    // resets. Refused (false, nothing changes) once the cave has its name.
    bool leave_unnamed_game();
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
    // What the player does. Each action names the kobold it acts through
    // (the selected one, as the game screen passes it), applies its rule and
    // sets turn_pending when it takes time. An action that is refused
    // changes nothing and answers false; the comment says what the player
    // sees then, and the guided interface is told why in words.

    // A step to a neighbouring cell. Refused onto rock, off the map or into
    // a cell a kobold or an adventurer holds: the kobold stays where it is.
    bool move_kobold(int32_t kobold_id, int16_t dx, int16_t dy);
    // Covers the open pit the kobold stands on, shutting in the critters
    // there. Refused off an open pit: nothing happens.
    bool cover_pit(int32_t kobold_id);
    // Takes one of the critters on the kobold's cell, chosen at random.
    // Refused with full hands or none there: nothing happens.
    bool pick_up_critter(int32_t kobold_id);
    // Puts the carried critter down on the kobold's cell. Refused with
    // empty hands: nothing happens.
    bool drop_critter(int32_t kobold_id);
    // Opens the description of the carried critter. Refused with empty
    // hands: nothing opens.
    bool describe_critter(int32_t kobold_id);
    void close_description() {
        described_critter = -1;
        mode = waiting() ? WorldMode::Waiting : WorldMode::Playing;
    }
    // Starts aiming the carried critter at the adventurers in the kobold's
    // line of sight, the first of them chosen. Refused with empty hands or
    // nobody in sight: no target line appears (the refusal names a kobold
    // that does see an adventurer, when one does).
    bool begin_throw(int32_t kobold_id);
    // Chooses the target standing on a cell. Refused when none stands
    // there: the choice stays.
    bool aim_at(int32_t x, int32_t y);
    // The next or the previous target, round the list.
    void aim_next_target();
    void aim_previous_target();
    void cancel_throw() { end_throw(); }
    // Throws at the chosen target: it dodges two times in three, else dies
    // and the thrower is promoted; the critter lands where the target stood.
    // Refused when the kobold is gone or nothing is being aimed: the throw
    // stays open.
    bool throw_critter(int32_t kobold_id);
    // The first kobold, in the list's order, with an adventurer in its line
    // of sight; -1 when none has. Looks only: nothing changes.
    int32_t kobold_seeing_adventurer() const;
    // Selects the kobold on a cell. Refused when no kobold stands there or
    // it is already selected: the selection stays, and no sound plays.
    bool select_kobold_at(int32_t x, int32_t y);
    // Selects the kobold after (before) `from_id` in the list, going round;
    // from a dead or unknown kobold, the first (last). Refused only when no
    // kobold is left: none is selected.
    bool select_next_kobold(int32_t from_id);
    bool select_previous_kobold(int32_t from_id);
    // One step of the kobold's walk along a shortest way to (x, y), a cell
    // the kobolds have seen: the very move a cursor key makes. Refused when it stands there already (nothing is said),
    // when no way leads there, or when the next cell is taken: it stays.
    bool travel_step(int32_t kobold_id, int32_t to_x, int32_t to_y);
    // One turn passes. Refused without a kobold in the cave to wait with:
    // nothing happens.
    bool wait_turn(int32_t kobold_id);
    // Turns pass until an adventurer comes into view (at least one passes).
    // The guided interface is told who ended the wait, or who was in view
    // already (then one turn passes, as ever).
    void wait_for_adventurer();
    // The records of the adventurers the kobolds see, in unit order. Looks only.
    std::vector<int32_t> adventurers_in_view() const;
    // What the kobolds know of a cell. Looks only.
    CellLook look_at(int32_t x, int32_t y) const;
    void stop_waiting() { set_waiting(false); }
    // The cave's name is typed in; this ends the typing.
    void finish_naming() {
        if (mode == WorldMode::Naming) mode = WorldMode::Playing;
    }

    bool naming() const { return mode == WorldMode::Naming; }
    bool describing() const { return mode == WorldMode::Describing || mode == WorldMode::DescribingWhileWaiting; }
    bool hurling() const { return mode == WorldMode::Hurling || mode == WorldMode::HurlingWhileWaiting; }
    bool waiting() const {
        return mode == WorldMode::Waiting || mode == WorldMode::DescribingWhileWaiting ||
               mode == WorldMode::HurlingWhileWaiting;
    }
    // Starts or ends the wait, leaving a description or a throw open.
    void set_waiting(bool on);

    // Destroys a unit (never its record); false when it is not in the list.
    bool remove_unit(const Unit* unit);
    // Drops throw targets whose units are gone; the throw closes with the last.
    void prune_hurl_targets();

    // Keeps an event for the guided interface, when it asked for them.
    void record(GameEvent event);
    // The event with a kobold's id and rank filled in.
    GameEvent kobold_event(EventKind kind, int32_t kobold_id) const;
    // Records why a kobold's action could not be carried out, and which
    // other kobold could (or -1); always false, so an operation can answer
    // with it. It draws nothing and changes nothing else.
    bool refuse(int32_t kobold_id, const char* why, int32_t other_kobold = -1);

    void request_sound(int32_t kind) { sounds.request_sound(kind); }
    void play_sound_kind(int32_t kind) { sounds.play_sound_kind(kind); }
    void flush_sound_request() { sounds.flush_sound_request(); }
    int32_t pending_sound() const { return sounds.pending_sound; }

    // The saved-game and high-score files; none until one is given.
    void set_store(GameStore* files) { store_ = files ? files : &no_files_; }

    RandomGenerator& random;
    const WordLists& word_lists;

    Definitions defs;
    WorldMode mode = WorldMode::Playing;
    // Unit ids of the adventurers the selected kobold can throw at. Held by
    // id: a turn can destroy a target while the throw is open.
    std::vector<int32_t> hurl_targets;
    int32_t hurl_choice = 0;
    // The critter whose description is open; -1 outside a description.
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
    int32_t arrival_countdown = 0;
    SoundRequests& sounds;
    // Told as each turn ends, once the turn has changed everything it
    // changes (a recording checks the game there).
    std::function<void()> turn_ended;
    // Events since the reader last took them; recorded only while asked for.
    bool record_events = false;
    std::vector<GameEvent> events;
    // The finished game's adventurers by record id, named as leave_game put
    // them on the high-score roll; a reset keeps them for the game's summary.
    std::vector<std::pair<int32_t, std::string>> roll_names;

private:
    void end_throw() { mode = waiting() ? WorldMode::Waiting : WorldMode::Playing; }
    // Records a wait's end or refusal, naming the first adventurer in view.
    void record_in_view(EventKind kind);
    // The kobold of an action and its unit, or null for either.
    Kobold* acting_kobold(int32_t kobold_id, Unit** unit) const;

    bool game_open_ = false;
    GameStore no_files_;
    GameStore* store_ = &no_files_;
    std::vector<int32_t> killed_kobolds_;  // reused by adventurers_act
};

}  // namespace bm
