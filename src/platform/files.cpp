/*
 * Wraps std::filesystem through its error_code overloads so no call throws; each helper turns an
 * error into an empty list or false.
 */
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::vector<std::string> list_directory(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) return names;
    // An error while stepping ends the listing, keeping the names gathered so far.
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) break;
        names.push_back(it->path().filename().string());
    }
    // std::string compares as unsigned bytes, which is the order we promise.
    std::sort(names.begin(), names.end());
    return names;
}

bool make_directory(const std::string& path) {
    std::error_code error;
    fs::create_directory(path, error);
    return fs::is_directory(path, error);
}

bool remove_file(const std::string& path) {
    std::error_code error;
    // symlink_status looks at a link itself, so a link to a folder is removed while a real folder
    // is refused.
    if (fs::is_directory(fs::symlink_status(path, error))) return false;
    return fs::remove(path, error);
}

bool is_regular_file(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace platform
