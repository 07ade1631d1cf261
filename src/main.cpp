// Entry point: read the command line, find the game's data and the folders to
// write to, take the save folder for this copy, then run the game on the back
// end the command line asks for.

#include <cstdio>
#include <string>
#include <vector>

#include "content/text.h"
#include "core/game_version.h"
#include "interface/key_names.h"
#include "platform/entry.h"
#include "platform/platform.h"
#include "shell/data_check.h"
#include "shell/recorded_run.h"
#include "system/paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

#include "platform/web/web_page.h"
#include "record/replayer.h"
#include "shell/game.h"
#include "system/atomic_file.h"
#endif

namespace {

// The folders of this run, for --help.
std::string folders_text(const platform::FolderChoice& choice) {
    if (!choice.found) return "\n" + choice.problem + "\n";
    const platform::GameFolders& folders = choice.folders;
    const std::string data = platform::shown_path(folders.data);
    std::string text = "\nData folder:     " + data + " (" + choice.found_in + ")\n";
    text +=
        "Save folder:     " + (folders.save.empty() ? "none: nothing is saved" : platform::shown_path(folders.save));
    text += "\nLogs:            ";
    if (folders.installed && folders.logs.empty()) text += "none";
    else text += platform::shown_path(folders.logs.empty() ? "." : folders.logs);
    text += "\nSettings:        ";
    if (folders.settings.empty()) text += data + "/init";
    else text += platform::shown_path(folders.settings) + " (your own, over " + data + "/init)";
    text += "\n";
    if (!choice.notice.empty()) text += "\n" + choice.notice + "\n";
    return text;
}

// A start-up failure: said on standard error and, when there is a display, in
// a message box. Nothing has been written.
int refuse_to_start(const platform::LaunchOptions& options, const std::string& sentence) {
    std::fprintf(stderr, "%s\n", sentence.c_str());
    platform::show_error_box(options, "Burrowmire", sentence);
    return 1;
}

#ifdef __EMSCRIPTEN__
// In a page the browser owns the loop: each of its frames runs a slice of the
// game, which never sleeps. The game starts once the browser's storage has
// been read back.
struct BrowserRun {
    platform::LaunchOptions options;
    std::string command_line;
    std::unique_ptr<platform::Platform> system;
    std::unique_ptr<bm::RecordedGame> game;
    uint32_t turns_kept = 0;
    // "Watch the Last Game": the recording plays in the game's place, which
    // waits until the viewer leaves it, as a window's game waits in its call.
    std::unique_ptr<bm::record::Recording> watched;
    std::unique_ptr<bm::RecordingPlayback> watch;
    // A recording the page was given to watch (index.html?watch=NAME).
    std::string watch_path;
};

// The recording asked for: the last game's, or one the page was given.
std::unique_ptr<bm::record::Recording> recording_to_watch(BrowserRun& run) {
    if (run.watch_path.empty()) {
        if (!run.game->take_watch_request()) return nullptr;
        return bm::newest_recording_to_watch(*run.system, core::GAME_VERSION);
    }
    // Watched inside the game, in its window: not before the game has one.
    if (!run.system->has_window()) return nullptr;
    auto recording = std::make_unique<bm::record::Recording>();
    const std::string refusal = bm::record::read_recording(run.watch_path, core::GAME_VERSION, *recording);
    run.watch_path.clear();
    if (refusal.empty()) return recording;
    run.system->message_box("Burrowmire", refusal);
    return nullptr;
}

// One step of whatever the page shows: the game, or the recording it asked
// to watch.
bm::StepResult step_in_browser(BrowserRun& run) {
    if (!run.watch) {
        run.watched = recording_to_watch(run);
        if (run.watched)
            run.watch = std::make_unique<bm::RecordingPlayback>(*run.system, *run.watched, true, nullptr, true);
    }
    if (!run.watch) return run.game->step();
    const bm::StepResult result = run.watch->step();
    if (!result.finished) return result;
    run.watch.reset();
    run.watched.reset();
    return {false, 0};
}

bool start_in_browser(BrowserRun& run) {
    if (std::string problem = bm::check_game_data(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return false;
    }
    const std::string unsaved = platform::prepare_write_folders(platform::game_folders());
    std::string error;
    run.system = platform::make_platform(run.options, bm::resolve_script_key_token, error);
    if (!run.system) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return false;
    }
    if (!unsaved.empty()) run.system->message_box("Burrowmire", unsaved);
    // Recorded into the kept folder's recordings/, as a window records.
    run.game = std::make_unique<bm::RecordedGame>(*run.system, run.options, run.command_line, core::GAME_VERSION);
    return true;
}

// Steps within one of the browser's frames: enough for any run of messages,
// few enough that a page never stalls.
constexpr int MAX_STEPS_PER_BROWSER_FRAME = 4096;

void browser_frame(void* argument) {
    auto& run = *static_cast<BrowserRun*>(argument);
    if (!platform::web::storage_ready()) return;
    if (!run.game && !start_in_browser(run)) {
        emscripten_cancel_main_loop();
        return;
    }
    platform::web::allow_frames_due(emscripten_get_now());
    for (int steps = 0; steps < MAX_STEPS_PER_BROWSER_FRAME; ++steps) {
        const uint64_t frames_before = platform::web::frames_shown();
        const bm::StepResult result = step_in_browser(run);
        platform::web::stepped(frames_before);
        // The recording is written as each turn ends, outside the files
        // that say when they are written.
        if (run.game->turns_recorded() != run.turns_kept) {
            run.turns_kept = run.game->turns_recorded();
            platform::web::keep_storage();
        }
        if (result.finished) {
            emscripten_cancel_main_loop();
            run.game.reset();
            run.system.reset();
            // With the recording's end mark.
            platform::web::keep_storage();
            EM_ASM({
                if (Module.onGameEnded) Module.onGameEnded();
            });
            return;
        }
        if (result.wait_ms == 0) continue;
        // Nothing is due: the next frame allowed is, at once; with none
        // allowed the game waits for the browser's next frame.
        if (!platform::web::frames_wanted() || result.wait_ms == platform::WAIT_FOR_MESSAGE) break;
        platform::web::advance_frame_counter();
    }
    platform::web::rest_if_quiet();
}

BrowserRun browser_run;

int run_in_browser(const platform::LaunchOptions& options, const std::string& command_line) {
    platform::use_game_folders(platform::web::browser_folders());
    platform::set_written_hook([](const std::string&) { platform::web::keep_storage(); });
    platform::web::open_storage();
    BrowserRun& run = browser_run;
    run.options = options;
    run.command_line = command_line;
    emscripten_set_main_loop_arg(browser_frame, &run, 0, 0);
    return 0;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page is hidden (another tab, the browser closing, a phone's home
// screen): it may never run again, so a game being played is kept now, as
// the desktop keeps one when the system ends it, and goes on if it returns.
extern "C" EMSCRIPTEN_KEEPALIVE void burrowmire_page_hidden() {
    if (browser_run.game) browser_run.game->game().keep_for_later();
}

// The page was given a recording to watch (written at `path`): it plays once
// the game has started, or a sentence says why it cannot.
extern "C" EMSCRIPTEN_KEEPALIVE void burrowmire_watch_file(const char* path) { browser_run.watch_path = path; }

// Another tab takes the game over: this one keeps the game being played, as
// when hidden, and runs no more (the page then writes what it kept).
extern "C" EMSCRIPTEN_KEEPALIVE void burrowmire_stop_here() {
    if (browser_run.game) browser_run.game->game().keep_for_later();
    platform::web::stop_running();
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command_line;
    for (const std::string& arg : args) command_line += (command_line.empty() ? "" : " ") + arg;

    platform::LaunchOptions options;
    std::string error;
    if (!platform::parse_launch_options(args, options, error)) {
        std::fprintf(stderr, "burrowmire: %s\n\n%s", error.c_str(), platform::usage_text().c_str());
        return 2;
    }
    if (options.version) {
        std::printf("burrowmire %s\n", core::GAME_VERSION);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    return run_in_browser(options, command_line);
#endif
    const platform::FolderChoice choice =
        platform::choose_game_folders(platform::data_search_from_environment(options.data_folder));
    if (options.help) {
        std::printf("%s%s", platform::usage_text().c_str(), folders_text(choice).c_str());
        return 0;
    }
    if (!choice.found) return refuse_to_start(options, choice.problem);
    platform::use_game_folders(choice.folders);
    if (std::string problem = bm::check_game_data(); !problem.empty()) return refuse_to_start(options, problem);
    // Playing back writes nothing, so it needs neither the folders made nor the lock.
    if (!options.replay_path.empty()) return bm::run_replay(options, core::GAME_VERSION, bm::resolve_script_key_token);

    // One copy per save folder: a second one leaves every file alone.
    const std::string unsaved = platform::prepare_write_folders(choice.folders);
    platform::FolderLock lock;
    bool held_elsewhere = false;
    if (unsaved.empty() && !lock.acquire(choice.folders.save, held_elsewhere) && held_elsewhere)
        return refuse_to_start(options, "Burrowmire is already running with the save folder " +
                                            platform::shown_path(choice.folders.save) +
                                            "; only one copy can use it at a time.");

    auto system = platform::make_platform(options, bm::resolve_script_key_token, error);
    if (!system) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return platform::back_end_traits(options).failed_start_status;
    }
    // Folders other than the player's own are never used in silence.
    if (!choice.notice.empty()) {
        bm::log_error("Folders: " + choice.notice);
        system->message_box("Burrowmire", choice.notice);
    }
    if (!unsaved.empty()) system->message_box("Burrowmire", unsaved);
    return bm::run_game_recorded(*system, options, command_line, core::GAME_VERSION);
}
