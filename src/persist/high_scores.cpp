#include "persist/high_scores.h"

#include <limits>

#include "persist/saved_game.h"
#include "world/world.h"

namespace bm {

bool save_scores(World& world, const std::string& path, const ZlibFailure& on_zlib_error) {
    CompressedFile file(on_zlib_error);
    if (!file.open(path, false)) return false;
    file.write_i32(SAVE_FORMAT_VERSION);
    file.write_i32(static_cast<int32_t>(world.adventurers.size()));
    for (const auto& adventurer : world.adventurers) {
        adventurer->known_pit_x.clear();
        adventurer->known_pit_y.clear();
        adventurer->target_announced = 0;
        write_adventurer(file, *adventurer);
    }
    file.flush();
    return file.close();
}

void load_scores(World& world, const std::string& path, const ZlibFailure& on_zlib_error) {
    CompressedFile file(on_zlib_error);
    if (!file.open(path, true)) return;
    int32_t version = 0;
    file.read_i32(version);  // every version so far reads the same
    const int32_t count = read_count(file, ADVENTURER_RECORD_MIN_BYTES);
    for (int32_t i = 0; i < count && file.bytes_left() > 0; ++i) {
        Adventurer& adventurer = world.restore_adventurer();
        read_adventurer(file, adventurer, world.defs);
        if (adventurer.id >= world.next_adventurer_id) {
            // The top id leaves the counter at the top, where it stays.
            world.next_adventurer_id =
                adventurer.id == std::numeric_limits<int32_t>::max() ? adventurer.id : adventurer.id + 1;
        }
    }
    file.close();
}

}  // namespace bm
