#include "persist/file_game_store.h"

#include <chrono>
#include <cstdio>

#include "content/text.h"
#include "persist/high_scores.h"
#include "platform/files.h"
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
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; platform::exists(name) && n < 1000; ++n) name = base + "-" + std::to_string(n);
    return name;
}

void FileGameStore::tell(const std::string& caption, const std::string& text) {
    log_error(caption + ": " + text);
    if (tell_) tell_(caption, text);
}

void FileGameStore::set_aside(const std::string& path, const std::string& problem, const std::string& consequence) {
    std::string text = path + " could not be read whole (" + problem + ")";
    if (files_kept_in_memory()) {
        // A replay's copy: the player's own file on disk is not this one.
        remove_compressed_file(path);
        tell("Damaged file", text + ". " + consequence);
        return;
    }
    const std::string aside = damaged_file_name(path);
    std::string reason;
    if (platform::rename_file(path, aside, reason)) {
        text += "; it was moved to " + aside + ". ";
    } else {
        text += " and could not be moved aside (" + reason + "). ";
    }
    tell("Damaged file", text + consequence);
}

bool FileGameStore::load_game(World& world) {
    const LoadResult result = bm::load_game(world, save_path);
    if (result.status == LoadStatus::Loaded) return true;
    // Nothing of a file that did not load whole is played on.
    world.reset();
    if (result.status == LoadStatus::Damaged) set_aside(save_path, result.problem, "A new game begins.");
    return false;
}

void FileGameStore::save_game(World& world) {
    std::string problem;
    if (!bm::save_game(world, save_path, on_zlib_error_, &problem))
        tell("Not saved", "The game was not saved to " + save_path + " (" + problem + "). The last save is unchanged.");
}

void FileGameStore::load_scores(World& world) {
    const LoadResult result = bm::load_scores(world, score_path);
    if (result.status == LoadStatus::Damaged)
        set_aside(score_path, result.problem, "The high scores start afresh.");
}

void FileGameStore::save_scores(World& world) {
    std::string problem;
    if (!bm::save_scores(world, score_path, on_zlib_error_, &problem))
        tell("Not saved", "The high scores were not saved to " + score_path + " (" + problem +
                              "). The last high scores are unchanged.");
}

void FileGameStore::delete_game() {
    if (!remove_compressed_file(save_path))
        tell("Not saved", "The finished game could not be removed from " + save_path +
                              "; it will not be continued.");
}

}  // namespace bm
