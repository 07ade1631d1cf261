#pragma once
// The World's saved game and high scores kept in the real files under
// data/save/. Whatever goes wrong with them is told to the player (and the
// error log): a file that cannot be read whole is moved aside, never played
// on, and the game goes on as if it were absent; a file that cannot be
// written keeps its old version.

#include <functional>
#include <string>
#include <utility>

#include "persist/compressed_file.h"
#include "persist/saved_game.h"
#include "world/game_store.h"
#include "world/units.h"

namespace bm {

// Shows the player a caption and a text (the game: a message box).
using TellPlayer = std::function<void(const std::string& caption, const std::string& text)>;

class FileGameStore final : public GameStore {
public:
    // The game passes zlib_failure_ends_program (shell) and a message box.
    explicit FileGameStore(ZlibFailure on_zlib_error = {}, TellPlayer tell = {})
        : on_zlib_error_(std::move(on_zlib_error)), tell_(std::move(tell)) {}

    bool load_game(World& world) override;
    void save_game(World& world) override;
    void load_scores(World& world) override;
    void save_scores(World& world) override;
    // The roll on its own, for the high-score screen: never into a world.
    // A damaged roll is set aside, as when a game reads it.
    void read_roll(const Definitions& defs, AdventurerList& roll);
    // The end of a game: it can no longer be continued. A missing file is no error.
    void delete_game() override;

    std::string save_path = SAVE_PATH;
    std::string score_path = SCORE_PATH;

private:
    // Moves a damaged file aside (to PATH.damaged-DATE) and says so.
    void set_aside(const std::string& path, const std::string& problem, const std::string& consequence);
    void tell(const std::string& caption, const std::string& text);

    ZlibFailure on_zlib_error_;
    TellPlayer tell_;
};

// The name a damaged file is moved to: PATH.damaged-YYYYMMDD-HHMMSS, with a
// number added when that is taken.
std::string damaged_file_name(const std::string& path);

}  // namespace bm
