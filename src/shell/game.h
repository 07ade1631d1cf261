#pragma once
// The single long-lived objects of one run, wired together: the shell, the
// settings, the character grid, the interface, the sound, the random numbers,
// the world and its files. main() makes one. Nothing else reaches into it:
// each screen is handed its context and the few parts it uses.

#include <cstdint>
#include <string>

#include "content/word_list.h"
#include "interface/interface.h"
#include "interface/screen_context.h"
#include "persist/file_game_store.h"
#include "platform/platform.h"
#include "render/screen_buffer.h"
#include "shell/app_shell.h"
#include "shell/settings.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"
#include "world/random.h"
#include "world/world.h"

namespace bm {

struct StepResult {
    bool finished = false;
    uint32_t wait_ms = 0;
};

class Game final : public ShellHooks {
public:
    Game(platform::Platform& platform, std::string command_line);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The whole program; answers the process exit status.
    int run();
    // One slice of the run for a caller that owns the loop: start-up in the
    // first call; never sleeps.
    StepResult step();

    bool start_up() override;
    bool run_interface_frame() override;

    platform::Platform& platform;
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
    FileGameStore store{zlib_failure_ends_program(platform),
                        [this](const std::string& caption, const std::string& text) {
                            platform.message_box(caption, text);
                        }};
    ScreenContext context{screen, interface, sound, sound_requests, platform};

private:
    void read_settings();
    void decide_display_mode();
    void set_up_guided_interface();
    // Whether a saved game waits, and the name of its cave.
    bool peek_saved_game(std::string& cave_name);
};

}  // namespace bm
