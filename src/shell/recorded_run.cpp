#include "shell/recorded_run.h"

#include <cstdio>
#include <map>
#include <memory>

#include "content/text.h"
#include "persist/compressed_file.h"
#include "persist/saved_game.h"
#include "system/files.h"
#include "system/paths.h"
#include "record/play_data.h"
#include "record/recorder.h"
#include "record/recordings_folder.h"
#include "record/replayer.h"
#include "record/turn_check.h"
#include "shell/game.h"
#include "shell/play_settings.h"
#include "world/carved_caves.h"

namespace bm {

namespace {

// A file the game starts from, as it is now, for a recording's header.
bool carried_file(const std::string& path, std::string& bytes) {
    std::string reason;
    if (path.empty()) return false;
    return platform::read_whole_file(path, record::MAX_CARRIED_FILE_BYTES, bytes, reason) == platform::ReadStatus::Read;
}

// Where this run records, or empty when it does not; `problem` says why a
// run that should record cannot.
std::string recording_path(const platform::LaunchOptions& options, bool& in_folder, std::string& problem) {
    in_folder = false;
    if (!options.record_path.empty()) return options.record_path;
    if (!platform::back_end_traits(options).records_every_run) return "";
    const std::string save_folder = platform::write_path("data/save");
    if (save_folder.empty()) return "";
    const std::string folder = save_folder + "/" + record::RECORDINGS_FOLDER;
    platform::make_directory(save_folder);
    if (!platform::make_directory(folder)) {
        const std::string what = platform::what_is_at(folder);
        problem = platform::shown_path(folder) + " is " +
                  (what == "missing" ? std::string("not there and cannot be made")
                   : what.empty()    ? std::string("a file, not a folder")
                                     : what + ", not a folder");
        return "";
    }
    if (!platform::folder_writable(folder)) {
        problem = platform::shown_path(folder) + " cannot be written";
        return "";
    }
    // What killed runs and squatters left there: a new name is never one of theirs.
    platform::clear_leftovers(folder, true);
    // Room for this run's among the ones kept.
    record::prune_recordings(folder, record::RECORDINGS_KEPT - 1);
    const std::string path = record::new_recording_path(folder, &problem);
    in_folder = !path.empty();
    return path;
}

// The player hears of a recording that cannot be made once, in the words
// the game uses: this run's, never an old one's.
std::string not_recorded(const std::string& problem) { return "This game is not being recorded: " + problem + "."; }

// What a recording of this run starts with.
record::Header recording_header(platform::Platform& system, const platform::LaunchOptions& options,
                                const std::string& command_line, const std::string& game_version) {
    record::Header header;
    header.game_version = game_version;
    header.seed = options.seed;
    header.play_settings = current_play_settings(system);
    header.data_hash = record::play_data_hash(header.play_settings);
    header.command_line = command_line;
    header.has_roll = carried_file(platform::write_path(SCORE_PATH), header.roll);
    header.has_saved_game = carried_file(platform::write_path(SAVE_PATH), header.saved_game);
    header.sizable_window = system.sizable_window();
    return header;
}

// The one line a replay leaves in the logs; the rest of what the recorded
// game would log is that game's (play_recording keeps the logs quiet).
void log_replay(const std::string& path) { log_game("Replay of " + log_safe(path)); }

}  // namespace

std::unique_ptr<record::Recording> newest_recording_to_watch(platform::Platform& system,
                                                             const std::string& game_version,
                                                             const std::string& recording_problem) {
    const std::string save_folder = platform::write_path("data/save");
    const std::string path =
        save_folder.empty() ? "" : record::newest_recording(save_folder + "/" + record::RECORDINGS_FOLDER);
    if (path.empty()) {
        system.message_box("Burrowmire", recording_problem.empty()
                                              ? "No game has been recorded yet."
                                              : "No recorded game can be watched: " + recording_problem + ".");
        return nullptr;
    }
    auto recording = std::make_unique<record::Recording>();
    const std::string refusal = record::read_recording(path, game_version, *recording);
    if (!refusal.empty()) {
        system.message_box("Burrowmire", refusal);
        return nullptr;
    }
    log_replay(path);
    return recording;
}

void watch_newest_recording(platform::Platform& system, const std::string& game_version,
                            const std::string& recording_problem) {
    if (auto recording = newest_recording_to_watch(system, game_version, recording_problem))
        play_recording(system, *recording, true, nullptr, true);
}

int run_game_recorded(platform::Platform& system, const platform::LaunchOptions& options,
                      const std::string& command_line, const std::string& game_version) {
    bool in_folder = false;
    auto problem = std::make_shared<std::string>();
    const std::string path = recording_path(options, in_folder, *problem);
    auto watch = [&system, game_version, problem] { watch_newest_recording(system, game_version, *problem); };
    if (path.empty()) {
        if (!problem->empty()) {
            log_error(not_recorded(*problem));
            system.message_box("Burrowmire", not_recorded(*problem));
        }
        Game game(system, command_line);
        game.context.watch_last_game = watch;
        return game.run();
    }
    record::RecordingWriter writer(path, recording_header(system, options, command_line, game_version));
    if (in_folder) {
        writer.cave_namer = record::cave_recording_path;
        writer.new_file_only = true;
    }
    record::RecordingPlatform recorder(system, writer);
    Game game(recorder, command_line);
    game.context.watch_last_game = watch;
    game.world.turn_ended = [&game, &recorder, &writer, problem] {
        recorder.turn_ended(record::turn_check(game.random, game.world), game.world.map.cave_name);
        if (problem->empty() && !writer.problem().empty()) {
            *problem = writer.problem();
            log_error(not_recorded(*problem));
            game.context.tell("Burrowmire", not_recorded(*problem));
        }
    };
    const int status = game.run();
    // Told once: a failure the game already told is not said again here.
    if (problem->empty() && !writer.problem().empty()) {
        log_error(not_recorded(writer.problem()));
        std::fprintf(stderr, "burrowmire: %s\n", not_recorded(writer.problem()).c_str());
    }
    return status;
}

RecordedGame::RecordedGame(platform::Platform& system, const platform::LaunchOptions& options,
                           const std::string& command_line, const std::string& game_version) {
    bool in_folder = false;
    std::string problem;
    const std::string path = recording_path(options, in_folder, problem);
    if (path.empty()) {
        game_ = std::make_unique<Game>(system, command_line);
        game_->context.watch_last_game = [this] { watch_wanted_ = true; };
        return;
    }
    writer_ = std::make_unique<record::RecordingWriter>(path, recording_header(system, options, command_line, game_version));
    if (in_folder) {
        writer_->cave_namer = record::cave_recording_path;
        writer_->new_file_only = true;
    }
    recorder_ = std::make_unique<record::RecordingPlatform>(system, *writer_);
    game_ = std::make_unique<Game>(*recorder_, command_line);
    game_->context.watch_last_game = [this] { watch_wanted_ = true; };
    game_->world.turn_ended = [this] {
        recorder_->turn_ended(record::turn_check(game_->random, game_->world), game_->world.map.cave_name);
    };
}

RecordedGame::~RecordedGame() {
    // The game first: it still speaks to the recorder as it closes.
    game_.reset();
    if (writer_) {
        writer_->finish();
        if (!writer_->problem().empty()) std::fprintf(stderr, "burrowmire: %s\n", writer_->problem().c_str());
    }
}

// The recorder writes the end mark as the game ends (its exit status), not
// when this is dropped.
StepResult RecordedGame::step() { return game_->step(); }

uint32_t RecordedGame::turns_recorded() const { return writer_ ? writer_->turns() : 0; }

std::string RecordedGame::recording() const { return writer_ ? writer_->path() : std::string(); }

int run_replay(const platform::LaunchOptions& options, const std::string& game_version,
               platform::KeyTokenResolver resolver) {
    record::Recording recording;
    const std::string refusal = record::read_recording(options.replay_path, game_version, recording);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        platform::show_error_box(options, "Burrowmire", refusal);
        return record::REPLAY_REFUSED;
    }

    // Unseen, the final screen is dumped.
    const platform::BackEndTraits& back_end = platform::back_end_traits(options);
    std::string error;
    std::FILE* out = nullptr;
    if (!back_end.shows_replays) {
        out = platform::open_dump_output(options, error);
        if (!out) {
            std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
            return back_end.failed_start_status;
        }
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_file(out != stdout ? out : nullptr, std::fclose);
    std::unique_ptr<platform::Platform> system = platform::make_platform(options, resolver, error);
    if (!system) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return back_end.failed_start_status;
    }
    log_replay(options.replay_path);
    return play_recording(*system, recording, back_end.shows_replays, out);
}

RecordingPlayback::RecordingPlayback(platform::Platform& system, const record::Recording& recording, bool watched,
                                     std::FILE* dump_out, bool inside_game)
    : quiet_(std::make_unique<QuietLogs>()),
      recording_(recording),
      watched_(watched),
      replay_(std::make_unique<record::ReplayPlatform>(system, recording, dump_out)),
      carved_(std::make_unique<CarvedCaves>()) {
    if (inside_game) replay_->watch_inside_game();
}

RecordingPlayback::~RecordingPlayback() {
    if (game_) keep_files_in_memory(nullptr);
}

void RecordingPlayback::start_game() {
    // The saved game and the roll the recorded game started from, where
    // the game will look for them, and only in memory.
    files_.clear();
    if (recording_.header.has_roll) files_[platform::write_path(SCORE_PATH)] = recording_.header.roll;
    if (recording_.header.has_saved_game) files_[platform::write_path(SAVE_PATH)] = recording_.header.saved_game;
    keep_files_in_memory(&files_);

    game_ = std::make_unique<Game>(*replay_, recording_.header.command_line);
    Game& game = *game_;
    game.replaying = true;
    game.recorded_play_settings = &recording_.header.play_settings;
    game.world.map.carved = carved_.get();
    record::ReplayPlatform& replay = *replay_;
    game.world.turn_ended = [&game, &replay] {
        replay.turn_ended(replay.check_wanted() ? record::turn_check(game.random, game.world) : 0);
    };
    if (watched_) {
        replay.watch([&game](const platform::CellGrid& grid) {
            if (!game.platform.has_window()) return;
            // The last frame again; the replay lays its bar over it.
            game.shell.present_cells(grid);
            game.shell.finish_frame(grid, false);
        });
    }
}

StepResult RecordingPlayback::step() {
    if (done_) return {true, 0};
    if (!game_) start_game();
    const StepResult result = game_->step();
    if (!result.finished) return result;
    status_ = game_->exit_status();
    // The recorded game is over; its last frame waits for the viewer.
    if (watched_) replay_->hold_at_end();
    keep_files_in_memory(nullptr);
    const bool again = replay_->restart_wanted();
    if (again) replay_->rewind();
    game_.reset();
    if (!again) {
        done_ = true;
        return {true, 0};
    }
    return {false, 0};
}

void RecordingPlayback::wait(uint32_t timeout_ms) { replay_->wait_for_event(timeout_ms); }

int play_recording(platform::Platform& system, const record::Recording& recording, bool watched,
                   std::FILE* dump_out, bool inside_game) {
    RecordingPlayback playback(system, recording, watched, dump_out, inside_game);
    for (;;) {
        const StepResult result = playback.step();
        if (result.finished) return playback.exit_status();
        if (result.wait_ms > 0) playback.wait(result.wait_ms);
    }
}

}  // namespace bm
