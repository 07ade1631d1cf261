#pragma once
// Playing a recording back: a Platform that answers every question the game
// asks of the machine from the recording, in the order it was recorded,
// while whatever the game shows still goes to the real back end. The game
// runs unchanged on top of it; the first answer it asks for that the
// recording does not hold next (or a turn whose check differs) is the point
// where the replay fell out of step, and the replay stops there.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cells.h"
#include "platform/forwarding_platform.h"
#include "platform/platform.h"
#include "platform/silent_audio.h"
#include "record/recording_format.h"
#include "record/replay_controls.h"
#include "system/files.h"

namespace bm::record {

using InputFileHandle = std::shared_ptr<platform::InputFile>;

// A recording checked and ready to play. It is read as it plays: its header
// and first events when it is opened, then a part at a time as the replay
// comes near the end of what was read, so a huge one shows its first frame
// as soon as a small one does, and leaving it stops the reading.
struct Recording {
    Header header;
    mutable std::string bytes;  // what has been read so far
    size_t body_at = 0;
    mutable size_t end = 0;  // where the events read so far that may be played end

    // Reads the next part and finds how far it may be played; false when
    // nothing more is to come. Const, as the players hold it so: only the
    // part read grows.
    bool read_more() const;
    // Parts of the file are still to be read.
    bool more_to_read() const { return reading_ && !reading_->done; }
    // Where the file turned out to be damaged, once read that far; 0 while not.
    size_t damaged_at() const { return reading_ ? reading_->bad_at : 0; }

    struct Reading {
        InputFileHandle file;
        size_t scanned_to = 0;  // every event before here has been looked at
        size_t bad_at = 0;
        bool done = false;
    };
    std::shared_ptr<Reading> reading_;
};

// Why a recording cannot be played here: one sentence, or empty when it can.
// `game_version` is this program's; the data files must hash here as they
// did where it was played, together with the settings it carries.
std::string read_recording(const std::string& path, const std::string& game_version, Recording& recording);
// Reads only as much of an open recording as its header takes, into `bytes`.
HeaderStatus read_header(platform::InputFile& file, std::string& bytes, Header& header, size_t& body_at);

// The one presenter the real back end is given while a recording is watched:
// it passes each frame to the presenter of the game now playing, and, as a
// game played again from the start keeps the window, hands the window's
// drawing device from the game that ended to the one that begins.
class PresenterRelay final : public platform::FramePresenter {
public:
    void window_opened(platform::Graphics& graphics) override;
    void window_closing(platform::Graphics& graphics) override;
    bool draw(const platform::Frame& frame, platform::Graphics& graphics) override;
    bool draws_pixels() const override { return current_ && current_->draws_pixels(); }
    bool draw_pixels(const platform::Frame& frame, platform::PixelSurface& surface,
                     std::vector<platform::SurfaceRect>& changed) override {
        return current_ && current_->draw_pixels(frame, surface, changed);
    }
    void hand_over(platform::FramePresenter* next);

private:
    platform::FramePresenter* current_ = nullptr;
    platform::Graphics* graphics_ = nullptr;  // while a window is open
    bool opened_ = false;                     // current_ was given graphics_
};

// Where a replay stands in its recording: enough, with the game's own state
// kept beside it, to take the replay up again there in a game built afresh.
struct ReplayPlace {
    EventDecoder decoder;
    Event next;
    bool has_next = false;
    uint32_t turns = 0;
    int frames = 0;
    uint32_t last_tick = 0;
    int64_t counter = 0;
};

class ReplayPlatform final : public platform::ForwardingPlatform {
public:
    // `dump_out` (when set) receives the final screen as a headless dump does.
    ReplayPlatform(platform::Platform& inner, const Recording& recording, std::FILE* dump_out);
    ~ReplayPlatform() override;

    // The next recorded event when it is of `kind` (what the game made of
    // its input, which is recorded only where it changed); false otherwise.
    bool take_if(EventKind kind, Event& event);

    // The game's turn ended, with its check.
    void turn_ended(uint32_t check);
    // Whether the turn ending next wants its check: a turn already checked
    // once, played again to step back, plays the same recorded answers on
    // the same start and needs none.
    bool check_wanted() const { return turns_ + 1 > checked_to_; }
    // The turn the replay fell out of step in; 0 while it is in step.
    uint32_t out_of_step_turn() const { return out_of_step_turn_; }
    uint32_t turns_played() const { return turns_; }
    int frames_played() const { return frames_; }
    // The recording has been played to its end.
    bool at_end() const { return ended_; }

    // Watched in a window or a terminal: the viewer's keys (taken from the
    // real back end, never given to the game) pause, change the speed and
    // seek; frames run at the recorded pace; the viewer's bar and the
    // game's own bottom row (its messages) take turns on the bottom row;
    // the end of the recording waits for the viewer to leave. `redraw`
    // hands the back end a grid to show again when nothing else would (the
    // bar changed while paused, the game over).
    void watch(std::function<void(const platform::CellGrid&)> redraw);
    // The grid with what the viewer lays over it: the bar on the bottom row
    // when it shows, the list of keys when asked for.
    std::vector<platform::Cell> with_status(const platform::CellGrid& grid) const;
    // Watched, the recorded game has ended (its recorded Quit, its last
    // kobold gone): its last frame stays, with "End of the recording", until
    // the viewer leaves or goes back (restart_wanted()). The window stays
    // open for it.
    void hold_at_end();
    // Going back: the game ended to be played again from the start, to the
    // turn the viewer asked for. rewind() readies the recording for that.
    bool restart_wanted() const { return restart_; }
    void rewind();
    // The turn the viewer asked to go to (ReplayControls' target).
    int64_t target() const { return controls_.target(); }
    // Played again from a keyframe rather than from turn 0: where the replay
    // stood there, and taking it up there.
    ReplayPlace place() const;
    void resume_at(const ReplayPlace& place);
    // Asks for the game to be played again from the start (a keyframe that
    // could not be restored), to the same turn.
    void restart() { restart_ = true; }
    // Told as each frame starts, before its recorded frame is taken: the one
    // moment a keyframe is taken or restored.
    std::function<void()> frame_starting;
    // Watched from inside a running game: the game's window, its drawing
    // and its sound device are that game's, so the replay keeps the window
    // open, leaves the drawing as it is and plays no sound.
    void watch_inside_game();
    // Watched, a recording that another follows (the next sitting of the
    // same game) ends at its end instead of waiting there for the viewer.
    void set_more_follows(bool more) { more_follows_ = more; }
    // The turns the game's earlier sittings played before this recording
    // began: the status line counts on from them, so a game watched across
    // its sittings shows its turns going on.
    void set_turns_before(uint32_t turns) { turns_before_ = turns; }
    // The viewer left (Escape, the window closed): nothing after is watched.
    bool viewer_left() const { return controls_.leaving(); }

    bool create_window(const platform::WindowRequest& request) override;
    void destroy_window() override;
    // Inside a game, the display stays as that game set it.
    // What the recorded game was told, whatever this display answers; the
    // viewer's own display still follows outside a game.
    bool change_display_mode(int width, int height, int bits) override;
    bool sizable_window() const override { return recording_.header.sizable_window; }
    // The Settings screen offers what the recorded game's back end could change.
    platform::LiveAbilities live_abilities() const override { return recording_.header.abilities; }
    void restore_display_mode() override {
        if (!inside_game_) inner_.restore_display_mode();
    }
    bool set_desktop_fullscreen(bool on) override;
    bool peek_message(platform::Message& out) override;
    // Headless, nothing is waited for: the recording says what came next.
    void wait_for_event(uint32_t timeout_ms) override;
    // The recording holds the messages the game posted, where it took them.
    void post_message(const platform::Message&) override {}
    uint16_t key_state(int key) override;
    uint32_t tick_count() override;
    // Headless, every frame is due at once: the recording says when frames
    // ran. Watched, frames are due at the viewer's pace.
    int64_t counter() override;
    uint32_t seed_tick_count() override;
    void frame_started() override;
    platform::Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    // Kept for the final dump; watched, shown with the status line over the
    // bottom row, and not shown at all while seeking.
    void present_frame(const platform::Frame& frame) override;
    // The recorded game's keeper of a game being played is not the real
    // back end's to call: nothing of the player's is kept by a replay.
    void set_session_keeper(std::function<void()>) override {}
    void set_frame_presenter(platform::FramePresenter* presenter) override;
    platform::AudioDevice& audio() override;
    // 3 when the replay fell out of step; otherwise the final screen is
    // dumped and the game's own status answered.
    int exit_status(int game_status) override;

private:
    // The next recorded event, or null at the end of the recording.
    const Event* upcoming();
    // Takes the next event when it is of `kind`; otherwise the replay is out of step.
    bool take(EventKind kind, Event& event);
    void fall_out_of_step();
    // Watched: whether the next frame may run now.
    bool frame_due();
    bool seeking() const;
    // Takes the viewer's keys from the real back end.
    void take_viewer_input();
    // Watched, while the recording is read on: whether the viewer left.
    bool leaving_while_reading();
    // Whether the viewer's bar is on the bottom row now: while paused, typing,
    // at the end or out of step, and for a moment after each of the viewer's
    // keys; otherwise the game's own row shows.
    bool bar_shown() const;
    // What the viewer lays over the game now, to tell when it changed.
    std::string overlay() const;
    double seconds() const;

    const Recording& recording_;
    EventDecoder decoder_;
    Event next_;
    bool has_next_ = false;
    bool ended_ = false;
    uint32_t out_of_step_turn_ = 0;
    uint32_t turns_ = 0;
    uint32_t checked_to_ = 0;  // every turn to here was checked, whatever rewinds since
    int frames_ = 0;
    uint32_t last_tick_ = 0;
    int64_t counter_ = 0;
    int64_t counter_step_ = 1;
    std::FILE* dump_out_;
    std::vector<platform::Cell> cells_;
    int columns_ = 0, rows_ = 0;

    bool watched_ = false;
    std::function<void(const platform::CellGrid&)> redraw_;
    double last_key_at_ = 0;
    // Played again from the start: frames run until one is shown, so even
    // turn 0 shows the game's first screen.
    bool frame_wanted_ = false;
    ReplayControls controls_;
    std::string shown_status_;
    int64_t last_frame_at_ = 0;
    bool restart_ = false;
    bool keep_window_ = false;
    bool inside_game_ = false;
    bool more_follows_ = false;
    uint32_t turns_before_ = 0;
    platform::SilentAudio silence_;
    PresenterRelay relay_;
    bool relay_given_ = false;
};

// Exit statuses of a headless replay.
inline constexpr int REPLAY_OUT_OF_STEP = 3;
inline constexpr int REPLAY_REFUSED = 4;

}  // namespace bm::record
