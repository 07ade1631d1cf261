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
#include "persist/game_account.h"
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
    // The roll first, written whole, and only then the save removed; a roll
    // that cannot be written leaves the finished game in the save, and the
    // next start writes its roll again.
    void finish_game(World& world) override;

    std::string save_path = SAVE_PATH;
    std::string score_path = SCORE_PATH;
    // When set: a saved game and roll read in place of the missing ones at
    // save_path and score_path, from a folder this run cannot write to. They
    // are dropped at this run's first write, which takes their place.
    std::string read_save_path;
    std::string read_score_path;
    const std::string& reading_save_path() const { return read_save_path.empty() ? save_path : read_save_path; }

    // The guided game's account beside the save: written after each save
    // while `accounts.current` is set (removed when it is not, so no older
    // account outlives a save made without one), read with the save into
    // `accounts.resumed`, removed with the save.
    AccountShelf accounts;

private:
    // A finished game found in the save: its roll (retired when it ended) is
    // written now. When that fails again, its adventurers are held for the
    // game about to begin, so its saves and its end keep them.
    void record_finished_game(World& world);
    // Holds the roll to what the game can read back, telling the player.
    void trim_roll(World& world);
    // Moves a damaged file aside (to PATH.damaged-DATE) and says so.
    void set_aside(const std::string& path, const LoadResult& result, const std::string& consequence);
    void tell(const std::string& caption, const std::string& text);
    // This run writes: the files of the folder it cannot write to are no
    // longer the newest.
    void stop_reading_elsewhere();
    void save_account(World& world);

    ZlibFailure on_zlib_error_;
    TellPlayer tell_;
    AdventurerList held_roll_;
    int32_t held_next_adventurer_id_ = 0;
};

// The name a damaged file is moved to: PATH.damaged-YYYYMMDD-HHMMSS, with a
// number from 2 to 999 added when that is taken; empty when all are, so no
// earlier copy is ever replaced.
std::string damaged_file_name(const std::string& path);
std::string damaged_file_name(const std::string& path, const std::string& stamp);

}  // namespace bm
