#include "persist/file_game_store.h"

#include "persist/high_scores.h"
#include "platform/files.h"

namespace bm {

bool FileGameStore::load_game(World& world) { return bm::load_game(world, save_path, on_zlib_error_); }

// The game has no way to report a failed save; the old file is then still whole.
void FileGameStore::save_game(World& world) { bm::save_game(world, save_path, on_zlib_error_); }

void FileGameStore::load_scores(World& world) { bm::load_scores(world, score_path, on_zlib_error_); }

void FileGameStore::save_scores(World& world) { bm::save_scores(world, score_path, on_zlib_error_); }

void FileGameStore::delete_game() { platform::remove_file(save_path); }

}  // namespace bm
