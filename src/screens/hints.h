#pragma once
// The guided game's first-time hints: the first time a thing happens to a
// player (a critter picked up, a pit covered, an adventurer in view, a
// kobold killed), one line says what can be done about it. Each is said
// once per player: the shown ones are kept in the player's settings.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace bm {

enum class Hint : uint8_t { PickedUp, PitCovered, AdventurerInView, KoboldKilled };
inline constexpr size_t HINT_COUNT = 4;

class Hints {
public:
    // Reads the kept list ("PICKED_UP,PIT_COVERED"); unknown names are skipped.
    void read_shown(const std::string& tokens);
    // The shown ones as the settings keep them.
    std::string shown_tokens() const;
    // True the first time a hint is asked for while hints are on; it is then
    // shown, and `keep` is told the new list.
    bool first_time(Hint hint);

    bool on = true;
    std::function<void(const std::string& tokens)> keep;

private:
    std::array<bool, HINT_COUNT> shown_{};
};

}  // namespace bm
