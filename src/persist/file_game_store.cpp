#include "persist/file_game_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "content/text.h"
#include "persist/high_scores.h"
#include "system/files.h"
#include "world/world.h"

namespace bm {

std::string damaged_file_name(const std::string& path) {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return damaged_file_name(path, stamp);
}

std::string damaged_file_name(const std::string& path, const std::string& stamp) {
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; platform::exists(name); ++n) {
        if (n >= 1000) return "";
        name = base + "-" + std::to_string(n);
    }
    return name;
}

void FileGameStore::tell(const std::string& caption, const std::string& text) {
    log_error(caption + ": " + text);
    if (tell_) tell_(caption, text);
}

void FileGameStore::set_aside(const std::string& path, const LoadResult& result, const std::string& consequence) {
    // A file that cannot even be opened is not known to be damaged; it is
    // moved aside all the same, so the next write cannot replace it.
    const bool unreadable = result.status == LoadStatus::Unreadable;
    if (files_kept_in_memory()) {
        // A replay's copy: the player's own file on disk is not this one,
        // so the words speak of the recording's.
        remove_compressed_file(path);
        const bool save = path == save_path || path == read_save_path;
        tell("Damaged recording", std::string("The recorded game's ") + (save ? "save" : "high-score roll") +
                                      " was damaged (" + result.problem + "): the recorded game " +
                                      (save ? "began anew." : "began without it."));
        return;
    }
    std::string text =
        path + (unreadable ? " could not be read (" : " could not be read whole (") + result.problem + ")";
    const std::string aside = damaged_file_name(path);
    std::string reason = "every name for it this second is taken";
    if (!aside.empty() && platform::rename_file(path, aside, reason)) {
        text += "; it was moved to " + aside + ". ";
    } else {
        text += " and could not be moved aside (" + reason + "). ";
    }
    tell(unreadable ? "Unreadable file" : "Damaged file", text + consequence);
}

void FileGameStore::stop_reading_elsewhere() {
    read_save_path.clear();
    read_score_path.clear();
}

bool FileGameStore::load_game(World& world) {
    const std::string path = reading_save_path();
    accounts.resumed.reset();
    const LoadResult result = bm::load_game(world, path);
    if (result.status == LoadStatus::Loaded) {
        std::string problem;
        accounts.resumed = load_account(account_path(path), world_fingerprint(world), &problem);
        // The game goes on all the same, its history from here on.
        if (!problem.empty())
            log_error("The messages of the saved game were not read from " + account_path(path) + " (" + problem +
                      ").");
        return true;
    }
    if (result.status == LoadStatus::Finished) record_finished_game(world);
    // Nothing of a file that did not load whole is played on.
    world.reset();
    if (result.status == LoadStatus::Damaged || result.status == LoadStatus::Unreadable)
        set_aside(path, result, "A new game begins.");
    return false;
}

void FileGameStore::record_finished_game(World& world) {
    // Its adventurers retired before it was kept, so writing them is all that
    // is left: running the retirement again would count their fights twice.
    stop_reading_elsewhere();
    trim_roll(world);
    std::string problem;
    if (bm::save_scores(world, score_path, on_zlib_error_, &problem)) {
        if (files_kept_in_memory())
            tell("High scores", "The recorded game began after a finished one, whose adventurers joined the roll.");
        else
            tell("High scores", "The adventurers of the game that ended last were written to " + score_path +
                                    " now; its save " + save_path + " goes.");
        delete_game();
        return;
    }
    tell("Not saved", "The high scores were still not saved to " + score_path + " (" + problem +
                          "). The finished game stays in " + save_path +
                          ", and its adventurers join the new game's roll.");
    held_roll_ = std::move(world.adventurers);
    world.adventurers.clear();
    held_next_adventurer_id_ = world.next_adventurer_id;
}

void FileGameStore::trim_roll(World& world) {
    const int32_t dropped = bm::trim_roll(world);
    if (dropped > 0)
        tell("High scores", "The roll of adventurers grew past " + std::to_string(MAX_ROLL_BYTES) + " bytes; its " +
                                std::to_string(dropped) + " oldest left it, so the game can read its files back.");
}

void FileGameStore::save_game(World& world) {
    stop_reading_elsewhere();
    trim_roll(world);
    std::string problem;
    if (!bm::save_game(world, save_path, on_zlib_error_, &problem)) {
        tell("Not saved", "The game was not saved to " + save_path + " (" + problem + "). The last save is unchanged.");
        return;
    }
    save_account(world);
}

void FileGameStore::save_account(World& world) {
    const std::string path = account_path(save_path);
    const std::optional<GameAccount> account = accounts.current ? accounts.current() : std::nullopt;
    if (!account) {
        remove_compressed_file(path);
        return;
    }
    std::string problem;
    if (bm::save_account(*account, world_fingerprint(world), path, on_zlib_error_, &problem)) return;
    // The save is whole; only its messages are lost, and the old account,
    // of another save, must not be taken for them.
    remove_compressed_file(path);
    log_error("The messages of the game were not saved to " + path + " (" + problem + ").");
}

void FileGameStore::load_scores(World& world) {
    if (!held_roll_.empty()) {
        // The roll of a finished game that could not be written: it is the
        // newest roll there is.
        for (auto& adventurer : held_roll_) world.adventurers.push_back(std::move(adventurer));
        held_roll_.clear();
        world.next_adventurer_id = std::max(world.next_adventurer_id, held_next_adventurer_id_);
        return;
    }
    const std::string& path = read_score_path.empty() ? score_path : read_score_path;
    const LoadResult result = bm::load_scores(world, path);
    if (result.status == LoadStatus::Damaged || result.status == LoadStatus::Unreadable)
        set_aside(path, result, "The high scores start afresh.");
}

void FileGameStore::read_roll(const Definitions& defs, AdventurerList& roll) {
    const std::string& path = read_score_path.empty() ? score_path : read_score_path;
    const LoadResult result = bm::read_roll(path, defs, roll);
    if (result.status == LoadStatus::Damaged || result.status == LoadStatus::Unreadable)
        set_aside(path, result, "The high scores start afresh.");
}

void FileGameStore::save_scores(World& world) {
    stop_reading_elsewhere();
    trim_roll(world);
    std::string problem;
    if (!bm::save_scores(world, score_path, on_zlib_error_, &problem))
        tell("Not saved", "The high scores were not saved to " + score_path + " (" + problem +
                              "). The last high scores are unchanged.");
}

void FileGameStore::finish_game(World& world) {
    // A game read from elsewhere that ends without anyone to record still
    // leaves a roll here, so that old save is never read again.
    const bool read_elsewhere = !read_save_path.empty();
    stop_reading_elsewhere();
    if (!world.adventurers.empty() || read_elsewhere) {
        trim_roll(world);
        std::string problem;
        if (!bm::save_scores(world, score_path, on_zlib_error_, &problem)) {
            // The finished game is now the only record of its adventurers.
            std::string kept_problem;
            if (bm::save_game(world, save_path, on_zlib_error_, &kept_problem)) {
                tell("Not saved", "The high scores were not saved to " + score_path + " (" + problem +
                                      "). The finished game is kept in " + save_path +
                                      ", and the next start writes its adventurers to the high scores.");
            } else {
                tell("Not saved", "The high scores were not saved to " + score_path + " (" + problem +
                                      "), nor the finished game to " + save_path + " (" + kept_problem +
                                      "). The last high scores and the last save are unchanged.");
            }
            return;
        }
    }
    delete_game();
}

void FileGameStore::delete_game() {
    if (!remove_compressed_file(save_path))
        tell("Not saved", "The finished game could not be removed from " + save_path + "; it will not be continued.");
    remove_compressed_file(account_path(save_path));
}

}  // namespace bm
