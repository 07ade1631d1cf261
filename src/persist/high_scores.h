#pragma once
// The roll of every adventurer who ever entered the player's caves,
// data/save/score.dat: rewritten when a game ends, read back at the start of
// every new game (so old adventurers keep their ids and can return) and by
// the high-score screen.

#include <string>

#include "persist/compressed_file.h"
#include "persist/saved_game.h"
#include "world/units.h"

namespace bm {

class Definitions;
class World;

// Writes every adventurer of the world, its known pits and target
// announcement cleared first so both start fresh next game. False when the
// file could not be opened or written; the old roll then stays as it was.
bool save_scores(World& world, const std::string& path, const ZlibFailure& on_zlib_error,
                 std::string* problem = nullptr);
// Appends the roll's adventurers to the world and moves its adventurer
// counter past their ids. When the file is damaged nothing is appended and
// the counter stays.
LoadResult load_scores(World& world, const std::string& path);
// The roll on its own, in file order, for showing; `roll` is left empty when
// the file is missing or damaged.
LoadResult read_roll(const std::string& path, const Definitions& defs, AdventurerList& roll);

}  // namespace bm
