#pragma once
// What the viewer of a replay in the window or the terminal asks for with
// the keys, and the status line that shows it: pause, slower and faster
// (x1/4 to x64), one turn forward or back, go to a turn, go to the end,
// leave. It only decides; the replay platform carries it out.

#include <cstdint>
#include <string>

namespace bm::record {

class ReplayControls {
public:
    static constexpr int SPEED_COUNT = 9;  // x1/4, x1/2, x1, x2 ... x64
    static constexpr int NORMAL_SPEED = 2;
    static constexpr int64_t NO_TARGET = -1;
    static constexpr int64_t END_TARGET = INT64_MAX;

    // A key pressed in the viewer's window (a virtual-key code), with the
    // turns played so far.
    void press(int key, uint32_t turns_played);

    bool paused() const { return paused_; }
    void pause() { paused_ = true; }
    int speed() const { return speed_; }
    // Frames a second at the chosen speed, the recorded game's 100 scaled.
    double frames_per_second() const;
    // The turn to run to at full speed, then pause: NO_TARGET, END_TARGET or a turn.
    int64_t target() const { return target_; }
    void clear_target() { target_ = NO_TARGET; }
    bool leaving() const { return leave_; }
    bool typing() const { return typing_; }

    // The line shown at the bottom of the screen, 80 characters.
    std::string status_line(uint32_t turns_played, bool at_end, uint32_t out_of_step_turn) const;

private:
    bool paused_ = false;
    int speed_ = NORMAL_SPEED;
    int64_t target_ = NO_TARGET;
    bool leave_ = false;
    bool typing_ = false;
    std::string typed_;
};

}  // namespace bm::record
