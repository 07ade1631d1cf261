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
#include "platform/platform.h"
#include "record/recording_format.h"
#include "record/replay_controls.h"

namespace bm::record {

// A recording read whole and checked, ready to play.
struct Recording {
    Header header;
    std::string bytes;
    size_t body_at = 0;
    size_t end = 0;  // where the playable events end
};

// Why a recording cannot be played here: one sentence, or empty when it can.
// `game_version` and `data_hash` are this program's.
std::string read_recording(const std::string& path, const std::string& game_version, uint64_t data_hash,
                           Recording& recording);

class ReplayPlatform final : public platform::Platform {
public:
    // `dump_out` (when set) receives the final screen as a headless dump does.
    ReplayPlatform(platform::Platform& inner, const Recording& recording, std::FILE* dump_out);
    ~ReplayPlatform() override;

    // The game's turn ended, with its check.
    void turn_ended(uint32_t check);
    // The turn the replay fell out of step in; 0 while it is in step.
    uint32_t out_of_step_turn() const { return out_of_step_turn_; }
    uint32_t turns_played() const { return turns_; }
    int frames_played() const { return frames_; }
    // The recording has been played to its end.
    bool at_end() const { return ended_; }

    // Watched in a window or a terminal: the viewer's keys (taken from the
    // real back end, never given to the game) pause, change the speed and
    // seek; frames run at the recorded pace; the status line is drawn over
    // the bottom row; the end of the recording waits for the viewer to
    // leave. `redraw` hands the back end the last frame again when nothing
    // else would (the status line changed while paused).
    void watch(std::function<void()> redraw);
    // The grid with the status line over its bottom row.
    std::vector<platform::Cell> with_status(const platform::CellGrid& grid) const;
    // Going back: the game ended to be played again from the start, to the
    // turn the viewer asked for. rewind() readies the recording for that.
    bool restart_wanted() const { return restart_; }
    void rewind();

    bool create_window(const platform::WindowRequest& request) override;
    void destroy_window() override;
    bool has_window() const override { return inner_.has_window(); }
    void minimise_window() override { inner_.minimise_window(); }
    bool change_display_mode(int width, int height, int bits) override {
        return inner_.change_display_mode(width, height, bits);
    }
    void restore_display_mode() override { inner_.restore_display_mode(); }
    // Watched, the viewer's window may be sized as the viewer likes; the
    // recorded game's own placement is not the viewer's to keep.
    bool sizable_window() const override { return inner_.sizable_window(); }
    bool set_desktop_fullscreen(bool on) override { return inner_.set_desktop_fullscreen(on); }
    bool window_placement(platform::WindowPlacement& out) const override { return inner_.window_placement(out); }
    platform::LiveAbilities live_abilities() const override { return inner_.live_abilities(); }
    bool resize_window(int width, int height) override { return inner_.resize_window(width, height); }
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
    int64_t counter_frequency() override { return inner_.counter_frequency(); }
    uint32_t seed_tick_count() override;
    void frame_started() override;
    void message_box(const std::string& caption, const std::string& text) override {
        inner_.message_box(caption, text);
    }
    platform::Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    void show_system_cursor(bool visible) override { inner_.show_system_cursor(visible); }
    // Kept for the final dump; watched, shown with the status line over the
    // bottom row, and not shown at all while seeking.
    void present_frame(const platform::Frame& frame) override;
    void set_frame_presenter(platform::FramePresenter* presenter) override { inner_.set_frame_presenter(presenter); }
    platform::Graphics* window_graphics() override { return inner_.window_graphics(); }
    platform::AudioDevice& audio() override { return inner_.audio(); }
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

    platform::Platform& inner_;
    const Recording& recording_;
    EventDecoder decoder_;
    Event next_;
    bool has_next_ = false;
    bool ended_ = false;
    uint32_t out_of_step_turn_ = 0;
    uint32_t turns_ = 0;
    int frames_ = 0;
    uint32_t last_tick_ = 0;
    int64_t counter_ = 0;
    int64_t counter_step_ = 1;
    std::FILE* dump_out_;
    std::vector<platform::Cell> cells_;
    int columns_ = 0, rows_ = 0;

    bool watched_ = false;
    std::function<void()> redraw_;
    ReplayControls controls_;
    std::string shown_status_;
    int64_t last_frame_at_ = 0;
    bool restart_ = false;
    bool keep_window_ = false;
};

// Exit statuses of a headless replay.
inline constexpr int REPLAY_OUT_OF_STEP = 3;
inline constexpr int REPLAY_REFUSED = 4;

}  // namespace bm::record
