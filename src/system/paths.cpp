#include "system/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

namespace {

GameFolders& current_folders() {
    static GameFolders folders;
    return folders;
}

// The part of `name` after `prefix`, when `name` starts with it.
bool strip(const std::string& name, const std::string& prefix, std::string& rest) {
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    rest = name.substr(prefix.size());
    return true;
}

std::string join(const std::string& folder, const std::string& rest) {
    if (folder.empty()) return rest;
    if (rest.empty()) return folder;
    return folder + "/" + rest;
}

bool is_file(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

// A folder counts as game data when it holds the settings file, the one file
// every layout of the game has. One that is there but cannot be read (a
// FIFO, a folder, a link that leads nowhere) still marks the player's data:
// the game runs on it with the default settings and says so, rather than
// switching to other folders and their saves.
bool holds_data(const std::string& folder) { return what_is_at(join(folder, "init/init.txt")) != "missing"; }

// The folder a data folder sits in ("DIR/" and "DIR" alike).
std::string parent_of(const std::string& folder) {
    fs::path path = fs::path(folder).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    return path.parent_path().string();
}

// The classic layout around a data folder: saves inside it, logs beside it.
GameFolders portable_folders(const std::string& data, const std::string& logs) {
    GameFolders folders;
    folders.data = data;
    folders.save = join(data, "save");
    folders.logs = logs;
    return folders;
}

// Why a portable layout cannot be written, naming the folder; empty when it can.
std::string portable_unwritable(const GameFolders& folders) {
    auto why = [](const std::string& folder) {
        std::error_code error;
        if (fs::is_directory(folder, error)) return shown_path(folder) + " cannot be written";
        std::string what = what_is_at(folder);
        if (what.empty()) what = "a file";
        else if (what == "not a regular file") what = "a device";
        return shown_path(folder) + " is " + what + ", not a folder";
    };
    const std::string logs = folders.logs.empty() ? "." : folders.logs;
    if (!folder_writable(logs)) return why(logs);
    if (exists(folders.save)) return folder_writable(folders.save) ? "" : why(folders.save);
    return folder_writable(folders.data) ? "" : why(folders.data);
}

GameFolders installed_folders(const std::string& data, const UserFolders& user) {
    GameFolders folders;
    folders.data = data;
    folders.save = user.data;
    folders.logs = user.data;
    folders.settings = user.config;
    folders.installed = true;
    return folders;
}

std::string folder_list(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) text += i + 1 == folders.size() ? " and " : ", ";
        text += folders[i];
    }
    return text;
}

}  // namespace

const GameFolders& game_folders() { return current_folders(); }
void use_game_folders(GameFolders folders) { current_folders() = std::move(folders); }

std::string read_path(const std::string& name) {
    const GameFolders& folders = current_folders();
    std::string rest;
    if (!folders.settings.empty() && strip(name, "data/init/", rest)) {
        std::string own = join(folders.settings, rest);
        if (is_file(own)) return own;
    }
    if (strip(name, "data/", rest)) return join(folders.data, rest);
    return name;
}

// An installed game without a home folder writes nowhere: an empty path opens nothing.
std::string write_path(const std::string& name) {
    const GameFolders& folders = current_folders();
    std::string rest;
    if (name == "data/save") return folders.save;
    if (strip(name, "data/save/", rest)) return folders.save.empty() ? "" : join(folders.save, rest);
    if (!folders.settings.empty() && strip(name, "data/init/", rest)) return join(folders.settings, rest);
    if (strip(name, "data/", rest)) return join(folders.data, rest);
    return name;
}

std::string shown_path(const std::string& path) {
    if (!current_folders().shown_as.empty()) return current_folders().shown_as;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    fs::path shown = (error ? fs::path(path) : absolute).lexically_normal();
    // A folder is shown without its closing separator, whichever the system's
    // is; a root keeps it.
    if (shown.filename().empty() && shown.has_relative_path()) shown = shown.parent_path();
    return shown.string();
}

std::string log_path(const std::string& name) {
    const GameFolders& folders = current_folders();
    if (folders.logs_off || (folders.installed && folders.logs.empty())) return "";
    return join(folders.logs, name);
}

DataSearch data_search_from_environment(const std::string& named) {
    DataSearch search;
    if (!named.empty()) {
        search.named = named;
        search.named_by = "--data";
    } else if (const char* variable = std::getenv(DATA_FOLDER_VARIABLE); variable && *variable) {
        search.named = variable;
        search.named_by = DATA_FOLDER_VARIABLE;
    }
    search.executable_dir = executable_folder();
#ifdef BURROWMIRE_RELATIVE_DATA_DIR
    // Beside the executable's own prefix first, so that a moved install works.
    if (!search.executable_dir.empty())
        search.prefix_data.push_back(
            (fs::path(search.executable_dir) / BURROWMIRE_RELATIVE_DATA_DIR).lexically_normal().string());
#endif
#ifdef BURROWMIRE_INSTALL_DATA_DIR
    if (search.prefix_data.empty() || search.prefix_data.front() != BURROWMIRE_INSTALL_DATA_DIR)
        search.prefix_data.push_back(BURROWMIRE_INSTALL_DATA_DIR);
#endif
    search.user = user_folders();
    if (const char* wanted = std::getenv(USER_FOLDERS_VARIABLE); wanted && std::string(wanted) == "1")
        search.user_folders_wanted = true;
    return search;
}

FolderChoice choose_game_folders(const DataSearch& search) {
    FolderChoice choice;
    auto take = [&](GameFolders folders, std::string how) {
        if (!folders.installed && search.user_folders_wanted) {
            const std::string portable_save = folders.save;
            folders = installed_folders(folders.data, search.user);
            folders.read_only_save = portable_save;
            how += " (writing to the user's folders)";
        }
        // A portable folder that cannot be written keeps its data but writes
        // where an installed game would, and still reads its saves.
        if (!folders.installed) {
            if (const std::string why = portable_unwritable(folders); !why.empty()) {
                const std::string portable_save = folders.save;
                folders = installed_folders(folders.data, search.user);
                folders.read_only_save = portable_save;
                how += " (read-only: writing to the user's folders)";
                if (!choice.notice.empty()) choice.notice += " ";
                choice.notice +=
                    "The game's folder " + why + ", so the saved game, high scores and logs go to " +
                    (folders.save.empty() ? std::string("no folder (nothing is saved)") : shown_path(folders.save)) +
                    " instead; those in " + shown_path(portable_save) + " are still read.";
            }
        }
        choice.found = true;
        choice.folders = std::move(folders);
        choice.found_in = std::move(how);
    };

    if (!search.named.empty()) {
        choice.looked_in.push_back(shown_path(search.named));
        if (holds_data(search.named)) {
            take(portable_folders(search.named, parent_of(search.named)), "named by " + search.named_by);
        } else {
            choice.problem = "Burrowmire cannot start: the folder named by " + search.named_by + ", " +
                             shown_path(search.named) + ", holds no game data (init/init.txt).";
        }
        return choice;
    }

    choice.looked_in.push_back(shown_path(search.working_data));
    if (holds_data(search.working_data)) {
        take(portable_folders(search.working_data, parent_of(search.working_data)), "in the working directory");
        return choice;
    }
    // Game data in the working directory that lacks its settings file: the
    // search goes on, and the player hears which data is used instead.
    std::string passed_over;
    if (exists(join(search.working_data, "init")))
        passed_over =
            "The game data in the working directory, " + shown_path(search.working_data) + ", has no init/init.txt";
    auto tell_passed_over = [&] {
        if (passed_over.empty() || !choice.found) return;
        std::string used = "so the data in " + shown_path(choice.folders.data) + " is used, with saves in " +
                           (choice.folders.save.empty() ? std::string("no folder") : shown_path(choice.folders.save));
        choice.notice = passed_over + ", " + used + " instead." + (choice.notice.empty() ? "" : " " + choice.notice);
    };
    if (!search.executable_dir.empty()) {
        const std::string beside = join(search.executable_dir, "data");
        choice.looked_in.push_back(shown_path(beside));
        if (holds_data(beside)) {
            take(portable_folders(beside, search.executable_dir), "beside the executable");
            tell_passed_over();
            return choice;
        }
    }
    for (const std::string& prefix : search.prefix_data) {
        choice.looked_in.push_back(shown_path(prefix));
        if (holds_data(prefix)) {
            take(installed_folders(prefix, search.user), "installed");
            tell_passed_over();
            return choice;
        }
    }
    choice.problem = "Burrowmire cannot start: its game data (init/init.txt) is in none of " +
                     folder_list(choice.looked_in) + "; name the folder with --data or " + DATA_FOLDER_VARIABLE + ".";
    return choice;
}

std::string what_is_at(const std::string& path) {
    std::error_code error;
    const fs::file_status linked = fs::symlink_status(path, error);
    if (error || !fs::exists(linked)) return "missing";
    const fs::file_status target = fs::status(path, error);
    if (fs::is_regular_file(target)) return "";
    if (fs::is_symlink(linked) && !fs::exists(target)) return "a link that leads nowhere";
    if (fs::is_directory(target)) return "a folder";
    if (fs::is_fifo(target)) return "a FIFO";
    return "not a regular file";
}

std::string prepare_write_folders(const GameFolders& folders) {
    if (folders.save.empty() || (folders.installed && folders.settings.empty()))
        return "No home folder was found, so nothing will be saved this time.";
    std::vector<std::string> needed{folders.save};
    if (!folders.logs.empty()) needed.push_back(folders.logs);
    if (!folders.settings.empty()) needed.push_back(folders.settings);
    for (const std::string& folder : needed) {
        std::string reason;
        if (!make_folders(folder, reason))
            return "The folder " + shown_path(folder) + " cannot be created (" + reason +
                   "), so nothing will be saved this time.";
    }
    return "";
}

}  // namespace platform
