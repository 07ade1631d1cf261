#pragma once
// The World's saved game and high scores kept in the real files under
// data/save/.

#include <string>
#include <utility>

#include "persist/compressed_file.h"
#include "persist/saved_game.h"
#include "world/game_store.h"

namespace bm {

class FileGameStore final : public GameStore {
public:
    // The game passes zlib_failure_ends_program (platform).
    explicit FileGameStore(ZlibFailure on_zlib_error = {}) : on_zlib_error_(std::move(on_zlib_error)) {}

    bool load_game(World& world) override;
    void save_game(World& world) override;
    void load_scores(World& world) override;
    void save_scores(World& world) override;
    // The end of a game: it can no longer be continued. A missing file is no error.
    void delete_game() override;

    std::string save_path = SAVE_PATH;
    std::string score_path = SCORE_PATH;

private:
    ZlibFailure on_zlib_error_;
};

}  // namespace bm
