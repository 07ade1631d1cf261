#pragma once
// What happened in the cave, as the World noticed it during the player's
// actions and the turn: a plain record for the guided interface to put into
// words. Recording draws nothing and changes nothing; it is off unless a
// reader asked for it.

#include <cstdint>
#include <string>

namespace bm {

enum class EventKind : uint8_t {
    AdventurerTargets,   // adventurer, kobold: first sight of a kobold to hunt
    AdventurerDodges,    // adventurer, kobold (thrower), text: critter
    AdventurerDies,      // adventurer, kobold (thrower or coverer), hurled, text: critter
    AdventurerKills,     // adventurer, kobold
    PitSprings,          // adventurer, kobold (coverer), count: critters shut in
    PitPassed,           // adventurer, kobold (coverer): it saw the pit open, so steps over it
    PitEscaped,          // adventurer, kobold (coverer): it fell in and climbed out alive
    KoboldCovers,        // kobold, count: critters shut in
    KoboldPicksUp,       // kobold, text: critter
    KoboldDrops,         // kobold, text: critter
    KoboldSelected,      // kobold
    KoboldPromoted,      // kobold (its new rank in kobold_rank)
    PartyArrives,        // count
    KoboldThrows,        // kobold, adventurer, text: critter
    Refused,             // kobold, text: why nothing happened; other_kobold: one that could
    AdventurerPromoted,  // adventurer, text: its name before
    WaitEnds,            // adventurer: the first that came into view (count: how many)
    AlreadyInView,       // adventurer: one in view when the wait was asked for (count: how many)
};

struct GameEvent {
    EventKind kind = EventKind::Refused;
    int32_t kobold = -1;      // kobold id
    std::string kobold_rank;  // the kobold's rank as the event happened
    int32_t adventurer = -1;  // adventurer record id
    int32_t count = 0;
    bool hurled = false;
    std::string text;
    int32_t other_kobold = -1;  // a refusal's pointer to a kobold that could do it
};

// Refusals the player is told about.
inline constexpr const char* NOTHING_TO_PICK_UP = "There is nothing here to pick up.";
inline constexpr const char* NOTHING_TO_THROW_AT = "No adventurer is in sight of the selected kobold.";
inline constexpr const char* NOTHING_HELD_TO_THROW =
    "The selected kobold holds nothing to throw: pick up a critter first.";
inline constexpr const char* NOTHING_HELD_TO_DROP = "The selected kobold holds nothing to drop.";
inline constexpr const char* NOTHING_HELD_TO_LOOK_AT = "The selected kobold holds nothing to look at.";
inline constexpr const char* HANDS_FULL = "The selected kobold's hands are full: drop what it holds first.";
inline constexpr const char* NO_OPEN_PIT = "There is no open pit here to cover.";
inline constexpr const char* NO_WAY_THERE = "The selected kobold knows no way there.";
inline constexpr const char* WAY_BLOCKED = "The way is blocked: the selected kobold stops.";

}  // namespace bm
