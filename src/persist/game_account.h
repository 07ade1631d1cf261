#pragma once
// The guided game's account of a game, kept beside its save (save.dat's
// name with ".account" after it): the message history, the turns played and
// the figures the game-over summary adds up. It is written whole, after the
// save, through the same compressed file, and removed with the save. It
// carries a fingerprint of the world it was written with, so an account that
// does not belong to the save beside it (its write failed, a crash came
// between the two, an older game's was left) is never taken up; a missing or
// damaged one costs only itself, never the game.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persist/compressed_file.h"

namespace bm {

class World;

struct LoggedMessage {
    int32_t turn = 0;
    std::string text;
};

// An adventurer that killed kobolds, by record id.
struct KoboldKiller {
    int32_t adventurer = -1;
    int32_t kobolds = 0;
    std::string told_as;  // the name the latest kill message gave
};

struct GameAccount {
    int32_t turns = 0;
    int32_t slain_by_critters = 0;
    int32_t slain_by_pits = 0;
    int32_t promotions = 0;
    std::vector<KoboldKiller> killers;
    std::vector<LoggedMessage> history;  // oldest first
};

// Written at the head of the account, apart from the save's own number.
inline constexpr int32_t ACCOUNT_FORMAT_VERSION = 1;
// The most messages an account holds; an older game's longer history keeps its newest.
inline constexpr size_t ACCOUNT_HISTORY_LIMIT = 500;

std::string account_path(const std::string& save_path);

// What the save holds that changes as the game is played: the cave's name,
// the world's counters and every unit's place.
uint64_t world_fingerprint(const World& world);

// Replaces the account beside a save; false (and `problem`) when it could not
// be written, the old file then untouched.
bool save_account(const GameAccount& account, uint64_t fingerprint, const std::string& path,
                  const ZlibFailure& on_zlib_error, std::string* problem = nullptr);
// The account at `path` when it is whole and was written with `fingerprint`;
// `problem` says why not when the file is there but not taken.
std::optional<GameAccount> load_account(const std::string& path, uint64_t fingerprint, std::string* problem = nullptr);

// Between the screen that keeps a game's account and the store that writes
// it beside the save.
struct AccountShelf {
    // Set by the screen of a game that keeps an account: the account as it
    // stands, or nothing once that screen is gone.
    std::function<std::optional<GameAccount>()> current;
    // Read with the save just loaded, when it belongs to it, for the screen to take up.
    std::optional<GameAccount> resumed;
};

}  // namespace bm
