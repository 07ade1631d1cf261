#pragma once
// A run of the game with its recording around it: recording a game as it is
// played, or playing a recording back. main() chooses which.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "shell/step.h"

namespace bm {

// Runs the game on `system`, recorded when the run records: a window or a
// terminal records every run into the save folder's recordings/ (when there
// is a save folder); any run records to --record FILE. A scripted headless
// run records only when asked, as its script already is its recording and
// tools that run it expect no new files. Answers the exit status.
int run_game_recorded(platform::Platform& system, const platform::LaunchOptions& options,
                      const std::string& command_line, const std::string& game_version);

// Plays --replay FILE back: headless it dumps the final screen, in a window
// or a terminal it shows the game. Answers the exit status (3 out of step,
// 4 refused). Nothing of the player's is written.
int run_replay(const platform::LaunchOptions& options, const std::string& game_version,
               platform::KeyTokenResolver resolver);

// Plays the newest recording of whole sittings in the save folder's
// recordings/ (a finished one, or `own`, this run's) in the viewer from
// inside a running game, on the real back end `system` (the run's own
// recording is not to hold it), and returns when the viewer leaves it; a
// message box says why when there is none to play (`recording_problem`: why
// this run's own could not be made, when it could not). Writes nothing.
void watch_newest_recording(platform::Platform& system, const std::string& game_version,
                            const std::string& recording_problem = "", const std::string& own = "");
// Whether the menus offer watching the last game: a recording of whole
// sittings waits (`own`, or a finished one), or this run's recording failed
// (`problem`), which watching then tells.
bool offer_watching(const std::string& own, const std::string& problem);

namespace record {
struct Recording;
class RecordingWriter;
class RecordingPlatform;
class ReplayPlatform;
}  // namespace record
class Game;
class InputTap;
class CarvedCaves;
class QuietLogs;

// A recording played back one step at a time, never waiting: what
// play_recording runs to the end, and what a driver that owns the loop (a
// web page) steps itself. The games it plays again from the start follow in
// the same steps. The recording must outlive it.
class RecordingPlayback {
public:
    // `more_follows`: the next sitting of the same game plays after it.
    RecordingPlayback(platform::Platform& system, const record::Recording& recording, bool watched, std::FILE* dump_out,
                      bool inside_game, bool more_follows = false);
    ~RecordingPlayback();
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;

    StepResult step();
    // Between steps, as the game would wait: the replay answers the wait.
    void wait(uint32_t timeout_ms);
    // Once a step answers `finished`: the last game's exit status.
    int exit_status() const { return status_; }
    // Whether the viewer left before the end.
    bool viewer_left() const;

private:
    void start_game();

    // The logs stay quiet while it plays (the recorded game's are that game's).
    std::unique_ptr<QuietLogs> quiet_;
    const record::Recording& recording_;
    bool watched_;
    bool more_follows_;
    std::unique_ptr<record::ReplayPlatform> replay_;
    // Kept across the games played again from the start, which carve the same caves.
    std::unique_ptr<CarvedCaves> carved_;
    std::map<std::string, std::string> files_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<InputTap> tap_;  // the game's, gone before it
    bool done_ = false;
    int status_ = 0;
};

// The newest recording of the save folder's recordings/, read whole for
// watching inside a running game; null when there is none or it is refused,
// and a message box says why.
// `recording_problem`: as for watch_newest_recording.
std::unique_ptr<record::Recording> newest_recording_to_watch(platform::Platform& system,
                                                             const std::string& game_version,
                                                             const std::string& recording_problem = "");

// The same recorded run for a driver that owns the loop (a web page): one
// step at a time, never waiting. Records where run_game_recorded would.
class RecordedGame {
public:
    RecordedGame(platform::Platform& system, const platform::LaunchOptions& options, const std::string& command_line,
                 const std::string& game_version);
    ~RecordedGame();
    RecordedGame(const RecordedGame&) = delete;
    RecordedGame& operator=(const RecordedGame&) = delete;

    StepResult step();
    // Turns written to the recording so far (none when not recording).
    uint32_t turns_recorded() const;
    // Where it records; empty when it does not.
    std::string recording() const;
    Game& game() { return *game_; }
    // Whether the player asked to watch the last game since this was last
    // asked: the driver plays it (newest_recording_to_watch) between steps.
    bool take_watch_request() { return std::exchange(watch_wanted_, false); }

private:
    bool watch_wanted_ = false;
    std::unique_ptr<record::RecordingWriter> writer_;
    std::unique_ptr<record::RecordingPlatform> recorder_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<InputTap> tap_;
};

// Plays a recording read whole on `system`: watched (the viewer's controls
// and status line) or not; `dump_out` takes the final screen when set.
// `inside_game`: watched from a running game, whose window and sound stay its own.
// Watched, it keeps a keyframe every `keyframe_turns` turns (none at 0), so
// going back or jumping replays at most that many turns from the nearest.
inline constexpr uint32_t KEYFRAME_TURNS = 250;
// The most keyframes kept, and the most memory they take: past either every
// other one goes and the spacing doubles.
inline constexpr size_t MAX_KEYFRAMES = 512;
inline constexpr size_t MAX_KEYFRAME_BYTES = size_t{32} << 20;
int play_recording(platform::Platform& system, const record::Recording& recording, bool watched, std::FILE* dump_out,
                   bool inside_game = false, uint32_t keyframe_turns = KEYFRAME_TURNS);

}  // namespace bm
