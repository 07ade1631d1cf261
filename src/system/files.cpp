/*
 * Path helpers built on the per-system calls: splitting off a folder, filtering a listing,
 * spotting and clearing leftover temporary files, and reading a file whole within a size bound.
 * The file-system checks use the error-code forms, so failures become false, skipped entries or a
 * ReadStatus.
 */
#include "system/files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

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
    // For example, "saves/game.dat" gives "saves", "C:/game.dat" on Windows gives "C:/",
    // "/game.dat" gives "/", and "game.dat" gives ".".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::vector<std::string> list_regular_files(const std::string& dir) {
    std::vector<std::string> names = list_directory(dir);
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    // remove_if keeps the order of what remains, so the list stays in list_directory's byte order.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& name) { return !is_regular_file(prefix + name); }),
                names.end());
    return names;
}

bool is_link(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

bool is_temporary_name(const std::string& name) {
    // ".tmp-" and then mkstemp's six letters, or Windows' "PID-COUNTER".
    const size_t at = name.rfind(".tmp-");
    // rfind takes the last ".tmp-", and a name that starts with it or ends right after it is
    // refused. "save.dat.tmp-Ab3xYz" passes; "notes.tmp-v2.txt" does not, because its dot is not
    // an allowed character.
    if (at == std::string::npos || at == 0 || at + 5 == name.size()) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + 5), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

void clear_leftovers(const std::string& folder, bool links_too) {
    namespace fs = std::filesystem;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : list_directory(folder)) {
        const std::string path = prefix + name;
        std::error_code error;
        const fs::file_status own = fs::symlink_status(path, error);
        if (error || fs::is_directory(own)) continue;
        // status follows the link and fails for one that leads nowhere, so dangling holds only for
        // a link without a target.
        const bool dangling = fs::is_symlink(own) && !fs::exists(fs::status(path, error));
        if (is_temporary_name(name) || (links_too && dangling)) remove_file(path);
    }
}

ReadStatus read_whole_file(const std::string& path, size_t max_bytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    InputFile file;
    if (!file.open(path)) {
        reason = file.error();
        if (reason == "missing") return ReadStatus::Missing;
        return reason == "not a regular file" ? ReadStatus::NotRegular : ReadStatus::Failed;
    }
    // The bound is checked before any byte is read: with max_bytes 4096, a 5000-byte file fails at
    // once as "larger than 4096 bytes".
    if (file.size() < 0 || static_cast<uint64_t>(file.size()) > max_bytes) {
        reason = "larger than " + std::to_string(max_bytes) + " bytes";
        return ReadStatus::TooLarge;
    }
    // The size may change while we read; never take more than the bound.
    bytes.resize(static_cast<size_t>(file.size()));
    size_t got = file.read(bytes.data(), bytes.size());
    bytes.resize(got);
    char probe = 0;
    // Only a read that filled the opened size probes for one byte more. A file that shrank is
    // returned short, as Read.
    if (got == static_cast<size_t>(file.size()) && file.read(&probe, 1) != 0) {
        reason = "grew while being read";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return ReadStatus::Read;
}

}  // namespace platform
