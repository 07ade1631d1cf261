#pragma once
// The settings that change what a recorded input does: how long a key is
// held before it repeats and how often it then repeats, whether the guided
// interface (whose keys do more) is on, and every key binding. A recording
// carries them as one text, so it plays as it was played whatever the player
// has set since, and the same text goes into the recording's hash.

#include <string>

namespace platform {
class Platform;
}

namespace bm {

class Interface;
struct InitSettings;

// The settings as start-up reads them from the player's files now: the
// settings lines, a blank line, then interface.txt as the export writes it
// (so a comment or a line's order changes nothing).
std::string current_play_settings(platform::Platform& system);

// A recording's text applied at start-up: the settings lines over `settings`
// (before they go to the interface), the bindings over `interface` (after the
// player's file was read).
void apply_recorded_settings(const std::string& text, InitSettings& settings);
void apply_recorded_bindings(const std::string& text, Interface& interface);

// The same text of a running game, as its Settings and key-binding screens
// have left it; and such a text applied to a running game.
std::string running_play_settings(const Interface& interface);
void apply_running_play_settings(const std::string& text, InitSettings& settings, Interface& interface);

}  // namespace bm
