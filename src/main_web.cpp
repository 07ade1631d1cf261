// The page's entry point: the browser owns the loop, so main() only reads the
// command line the page gives and hands each browser frame a slice of the
// game; the page calls in when it is hidden, given a recording, or taken over
// by another tab.

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/game_version.h"
#include "interface/key_names.h"
#include "platform/platform.h"
#include "platform/web/web_page.h"
#include "record/replayer.h"
#include "shell/data_check.h"
#include "shell/game.h"
#include "shell/recorded_run.h"
#include "system/atomic_file.h"
#include "system/paths.h"

namespace {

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

}  // namespace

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

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command_line;
    for (const std::string& arg : args) command_line += (command_line.empty() ? "" : " ") + arg;
    platform::LaunchOptions options;
    std::string error;
    if (!platform::parse_launch_options(args, options, error)) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return 2;
    }
    return run_in_browser(options, command_line);
}
