#include "record/recordings_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "system/atomic_file.h"
#include "system/files.h"

namespace bm::record {

namespace {

// Far more than RECORDINGS_KEPT lines; a list beyond it is nobody's.
constexpr size_t MAX_LIST_BYTES = 1 << 20;

bool is_recording_name(const std::string& name) {
    const std::string extension = RECORDING_EXTENSION;
    return name.size() > extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

bool digits(const std::string& text, size_t from, size_t count) {
    if (text.size() < from + count) return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// YYYYMMDD-HHMMSS then ".bmrec" or "-": how the game names its own.
bool stamped_name(const std::string& name) {
    return is_recording_name(name) && digits(name, 0, 8) && name.size() > 15 && name[8] == '-' && digits(name, 9, 6) &&
           (name[15] == '-' || name.compare(15, std::string::npos, RECORDING_EXTENSION) == 0);
}

// A name in the folder itself, never one that leads out of it.
bool plain_name(const std::string& name) {
    return is_recording_name(name) && name.size() <= 255 && name[0] != '.' &&
           name.find_first_of("/\\:") == std::string::npos;
}

std::string in_folder(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// What is at `path` is a file of its own, not a link to somewhere else.
bool own_file(const std::string& path) { return platform::is_regular_file(path) && !platform::is_link(path); }

struct Entry {
    long long began = 0;  // seconds since 1970, UTC
    std::string name;
};

enum class ListState { Read, Missing, Unreadable };

ListState read_list(const std::string& folder, std::vector<Entry>& entries) {
    entries.clear();
    std::string text, reason;
    switch (platform::read_whole_file(folder + RECORDINGS_LIST_EXTENSION, MAX_LIST_BYTES, text, reason)) {
        case platform::ReadStatus::Read: break;
        case platform::ReadStatus::Missing: return ListState::Missing;
        default: return ListState::Unreadable;
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0 || space > 18 || !digits(line, 0, space)) continue;
        Entry entry;
        entry.began = std::stoll(line.substr(0, space));
        entry.name = line.substr(space + 1);
        if (plain_name(entry.name)) entries.push_back(std::move(entry));
    }
    return ListState::Read;
}

void write_list(const std::string& folder, const std::vector<Entry>& entries) {
    std::string text;
    for (const Entry& entry : entries) text += std::to_string(entry.began) + " " + entry.name + "\n";
    platform::write_text_file_atomically(folder + RECORDINGS_LIST_EXTENSION, text);
}

// YYYYMMDD-HHMMSS for now, the local time.
std::string local_stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// The list as it stands, its recordings that are gone left off; false when
// a list is there but cannot be read (nothing is then noted or removed).
bool current_list(const std::string& folder, std::vector<Entry>& entries) {
    const ListState state = read_list(folder, entries);
    if (state == ListState::Unreadable) return false;
    if (state == ListState::Missing) {
        // A name dated after now is no name the game gave.
        const std::string now = local_stamp();
        for (const std::string& name : platform::list_regular_files(folder))
            if (stamped_name(name) && name.compare(0, 15, now) <= 0) entries.push_back({0, name});
    }
    std::vector<Entry> kept;
    for (Entry& entry : entries) {
        const bool there = own_file(in_folder(folder, entry.name));
        const bool listed = std::any_of(kept.begin(), kept.end(), [&](const Entry& e) { return e.name == entry.name; });
        if (there && !listed) kept.push_back(std::move(entry));
    }
    entries = std::move(kept);
    return true;
}

long long now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string new_recording_path(const std::string& folder, std::string* problem) {
    const std::string stamp = local_stamp();
    std::string name = stamp + RECORDING_EXTENSION;
    for (int n = 2; platform::exists(in_folder(folder, name)); ++n) {
        if (n == 1000) {
            if (problem) *problem = "every name for a recording begun at " + stamp + " is taken in " + folder;
            return "";
        }
        name = stamp + "-" + std::to_string(n) + RECORDING_EXTENSION;
    }
    std::vector<Entry> entries;
    // The new name is noted before its file is made: an entry without a file
    // is left off the next time the list is written.
    if (current_list(folder, entries)) {
        entries.push_back({now_seconds(), name});
        write_list(folder, entries);
    }
    return in_folder(folder, name);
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
    if (platform::exists(named)) return path;
    // Both names stay on the list, in the game's place: whichever the file
    // has after the rename is the one found.
    const std::string folder = platform::folder_of(path);
    if (path.compare(0, folder.size() + 1, folder + "/") != 0) return named;
    const std::string old_name = path.substr(folder.size() + 1), new_name = named.substr(folder.size() + 1);
    std::vector<Entry> entries;
    if (read_list(folder, entries) == ListState::Read) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name != old_name) continue;
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(i + 1), {entries[i].began, new_name});
            write_list(folder, entries);
            break;
        }
    }
    return named;
}

void forget_unmade_recording(const std::string& path) {
    const std::string folder = platform::folder_of(path);
    if (platform::exists(path) || path.compare(0, folder.size() + 1, folder + "/") != 0) return;
    std::vector<Entry> entries;
    // The list as it stands holds only recordings that are there.
    if (read_list(folder, entries) == ListState::Read && current_list(folder, entries)) write_list(folder, entries);
}

std::vector<std::string> own_recordings(const std::string& folder) {
    std::vector<Entry> entries;
    std::vector<std::string> paths;
    if (!current_list(folder, entries)) return paths;
    for (const Entry& entry : entries) paths.push_back(in_folder(folder, entry.name));
    return paths;
}

void prune_recordings(const std::string& folder, size_t keep) {
    std::vector<Entry> entries;
    if (!current_list(folder, entries)) return;
    // The newest stays whatever `keep` says: it is the game just played.
    const size_t kept = std::max<size_t>(keep, 1);
    size_t removed = 0;
    while (entries.size() - removed > kept) {
        platform::remove_file(in_folder(folder, entries[removed].name));
        ++removed;
    }
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(removed));
    write_list(folder, entries);
}

std::string newest_recording(const std::string& folder) {
    const std::vector<std::string> own = own_recordings(folder);
    return own.empty() ? std::string() : own.back();
}

}  // namespace bm::record
