#include "shell/game.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "content/text.h"
#include "interface/guided_game_screen.h"
#include "interface/guided_title_screen.h"
#include "interface/interface_file.h"
#include "interface/options_screen.h"
#include "interface/title_screen.h"
#include "persist/high_score_screen.h"
#include "persist/saved_game.h"
#include "platform/files.h"
#include "platform/paths.h"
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

StepResult Game::step() {
    StepResult result;
    result.finished = shell.step(*this, result.wait_ms);
    if (result.finished) sound.close_sound();
    return result;
}

bool Game::start_up() {
    log_game("*** STARTING NEW GAME ***");
    if (!shell.command_line.empty()) log_game("Command Line: " + shell.command_line);

    DisplaySettings display;
    read_init_file(platform::read_path(INIT_FILE_PATH), settings, display);
    interface.key_hold_ms = settings.key_hold_ms;
    interface.pointer_picture = settings.display_flags.test(MOUSE_PICTURE_FLAG);
    interface.guided = settings.guided_interface;
    shell.windowed_size = display.windowed_size;
    shell.fullscreen_size = display.fullscreen_size;
    shell.display.palette = display.palette;
    std::array<std::array<uint8_t, 3>, 16> palette_bytes{};
    for (size_t i = 0; i < palette_bytes.size(); ++i) {
        const Colour& colour = display.palette[i];
        // The settings take any number; the screen shows 0 to 255.
        auto byte = [](float level) { return static_cast<uint8_t>(std::clamp(level * 255.0f + 0.5f, 0.0f, 255.0f)); };
        palette_bytes[i] = {byte(colour.red), byte(colour.green), byte(colour.blue)};
    }
    platform.use_palette(palette_bytes);
    read_interface_file(interface, platform::read_path(INTERFACE_FILE_PATH));
    if (settings.guided_interface) set_up_guided_interface();

    decide_display_mode();
    world.defs.load_object_files();

    shell.windowed_font = shell.display.add_font(platform::read_path(display.font_path), 16, 16);
    shell.fullscreen_font = shell.display.add_font(platform::read_path(display.fullscreen_font_path), 16, 16);
    shell.main_tile_window = shell.display.create_tile_window(
        shell.fullscreen == 1 ? shell.fullscreen_font : shell.windowed_font, ScreenBuffer::COLUMNS,
        ScreenBuffer::ROWS);
    if (!settings.sound_flags.test(SOUND_OFF_FLAG)) start_sound(sound);

    screen.set_clip(0, ScreenBuffer::COLUMNS - 1, 0, ScreenBuffer::ROWS - 1);
    random.seed_random([this] { return platform.seed_tick_count(); });

    shell.pointer_picture = shell.display.add_picture(platform::read_path("data/art/mouse.bmp"), true, true);
    shell.title_picture = shell.display.add_picture(platform::read_path("data/art/title.bmp"), true, true);

    // Failures (the folder exists already, a read-only disk) are noticed when saving.
    const std::string save_folder = platform::write_path("data/save");
    store.save_path = platform::write_path(SAVE_PATH);
    store.score_path = platform::write_path(SCORE_PATH);
    if (!save_folder.empty()) {
        platform::make_directory(std::filesystem::path(save_folder).parent_path().string());
        platform::make_directory(save_folder);
        // A save interrupted by a crash leaves its temporary file behind.
        for (const std::string& name : platform::list_directory(save_folder))
            if (name.find(".tmp-") != std::string::npos) platform::remove_file(save_folder + "/" + name);
    }

    TitleChoices choices;
    if (settings.guided_interface) {
        auto high_scores_below = [this](ViewScreen* anchor) {
            open_high_score_screen(context, world, store, BelowAnchor, anchor);
        };
        choices.play = [this, high_scores_below] {
            open_guided_game_screen(context, world, store, high_scores_below, OnTop, nullptr);
        };
        choices.high_scores = [this] { open_high_score_screen(context, world, store, OnTop, nullptr); };
        open_guided_title_screen(context, shell, shell.title_picture, std::move(choices),
                                 [this](std::string& cave) { return peek_saved_game(cave); }, OnTop, nullptr);
    } else {
        choices.play = [this] { open_game_screen(context, world, store, OnTop, nullptr); };
        choices.high_scores = [this] { open_high_score_screen(context, world, store, OnTop, nullptr); };
        open_title_screen(context, shell, shell.title_picture, std::move(choices), OnTop, nullptr);
    }
    create_word_lists(word_lists);
    return true;
}

void Game::decide_display_mode() {
    uint8_t fullscreen = 1;
    if (!shell.command_line.empty() || settings.windowed_mode == 0) {
        fullscreen = 0;
    } else if (settings.windowed_mode != 1) {
        // The settings file named is the one this run would read the
        // player's own settings from.
        platform::Answer answer = platform.ask_yes_no(
            "Start FullScreen?",
            "Run in Fullscreen Mode?  You can set your preferences in " + platform::write_path(INIT_FILE_PATH) +
                ".\nUnless you've changed your bindings, you can press F11 to toggle this setting any time.");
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

void Game::set_up_guided_interface() {
    // The '?' key has no name of its own in the key table.
    std::string& question = interface.key_display_overrides.text[KEY_SLASH][1];
    if (question.empty()) question = "?";
    // Closing the window keeps a game being played, as "Save/Quit" does.
    shell.close_is_request = true;
    interface.close_requested = [this] {
        if (!world.game_open()) return false;
        if (world.kobolds.empty()) store.delete_game();  // a finished game is never saved
        world.leave_game();
        return true;
    };
}

bool Game::peek_saved_game(std::string& cave_name) {
    // A scratch world, so the title's world stays empty; reading draws nothing.
    World scratch{random, sound_requests, word_lists};
    // Only a save that Play would resume counts; a damaged one is set aside
    // when Play reads it, not here.
    if (load_game(scratch, store.save_path).status != LoadStatus::Loaded) return false;
    cave_name = scratch.map.cave_name;
    return true;
}


}  // namespace bm
