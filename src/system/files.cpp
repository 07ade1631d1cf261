#include "system/files.h"

#include <algorithm>
#include <cstdint>
#include <string>

// What every system shares; each system's own calls are in files_posix.cpp
// and files_windows.cpp.

namespace platform {

std::string folder_of(const std::string& path) {
#ifdef _WIN32
    // Windows takes either slash, and a drive's root is "C:/", not "C:".
    size_t slash = path.find_last_of("/\\");
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);
#else
    size_t slash = path.find_last_of('/');
#endif
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::vector<std::string> list_regular_files(const std::string& dir) {
    std::vector<std::string> names = list_directory(dir);
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& name) { return !is_regular_file(prefix + name); }),
                names.end());
    return names;
}

ReadStatus read_whole_file(const std::string& path, size_t max_bytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    InputFile file;
    if (!file.open(path)) {
        reason = file.error();
        if (reason == "missing") return ReadStatus::Missing;
        return reason == "not a regular file" ? ReadStatus::NotRegular : ReadStatus::Failed;
    }
    if (file.size() < 0 || static_cast<uint64_t>(file.size()) > max_bytes) {
        reason = "larger than " + std::to_string(max_bytes) + " bytes";
        return ReadStatus::TooLarge;
    }
    // The size may change while we read; never take more than the bound.
    bytes.resize(static_cast<size_t>(file.size()));
    size_t got = file.read(bytes.data(), bytes.size());
    bytes.resize(got);
    char probe = 0;
    if (got == static_cast<size_t>(file.size()) && file.read(&probe, 1) != 0) {
        reason = "grew while being read";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Read;
}

}  // namespace platform
