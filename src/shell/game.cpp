#include "shell/game.h"

#include <utility>

#include "content/text.h"
#include "interface/interface_file.h"
#include "interface/options_screen.h"
#include "interface/title_screen.h"
#include "persist/high_score_screen.h"
#include "platform/files.h"
#include "world/game_screen.h"

namespace bm {

Game::Game(platform::Platform& platform_, std::string command_line)
    : platform(platform_),
      shell(platform_, std::move(command_line)),
      screen(&shell),
      interface(shell.input, platform_, shell) {
    interface.open_options_screen = [this](Interface&) {
        // "Save/Quit" stores only a game being played: the world may hold the
        // roll read for the high-score screen, which must not be retired or
        // written back as if a game had ended.
        auto save_and_quit = [this] {
            if (world.game_open()) world.leave_game();
        };
        open_options_screen(context, save_and_quit, OnTop, nullptr);
    };
    world.set_store(&store);
}

int Game::run() {
    int status = platform.exit_status(shell.run(*this));
    sound.close_sound();
    return status;
}

bool Game::start_up() {
    log_game("*** STARTING NEW GAME ***");
    if (!shell.command_line.empty()) log_game("Command Line: " + shell.command_line);

    DisplaySettings display;
    read_init_file(INIT_FILE_PATH, settings, display);
    interface.key_hold_ms = settings.key_hold_ms;
    interface.pointer_picture = settings.display_flags.test(MOUSE_PICTURE_FLAG);
    shell.windowed_size = display.windowed_size;
    shell.fullscreen_size = display.fullscreen_size;
    shell.display.palette = display.palette;
    read_interface_file(interface);

    decide_display_mode();
    world.defs.load_object_files();

    shell.windowed_font = shell.display.add_font(display.font_path, 16, 16);
    shell.fullscreen_font = shell.display.add_font(display.fullscreen_font_path, 16, 16);
    shell.main_tile_window = shell.display.create_tile_window(
        shell.fullscreen == 1 ? shell.fullscreen_font : shell.windowed_font, ScreenBuffer::COLUMNS,
        ScreenBuffer::ROWS);
    if (!settings.sound_flags.test(SOUND_OFF_FLAG)) start_sound(sound);

    screen.set_clip(0, ScreenBuffer::COLUMNS - 1, 0, ScreenBuffer::ROWS - 1);
    random.seed_random([this] { return platform.seed_tick_count(); });

    shell.pointer_picture = shell.display.add_picture("data/art/mouse.bmp", true, true);
    shell.title_picture = shell.display.add_picture("data/art/title.bmp", true, true);

    // Failures (the folder exists already, a read-only disk) are noticed when saving.
    platform::make_directory("data");
    platform::make_directory("data/save");
    // A save interrupted by a crash leaves its temporary file behind.
    for (const std::string& name : platform::list_directory("data/save"))
        if (name.find(".tmp-") != std::string::npos) platform::remove_file("data/save/" + name);

    TitleChoices choices;
    choices.play = [this] { open_game_screen(context, world, store, OnTop, nullptr); };
    choices.high_scores = [this] { open_high_score_screen(context, world, store, OnTop, nullptr); };
    open_title_screen(context, shell, shell.title_picture, std::move(choices), OnTop, nullptr);
    create_word_lists(word_lists);
    return true;
}

void Game::decide_display_mode() {
    uint8_t fullscreen = 1;
    if (!shell.command_line.empty() || settings.windowed_mode == 0) {
        fullscreen = 0;
    } else if (settings.windowed_mode != 1) {
        platform::Answer answer = platform.ask_yes_no(
            "Start FullScreen?",
            "Run in Fullscreen Mode?  You can set your preferences in data\\init\\init.txt.\r"
            "Unless you've changed your bindings, you can press F11 to toggle this setting any time.");
        if (answer != platform::Answer::Yes) fullscreen = 0;
    }
    shell.fullscreen = fullscreen;
}

bool Game::run_interface_frame() {
    const bool end = interface.run_interface_frame();
    // What the frame left in the grid, for back ends that read it.
    platform.show_cells(screen.grid());
    return end;
}


}  // namespace bm
