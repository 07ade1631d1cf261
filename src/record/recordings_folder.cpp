#include "record/recordings_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "system/files.h"

namespace bm::record {

namespace {

bool is_recording_name(const std::string& name) {
    const std::string extension = RECORDING_EXTENSION;
    return name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

}  // namespace

std::string new_recording_path(const std::string& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/" + stamp;
    std::string path = base + RECORDING_EXTENSION;
    for (int n = 2; platform::exists(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + RECORDING_EXTENSION;
    return path;
}

std::string cave_recording_path(const std::string& path, const std::string& cave) {
    const std::string extension = RECORDING_EXTENSION;
    if (!is_recording_name(path) || cave.empty()) return path;
    std::string letters;
    for (char c : cave) {
        if (letters.size() >= 32) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        letters += plain ? c : '_';
    }
    const std::string named = path.substr(0, path.size() - extension.size()) + "-" + letters + extension;
    return platform::exists(named) ? path : named;
}

void prune_recordings(const std::string& folder, size_t keep) {
    std::vector<std::string> names;
    for (const std::string& name : platform::list_regular_files(folder))
        if (is_recording_name(name)) names.push_back(name);
    // Named by date first, so byte order is the order they were made in.
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + keep < names.size(); ++i) platform::remove_file(folder + "/" + names[i]);
}

std::string newest_recording(const std::string& folder) {
    std::string newest;
    for (const std::string& name : platform::list_regular_files(folder))
        if (is_recording_name(name) && name > newest) newest = name;
    return newest.empty() ? newest : folder + "/" + newest;
}

}  // namespace bm::record
