#pragma once
// What every screen works with: the grid it prints into, the interface it
// reads commands from, the song and sound requests, and the clock. A screen
// that needs more (the world, the game store, a picture) is given just that
// beside it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"

namespace bm {

class Interface;
class ScreenBuffer;

class ScreenContext {
public:
    ScreenContext(ScreenBuffer& screen_buffer, Interface& frame_driver, SoundSystem& sound, SoundRequests& sounds,
                  platform::Platform& clock)
        : screen(screen_buffer), interface(frame_driver), sound_(sound), sounds_(sounds), clock_(clock) {}

    void play_song(int32_t song) { sound_.play_song(song); }
    void stop_song() { sound_.stop_song(); }
    void request_sound(int32_t kind) { sounds_.request_sound(kind); }
    // A message box (a line on the terminal, the dump in headless runs).
    void tell(const std::string& caption, const std::string& text) { clock_.message_box(caption, text); }
    // Sound was asked for and could not start.
    bool sound_failed() const { return sound_.open_failed(); }
    // Milliseconds, for what blinks.
    uint32_t tick_count() const { return clock_.tick_count(); }
    // Whether the window or full screen key does anything where the game runs.
    bool can_toggle_fullscreen() const { return clock_.live_abilities().full_screen; }

    ScreenBuffer& screen;
    Interface& interface;
    // Plays the newest recording in the viewer and comes back when the
    // viewer leaves it; empty where no recording can be watched (a replay).
    std::function<void()> watch_last_game;
    // Whether the menus offer watch_last_game: a recording of a whole
    // sitting or game waits to be watched, or this game's own could not be
    // made (watching then says why).
    std::function<bool()> last_game_watchable;
    bool offers_last_game() const {
        // Asked whenever it is set: a recording notes every answer.
        const bool watchable = last_game_watchable && last_game_watchable();
        return watchable && watch_last_game;
    }

private:
    SoundSystem& sound_;
    SoundRequests& sounds_;
    platform::Platform& clock_;
};

}  // namespace bm
