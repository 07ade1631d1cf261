#pragma once
// The guided interface's account of a game: the World's events put into
// plain words with their turn, the latest of them for the message line, and
// the figures the game-over screen sums up. The same event again before the
// line starts afresh (one turn, or one long wait) is said once, counted.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "persist/game_account.h"
#include "world/game_events.h"

namespace bm {

class World;

// What a message means for the player, shown in its colour: a loss or a
// threat, a win, or neither.
enum class MessageTone : uint8_t { Neutral, Success, Danger };

// What the kobolds and the adventurers did in one game.
struct GameSummary {
    std::string cave_name;
    int32_t turns = 0;
    bool resumed = false;  // without its account: turns count from the resumption
    int32_t slain_by_critters = 0;
    int32_t slain_by_pits = 0;
    int32_t promotions = 0;
    // "Title Name, Class: 2 kobolds", in the order they first killed, named
    // as the high-score roll keeps them; filled by name_killers.
    std::vector<std::string> kobold_killers;
};

class MessageLog {
public:
    static constexpr size_t HISTORY_LIMIT = ACCOUNT_HISTORY_LIMIT;
    // Messages the line keeps in full; past them only how many more.
    static constexpr size_t LINE_LIMIT = 200;

    // Turns the world's waiting events into messages and empties its list.
    void take_events(World& world);
    // A message of its own; the same text again is counted. `rank` orders
    // the line: lower first (see outcome_rank in message_log.cpp).
    void add(const std::string& text, MessageTone tone = MessageTone::Neutral, int32_t rank = 6);
    // The player acted: the message line starts afresh.
    void clear_line() {
        line_.clear();
        groups_.clear();
        line_overflow_ = 0;
    }
    void turn_passed() { ++summary_.turns; }

    const std::deque<LoggedMessage>& history() const { return history_; }
    // The turn's messages, the weightiest first (a death, a kill, a catch,
    // a promotion, before a throw or a step), else in the order they happened.
    const std::vector<std::string>& line() const { return line_; }
    MessageTone line_tone(size_t index) const { return groups_[index].tone; }
    // Messages of the line past LINE_LIMIT, in the history only.
    int32_t line_overflow() const { return line_overflow_; }
    GameSummary& summary() { return summary_; }
    // What a saved game keeps of the log, and a resumed game takes up again:
    // the history, the turns and the summary's figures.
    GameAccount account() const;
    void resume(const GameAccount& account);

    // Writes the killers of kobolds into the summary. Called after the game
    // was left (World::leave_game), by the names the roll keeps; before, by
    // their names now. A name unlike the one the messages used shows both.
    void name_killers(World& world);

    // "Kobold #3": kobolds have no names, so the number they were made with.
    static std::string kobold_name(int32_t kobold_id);

private:
    enum class Wording : uint8_t { Generic, Arrivals, Spotting, Dodges };
    // One message of the line and the events it counts.
    struct Group {
        Wording wording = Wording::Generic;
        std::string key;    // what makes an event the same one again
        std::string first;  // the words for one of them
        int32_t times = 0;
        int32_t total = 0;             // arrivals: the adventurers in all
        std::vector<int32_t> hunters;  // spotting: each adventurer once
        int32_t kobold = -1;
        uint64_t serial = 0;  // of its history entry
        MessageTone tone = MessageTone::Neutral;
        int32_t rank = 6;
    };

    std::string describe(const GameEvent& event, World& world);
    void count_kill(int32_t adventurer_id, const std::string& told_as);
    void say(Group told, int32_t count, int32_t adventurer);
    static std::string words(const Group& group);

    std::deque<LoggedMessage> history_;
    uint64_t told_ = 0;  // messages ever put in the history
    std::vector<std::string> line_;
    std::vector<Group> groups_;  // beside line_, one for one
    int32_t line_overflow_ = 0;
    GameSummary summary_;
    std::vector<KoboldKiller> killers_;
};

}  // namespace bm
