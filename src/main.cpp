// The desktop's entry point: read the command line, find the game's data and
// the folders to write to, take the save folder for this copy, then run the
// game on the back end the command line asks for. (The page's is
// main_web.cpp.)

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

}  // namespace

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
