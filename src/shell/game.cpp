#include "shell/game.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "content/text.h"
#include "interface/interface_file.h"
#include "persist/saved_game.h"
#include "screens/game_screen.h"
#include "screens/guided_game_screen.h"
#include "screens/guided_options_screen.h"
#include "screens/guided_title_screen.h"
#include "screens/high_score_screen.h"
#include "screens/options_screen.h"
#include "screens/title_screen.h"
#include "shell/play_settings.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm {

ZlibFailure zlib_failure_ends_program(platform::Platform& platform) {
    return [&platform](const std::string& message) {
        platform.message_box("Error", message);
        std::exit(1);
    };
}

Game::Game(platform::Platform& platform_, std::string command_line)
    : platform(platform_),
      shell(platform_, std::move(command_line)),
      screen(&shell),
      interface(shell.input, platform_, shell) {
    world.set_store(&store);
    platform.set_session_keeper([this] { keep_open_game(); });
}

int Game::run() {
    for (;;) {
        const StepResult result = step();
        if (result.finished) return exit_status_;
        if (result.wait_ms > 0) platform.wait_for_event(result.wait_ms);
    }
}

StepResult Game::step() {
    if (finished_) return {true, 0};
    const StepResult result = shell.step(*this);
    if (result.finished) {
        finished_ = true;
        // The system ending the program (a signal, logging out, the terminal
        // gone) must not cost the player the game.
        if (shell.session_ended) keep_open_game();
        exit_status_ = platform.exit_status(0);
        sound.close_sound();
        remember_window();
    }
    return result;
}

bool Game::start_up() {
    log_game("*** STARTING NEW GAME ***");
    if (!shell.command_line.empty()) log_game("Command Line: " + shell.command_line);

    DisplaySettings display;
    const std::string init_path = platform::read_path(INIT_FILE_PATH);
    read_init_file(init_path, settings, display);
    tell_if_unreadable(init_path, "the default settings are used");
    if (recorded_play_settings) apply_recorded_settings(*recorded_play_settings, settings);
    interface.key_hold_ms = settings.key_hold_ms;
    interface.key_repeat_ms = settings.key_repeat_ms;
    sound.set_volumes(settings.music_volume, settings.effects_volume);
    interface.pointer_picture = settings.display_flags.test(MOUSE_PICTURE_FLAG);
    // Decided here once; from now on everyone, the start-up too, asks the interface.
    interface.guided = settings.guided_interface;
    guided_in_file_ = settings.guided_interface;
    interface.replaying = replaying;
    shell.windowed_size = display.windowed_size;
    shell.fullscreen_size = display.fullscreen_size;
    file_palette_ = display.palette;
    shell.display.palette =
        chosen_palette(settings.palette.value_or(unnamed_palette(settings.guided_interface)), display.palette);
    // A replay takes the window as the recorded game took it (the recording
    // says so), whatever the player's own file says of the scaling.
    shell.any_size = (display.scaling || recorded_play_settings) && platform.sizable_window();
    if (shell.any_size) {
        shell.image_presenter.scaling = display.scaling.value_or(GridScaling::WholeMultiples);
        shell.image_presenter.set_font(read_bmp_rgba(platform::read_path(display.font_path)));
        shell.exclusive_fullscreen = display.exclusive_fullscreen;
        platform.set_window_drawing(display.window_drawing);
        shell.placed = display.placed;
        shell.placement = {display.left,      display.top, display.windowed_size[0], display.windowed_size[1],
                           display.maximised, false};
    }
    const std::string interface_path = platform::read_path(INTERFACE_FILE_PATH);
    read_interface_file(interface, interface_path);
    tell_if_unreadable(interface_path, "the default key bindings are used");
    if (recorded_play_settings) apply_recorded_bindings(*recorded_play_settings, interface);
    if (interface.guided) set_up_guided_interface();

    decide_display_mode();
    world.defs.load_object_files();

    shell.windowed_font = shell.display.add_font(platform::read_path(display.font_path), 16, 16);
    shell.fullscreen_font = shell.display.add_font(platform::read_path(display.fullscreen_font_path), 16, 16);
    shell.main_tile_window = shell.display.create_tile_window(
        shell.fullscreen == 1 ? shell.fullscreen_font : shell.windowed_font, ScreenBuffer::COLUMNS, ScreenBuffer::ROWS);
    if (!settings.sound_flags.test(SOUND_OFF_FLAG)) start_sound(sound);

    screen.set_clip(0, ScreenBuffer::COLUMNS - 1, 0, ScreenBuffer::ROWS - 1);
    random.seed_random([this] { return platform.seed_tick_count(); });

    shell.pointer_picture = shell.display.add_picture(platform::read_path("data/art/mouse.bmp"), true, true);
    shell.title_picture = shell.display.add_picture(platform::read_path("data/art/title.bmp"), true, true);

    // Failures (the folder exists already, a read-only disk) are noticed when saving.
    const std::string save_folder = platform::write_path("data/save");
    store.save_path = platform::write_path(SAVE_PATH);
    store.score_path = platform::write_path(SCORE_PATH);
    if (const std::string& old = platform::game_folders().read_only_save; !old.empty() && !replaying) {
        // The game's own save folder cannot be written; its files are read
        // until this run's own folder holds a game or a roll.
        if (!platform::exists(store.save_path) && !platform::exists(store.score_path)) {
            if (platform::exists(old + "/save.dat")) store.read_save_path = old + "/save.dat";
            if (platform::exists(old + "/score.dat")) store.read_score_path = old + "/score.dat";
        }
    }
    if (!save_folder.empty() && !replaying) {
        platform::make_directory(std::filesystem::path(save_folder).parent_path().string());
        platform::make_directory(save_folder);
        // A write killed half-way leaves its temporary file behind. A link
        // that leads nowhere stays: save.dat may lead to a disk not there
        // now, and the game only ever makes new names exclusively.
        platform::clear_leftovers(save_folder, false);
        platform::clear_leftovers(platform::folder_of(platform::write_path(INIT_FILE_PATH)), false);
    }

    // The high-score screen reads the roll into a list of its own.
    RollReader read_roll = [this](AdventurerList& roll) { store.read_roll(world.defs, roll); };
    TitleChoices choices;
    if (interface.guided) {
        interface.open_options_screen = [this](Interface&) {
            open_guided_options_screen(
                context, [this] { world.leave_game(); }, [this] { open_settings(); }, OnTop, nullptr);
        };
        auto high_scores_below = [this, read_roll](ViewScreen* anchor) {
            open_guided_high_score_screen(context, read_roll, BelowAnchor, anchor);
        };
        hints_.on = settings.hints;
        hints_.read_shown(settings.hints_shown);
        hints_.keep = [this](const std::string& shown) {
            std::string problem;
            keep_settings({{"HINTS_SHOWN", shown}}, problem);
        };
        choices.play = [this, high_scores_below] {
            open_guided_game_screen(context, world, store, high_scores_below, OnTop, nullptr, &hints_, &store.accounts);
        };
        choices.high_scores = [this, read_roll] { open_guided_high_score_screen(context, read_roll, OnTop, nullptr); };
        choices.settings = [this] { open_settings(0); };  // over the title, which plays song 0
        open_guided_title_screen(
            context, shell, shell.title_picture, std::move(choices),
            [this](std::string& cave) { return peek_saved_game(cave); }, OnTop, nullptr);
    } else {
        interface.open_options_screen = [this](Interface&) {
            open_options_screen(
                context, [this] { world.leave_game(); }, OnTop, nullptr);
        };
        choices.play = [this] { open_game_screen(context, world, store, OnTop, nullptr); };
        choices.high_scores = [this, read_roll] { open_high_score_screen(context, read_roll, OnTop, nullptr); };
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
    random_before_ = random.state();
    random_position_before_ = random.position();
    return interface.run_interface_frame();
}

bool Game::frame_was_quiet() {
    // A replay's frames are the recording's to pace, never the idle loop's.
    if (replaying) return false;
    return random.position() == random_position_before_ && random.state() == random_before_ &&
           sound_requests.pending_sound == -1;
}

void Game::set_up_guided_interface() {
    // The '?' key has no name of its own in the key table.
    std::string& question = interface.key_display_overrides.text[core::VKEY_SLASH][1];
    if (question.empty()) question = "?";
    // Closing the window keeps a game being played, as "Save/Quit" does.
    shell.close_is_request = true;
    interface.close_requested = [this] { return keep_open_game(); };
}

bool Game::keep_open_game() {
    if (!world.game_open()) return false;
    world.leave_game();  // a finished game is recorded, never saved
    return true;
}

bool Game::keep_for_later() {
    if (replaying || !world.game_open() || world.kobolds.empty()) return false;
    store.save_game(world);
    return true;
}

void Game::tell_if_unreadable(const std::string& path, const std::string& consequence) {
    std::string what = platform::what_is_at(path);
    if (what == "missing") return;
    if (what.empty()) {
        platform::InputFile probe;
        if (probe.open(path)) return;
        what = probe.error();
    }
    const std::string text = platform::shown_path(path) + " cannot be read (" + what + "): " + consequence + ".";
    log_error("Unreadable file: " + text);
    platform.message_box("Burrowmire", text);
}

bool Game::peek_saved_game(std::string& cave_name) {
    // A scratch world, so the title's world stays empty; reading draws nothing.
    World scratch{random, sound_requests, word_lists};
    // Only a save that Play would resume counts; a damaged one is set aside
    // when Play reads it, not here.
    if (load_game(scratch, store.reading_save_path()).status != LoadStatus::Loaded) return false;
    cave_name = scratch.map.cave_name;
    return true;
}

void Game::remember_window() {
    // A replay writes none of the player's files, the settings included.
    if (replaying || !shell.any_size || !shell.placed) return;
    const platform::WindowPlacement& at = shell.placement;
    if (at.width <= 0 || at.height <= 0) return;
    SettingValues values{{"WINDOWEDX", int_to_text(at.width)},
                         {"WINDOWEDY", int_to_text(at.height)},
                         {"WINDOW_LEFT", int_to_text(at.left)},
                         {"WINDOW_TOP", int_to_text(at.top)},
                         {"WINDOW_MAXIMISED", at.maximised ? "YES" : "NO"}};
    // A player who asked to be asked at every start still is.
    if (settings.windowed_mode != 2 && shell.command_line.empty())
        values.push_back({"WINDOWED", at.fullscreen ? "NO" : "YES"});
    std::string reason;
    if (!write_settings(platform::read_path(INIT_FILE_PATH), platform::write_path(INIT_FILE_PATH), values, &reason))
        log_error("Could not keep the window's place in " + platform::write_path(INIT_FILE_PATH) + " (" + reason + ")");
}

}  // namespace bm
