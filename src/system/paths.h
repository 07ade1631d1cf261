#pragma once
// Where the game's files are. The game names every file by its place in the
// classic layout — "data/init/init.txt", "data/save/save.dat", "errorlog.txt"
// beside data/ — and the functions here map those names to the folders of
// this run. Until folders are chosen the mapping changes nothing, so a start
// in a folder that holds data/ (and every test) reads and writes exactly the
// classic paths.
//
// Two ways of running:
//  - portable: the data folder sits in the working directory or beside the
//    executable (a source tree, a build tree, an unpacked archive) and the
//    game writes under and beside it, as the classic game does;
//  - installed: the data lives under a read-only prefix (or a portable folder
//    cannot be written), and what the game writes goes to the user's own
//    folders instead.

#include <string>
#include <vector>

namespace platform {

struct GameFolders {
    std::string data = "data";       // read-only: init/, objects/, text/, art/, sound/
    std::string save = "data/save";  // the saved game and the high scores
    std::string logs;                // errorlog.txt and gamelog.txt; empty: the working directory
    // The user's own init.txt and interface.txt, read in place of the shipped
    // ones and where exported bindings go; empty: the data folder's init/.
    std::string settings;
    bool installed = false;
    bool logs_off = false;  // no log line is written (a check that must leave no trace)
    // A portable save folder this run cannot write to: the saved game and
    // high scores there are still read, until this run's own replace them.
    std::string read_only_save = {};
    // How the player knows where the files are kept, when not by their paths
    // (a page's are in the browser's storage): every path is shown as this.
    std::string shown_as = {};
};

const GameFolders& game_folders();
void use_game_folders(GameFolders folders);

// A file the game reads, named as in the classic layout: under data/ it is
// looked for in the data folder, except that the user's copy of a settings
// file wins when there is one. Any other name is answered unchanged.
std::string read_path(const std::string& name);
// Where a file named in the classic layout is written: data/save/ goes to the
// save folder, data/init/ to the user's settings folder when there is one.
// Names outside data/ are answered unchanged.
std::string write_path(const std::string& name);
// Where a log file (errorlog.txt, gamelog.txt) is written.
std::string log_path(const std::string& name);
// `path` made absolute and tidied, for messages that name a folder or file.
std::string shown_path(const std::string& path);

// --- Finding the data ---------------------------------------------------------

// The environment variable that names a data folder (the --data option wins).
inline constexpr const char* DATA_FOLDER_VARIABLE = "BURROWMIRE_DATA";

// Set to 1, the environment variable that sends what the game writes (the
// saved game, high scores, recordings, logs, the player's own settings) to
// the user's folders, as an installed game's go, even when the data is found
// in a portable folder: a source checkout then stays as it was committed.
// The portable folder's saved game and high scores are still read until the
// user's folder holds its own.
inline constexpr const char* USER_FOLDERS_VARIABLE = "BURROWMIRE_USER_FOLDERS";

// The user's own folders for an installed game; empty when unknown.
struct UserFolders {
    std::string data;    // the saved game, high scores and logs
    std::string config;  // the user's init.txt and interface.txt
};

// Everything the search looks at, gathered first so that the choice itself
// is a plain function of it.
struct DataSearch {
    std::string named;                     // a folder the player named; empty: none
    std::string named_by;                  // "--data" or the variable's name
    std::string working_data = "data";     // data/ in the working directory
    std::string executable_dir;            // empty when unknown
    std::vector<std::string> prefix_data;  // the installed data, most likely first
    UserFolders user;
    bool user_folders_wanted = false;  // USER_FOLDERS_VARIABLE is set
};

struct FolderChoice {
    bool found = false;
    GameFolders folders;
    std::string found_in;  // how the data was found, for --help
    std::vector<std::string> looked_in;
    std::string problem;  // when not found: one sentence saying why
    // When found, but not where the player would expect (the working
    // directory's data is unusable, the portable save folder cannot be
    // written): which folders are used instead and why, to be told at start.
    std::string notice;
};

// Gathers the search from the environment, the executable's place and the
// install prefix; `named` is the --data option's value, if any.
DataSearch data_search_from_environment(const std::string& named);
// Picks the data folder and the write folders. Touches nothing on disk.
FolderChoice choose_game_folders(const DataSearch& search);

// Creates the folders the run writes to. On failure answers one sentence
// naming the folder, and the game runs on without saving.
std::string prepare_write_folders(const GameFolders& folders);

// --- What each system answers for itself (paths_posix.cpp) --------------------

// What is at `path`, in words for the player: empty for a regular file (or
// a link to one), else "missing", "a folder", "a FIFO", "a link that leads
// nowhere" or "not a regular file".
std::string what_is_at(const std::string& path);

// The folder holding the running executable, links resolved; empty if unknown.
std::string executable_folder();
// The user's folders from the XDG variables and HOME.
UserFolders user_folders();
// True when `folder` exists and files can be made in it.
bool folder_writable(const std::string& folder);
// Creates `folder` and any missing parents; true when it exists afterwards.
bool make_folders(const std::string& folder, std::string& reason);

// An advisory lock on a folder, so that one save folder has one game. The
// system releases it when the process ends, however it ends.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another process holds the folder (or it cannot be opened:
    // `held_elsewhere` tells the two apart).
    bool acquire(const std::string& folder, bool& held_elsewhere);

private:
    int handle_ = -1;
};

}  // namespace platform
