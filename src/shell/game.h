#pragma once
// The single long-lived objects of one run, wired together: the shell, the
// settings, the character grid, the interface, the sound, the random numbers,
// the world and its files. main() makes one. Nothing else reaches into it:
// each screen is handed its context and the few parts it uses.

#include <array>
#include <cstdint>
#include <string>

#include "content/word_list.h"
#include "core/random.h"
#include "interface/interface.h"
#include "interface/screen_context.h"
#include "persist/file_game_store.h"
#include "platform/platform.h"
#include "render/screen_buffer.h"
#include "screens/hints.h"
#include "shell/app_shell.h"
#include "shell/settings.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"
#include "world/world.h"

namespace bm {

// The game's handler of a zlib failure while writing: a message box, then
// exit status 1.
ZlibFailure zlib_failure_ends_program(platform::Platform& platform);

class Game final : public ShellHooks {
public:
    Game(platform::Platform& platform, std::string command_line);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The whole program; answers the process exit status.
    int run();
    // One step of it (the first one starts the game up); never waits. Once
    // a step answers `finished`, exit_status() is the process exit status.
    StepResult step();
    int exit_status() const { return exit_status_; }

    bool start_up() override;
    bool run_interface_frame() override;
    platform::CellGrid frame_grid() override { return screen.grid(); }
    bool frame_was_quiet() override;

    platform::Platform& platform;
    // Playing a recording back: the game's files are kept in memory, and
    // nothing of the player's is written or tidied.
    bool replaying = false;
    // Set while replaying: the settings that change play, as the recorded
    // game started with them (shell/play_settings.h), over the player's own.
    const std::string* recorded_play_settings = nullptr;
    InitSettings settings;
    AppShell shell;
    ScreenBuffer screen;
    Interface interface;
    RandomGenerator random;
    SoundSystem sound{platform.audio()};
    SoundRequests sound_requests{sound, random};
    WordLists word_lists;  // the shell's sixteen lists, ids 0 to 15
    World world{random, sound_requests, word_lists};
    // The saved game and the high scores; a zlib failure writing them ends
    // the program, and whatever else goes wrong with them is shown.
    FileGameStore store{
        zlib_failure_ends_program(platform),
        [this](const std::string& caption, const std::string& text) { platform.message_box(caption, text); }};
    ScreenContext context{screen, interface, sound, sound_requests, platform};

    // Opens the settings screen on top (the guided title and options menus);
    // `song_beneath`, the song of the screen it opens over (-1: none), plays
    // again as soon as the sound is turned on.
    void open_settings(int32_t song_beneath = -1);

    // Writes the game being played to the saved game, as Save/Quit would,
    // and plays on: for a page that may be closed once it is hidden, where
    // no later moment is sure to come. False with no game to keep (none
    // open, or one whose last kobold died, which is recorded, never saved).
    bool keep_for_later();

private:
    void read_settings();
    void decide_display_mode();
    void set_up_guided_interface();
    // Keeps the window's size, place and state in the player's settings.
    void remember_window();
    // A file there that cannot be read (a FIFO, a folder, no permission) is
    // told, with what follows from it; a missing one is not.
    void tell_if_unreadable(const std::string& path, const std::string& consequence);
    // What "Save/Quit" does with a game being played (a finished one is
    // recorded as finished, never saved); false when no game is open.
    bool keep_open_game();

    // Whether a saved game waits, and the name of its cave.
    bool peek_saved_game(std::string& cave_name);

    // Writes the values into the player's own settings file; false, with a
    // sentence for the player, when it cannot. A replay writes nothing.
    bool keep_settings(const SettingValues& values, std::string& problem);

    // The settings file's own sixteen colours, for the classic palette.
    Palette file_palette_ = default_palette();
    // GUIDED_INTERFACE as the player's settings file holds it.
    bool guided_in_file_ = false;
    Hints hints_;  // the guided game's first-time hints
    bool finished_ = false;
    int exit_status_ = 0;
    // The random numbers as the last frame found them, to tell a quiet frame.
    std::array<uint32_t, RandomGenerator::STATE_SIZE> random_before_{};
    int random_position_before_ = 0;
};

}  // namespace bm
