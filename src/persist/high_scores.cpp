/*
 * Writes and reads the high-score roll: a format number and an adventurer count, then each
 * adventurer's record. read_roll fills a separate list and empties it again unless the file read
 * whole. load_scores reads through it, so the world gains adventurers only from a whole roll, and
 * it moves the adventurer id counter past each id it takes.
 */
#include "persist/high_scores.h"

#include <limits>

#include "persist/saved_game.h"
#include "world/world.h"

namespace bm {

bool save_scores(World& world, const std::string& path, const ZlibFailure& on_zlib_error, std::string* problem) {
    CompressedFile file(on_zlib_error);
    auto failed = [&] {
        if (problem) *problem = file.problem().empty() ? "the file could not be opened" : file.problem();
        return false;
    };
    if (!file.open(path, false)) return failed();
    file.write_i32(SAVE_FORMAT_VERSION);
    file.write_i32(static_cast<int32_t>(world.adventurers.size()));
    for (const auto& adventurer : world.adventurers) {
        // These fields are cleared on the world's own adventurers, so writing the scores also
        // drops them from the running game.
        adventurer->known_pit_x.clear();
        adventurer->known_pit_y.clear();
        adventurer->target_announced = 0;
        write_adventurer(file, *adventurer);
    }
    file.flush();
    return file.close() || failed();
}

LoadResult read_roll(const std::string& path, const Definitions& defs, AdventurerList& roll) {
    roll.clear();
    CompressedFile file;
    LoadResult opened = open_for_load(file, path);
    if (opened.status != LoadStatus::Loaded) return opened;
    const int32_t count = read_count(file, ADVENTURER_RECORD_MIN_BYTES);
    // The loop ends once the file is exhausted, so a cut file leaves at most one half-read record,
    // which the list loses when finish_load does not answer Loaded.
    for (int32_t i = 0; i < count && !file.exhausted(); ++i) {
        roll.push_back(std::make_unique<Adventurer>());
        read_adventurer(file, *roll.back(), defs);
    }
    LoadResult result = finish_load(file, LoadStatus::Loaded);
    if (result.status != LoadStatus::Loaded) roll.clear();
    return result;
}

LoadResult load_scores(World& world, const std::string& path) {
    // Read aside first: a damaged roll must add nobody to the world.
    AdventurerList roll;
    LoadResult result = read_roll(path, world.defs, roll);
    if (result.status != LoadStatus::Loaded) return result;
    for (auto& read : roll) {
        Adventurer& adventurer = world.restore_adventurer();
        adventurer = std::move(*read);
        // The counter ends one past the highest id read. With the counter at 5 and ids 3 and 7, id
        // 3 is skipped and id 7 sets it to 8.
        if (adventurer.id >= world.next_adventurer_id) {
            // The top id leaves the counter at the top, where it stays.
            world.next_adventurer_id =
                adventurer.id == std::numeric_limits<int32_t>::max() ? adventurer.id : adventurer.id + 1;
        }
    }
    return result;
}

}  // namespace bm
