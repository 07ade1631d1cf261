// The system's side of the game's folders, for POSIX systems.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "system/paths.h"

namespace platform {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string xdg_folder(const char* variable, const char* fallback_under_home) {
    // Only a value starting with '/' counts, so an unset, empty or relative value falls back to
    // the home folder; XDG_DATA_HOME=/d gives "/d/burrowmire".
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return std::string(value) + "/burrowmire";
    std::string home;
    // HOME is preferred over the password database, and either one must be absolute to be used.
    if (const char* from_environment = std::getenv("HOME"); from_environment && from_environment[0] == '/')
        home = from_environment;
    else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        home = entry->pw_dir;
    // When no absolute home is found, the folder is unknown and the answer is empty.
    if (home.empty()) return "";
    return home + "/" + fallback_under_home + "/burrowmire";
}

}  // namespace

std::string executable_folder() {
    std::vector<char> buffer(256);
    for (;;) {
        // readlink neither ends the text with a null nor reports truncation, so a result that
        // fills the buffer may be cut and is read again with twice the room.
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "";
        if (static_cast<size_t>(length) < buffer.size())
            return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length)))
                .parent_path()
                .string();
        // The buffer grows from 256 bytes by doubling; past 65536 the path is treated as unknown.
        if (buffer.size() >= 65536) return "";
        buffer.resize(buffer.size() * 2);
    }
}

UserFolders user_folders() {
    return {xdg_folder("XDG_DATA_HOME", ".local/share"), xdg_folder("XDG_CONFIG_HOME", ".config")};
}

bool folder_writable(const std::string& folder) {
    std::error_code error;
    // Making a file in a folder needs both write and search permission.
    return std::filesystem::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool make_folders(const std::string& folder, std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::error_code checked;
    if (std::filesystem::is_directory(folder, checked)) return true;
    // A folder that exists afterwards counts as success even if creation reported an error.
    reason = error ? error.message() : "not a folder";
    return false;
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) ::close(handle_);
}

bool FolderLock::acquire(const std::string& folder, bool& held_elsewhere) {
    held_elsewhere = false;
    // O_DIRECTORY makes the open fail on anything but a folder.
    int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return false;
    // LOCK_NB fails at once instead of waiting for the holder; an interrupted call is retried.
    while (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Any error other than EWOULDBLOCK leaves held_elsewhere false.
        held_elsewhere = errno == EWOULDBLOCK;
        ::close(handle);
        return false;
    }
    // An earlier lock is released only after the new one is held.
    if (handle_ >= 0) ::close(handle_);
    handle_ = handle;
    return true;
}

}  // namespace platform
