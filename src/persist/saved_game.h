#pragma once
// The single saved game, data/save/save.dat: every adventurer, kobold,
// critter and unit, the cave map and the world's counters, in that order,
// through a CompressedFile. The adventurer record is shared with the
// high-score file.

#include <cstdint>
#include <string>

#include "persist/compressed_file.h"

namespace bm {

class World;
class Adventurer;
class Definitions;

// Written at the head of the saved game and of the high-score file.
inline constexpr int32_t SAVE_FORMAT_VERSION = 10001;

inline constexpr const char* SAVE_PATH = "data/save/save.dat";
inline constexpr const char* SCORE_PATH = "data/save/score.dat";

// The fewest bytes each record can take in a file: a count of records that
// the rest of the file could not hold is damage, not data.
inline constexpr int64_t ADVENTURER_RECORD_MIN_BYTES = 36;
inline constexpr int64_t KOBOLD_RECORD_MIN_BYTES = 9;
inline constexpr int64_t CRITTER_RECORD_MIN_BYTES = 16;
inline constexpr int64_t UNIT_RECORD_BYTES = 16;

// The most bytes the adventurers' records may take in a file. A save is the
// roll plus the cave: its map (2 bytes a cell), at most one unit (16 bytes)
// and one kobold (9 bytes and a type name) per cell, twenty critters with
// their few lines of description and a handful of pits: well under 200,000
// bytes in a real game. Held here, the largest file a real game writes stays
// 300,000 bytes or more below the MAX_PLAIN_BYTES it reads back; a roll that
// grows past this loses its oldest adventurers when it is written.
inline constexpr size_t MAX_ROLL_BYTES = 7500000;

// A list's count. One that cannot be read counts as 0; one that is negative,
// or more than the rest of the file could hold at `item_bytes` each, makes
// the file damaged, and counts as 0.
int32_t read_count(CompressedFile& file, int64_t item_bytes);

// How reading a saved game or the roll went. A file that cannot be read
// whole is damaged: whatever was read of it must not be played on.
enum class LoadStatus {
    Absent,      // no file
    Loaded,      // read whole
    Finished,    // a saved game read whole, but without a living kobold
    Damaged,     // cut short, of an unknown version or impossible
    Unreadable,  // there, but it could not be opened (no permission, no regular file, too large)
};
struct LoadResult {
    LoadStatus status = LoadStatus::Absent;
    std::string problem;  // why a file is damaged
};

// The shared start and end of both loaders: opening the file and checking
// its version; then whether everything was read and nothing is left over
// (`status` when all is well).
LoadResult open_for_load(CompressedFile& file, const std::string& path);
LoadResult finish_load(CompressedFile& file, LoadStatus status);

void write_adventurer(CompressedFile& file, const Adventurer& adventurer);
// The bytes write_adventurer writes for it.
size_t adventurer_record_bytes(const Adventurer& adventurer);
// Drops the oldest adventurers that are not in the cave until the records of
// those left take at most `budget` bytes; answers how many left the roll.
int32_t trim_roll(World& world, size_t budget = MAX_ROLL_BYTES);
// Fills a restored adventurer; fields the file no longer reaches keep their
// empty values. A type id that no definition has is kept as unknown_type.
// Parallel lists of unequal length are cut to the shortest.
void read_adventurer(CompressedFile& file, Adventurer& adventurer, const Definitions& defs);

// Replaces the file with the world's game; false when the file could not be
// opened or written, and any older save is then left as it was. `problem`
// (when given) says why, for the player.
bool save_game(World& world, const std::string& path, const ZlibFailure& on_zlib_error, std::string* problem = nullptr);
// Reads the saved game into a world that was just reset. Unless it answers
// Loaded, the world may hold part of the file and must be reset again.
LoadResult load_game(World& world, const std::string& path);

}  // namespace bm
