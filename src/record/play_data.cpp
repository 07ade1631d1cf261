/*
 * Folds the play settings and every data file the game reads into one 64-bit FNV-1a hash, so a
 * recording replays only where the same files and settings give the same hash.
 */
#include "record/play_data.h"

#include <string>

#include "content/definitions.h"
#include "content/word_list.h"
#include "record/recording_format.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm::record {

namespace {

// No data file of the game comes near this; a larger one counts by its status.
constexpr size_t MAX_HASHED_FILE = 4u * 1024 * 1024;

uint64_t hash_file(const std::string& name, const std::string& path, uint64_t hash) {
    // The name's terminating null byte is hashed too, so a name and the bytes after it cannot run
    // together into a different split that hashes the same.
    hash = fnv1a64(name.data(), name.size() + 1, hash);
    std::string bytes, reason;
    const platform::ReadStatus status = platform::read_whole_file(path, MAX_HASHED_FILE, bytes, reason);
    const uint8_t code = static_cast<uint8_t>(status);
    hash = fnv1a64(&code, 1, hash);
    return fnv1a64(bytes.data(), bytes.size(), hash);
}

}  // namespace

uint64_t play_data_hash(const std::string& play_settings) {
    // The 20 is the tag's length without its null byte.
    uint64_t hash = fnv1a64("burrowmire play data", 20);
    hash = fnv1a64(play_settings.data(), play_settings.size() + 1, hash);
    const std::string objects = platform::read_path(OBJECT_FOLDER);
    for (const std::string& name : platform::list_regular_files(objects))
        hash = hash_file(name, objects + "/" + name, hash);
    for (const char* list : WORD_LIST_PATHS) hash = hash_file(list, platform::read_path(list), hash);
    return hash;
}

}  // namespace bm::record
