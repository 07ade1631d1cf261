#pragma once
// What the viewer of a replay in the window or the terminal asks for with
// the keys, and the bar that shows it: pause, slower and faster (x1/4 to
// x64), one turn forward or back, go to a turn, go to the end, the list of
// keys, the game's own bottom row, leave. It only decides; the replay
// platform carries it out.

#include <cstdint>
#include <string>
#include <vector>

namespace bm::record {

class ReplayControls {
public:
    static constexpr int SPEED_COUNT = 9;  // x1/4, x1/2, x1, x2 ... x64
    static constexpr int NORMAL_SPEED = 2;
    static constexpr int64_t NO_TARGET = -1;
    static constexpr int64_t END_TARGET = INT64_MAX;
    static constexpr int COLUMNS = 80;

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
    // The list of the viewer's keys is shown over the game.
    bool showing_keys() const { return showing_keys_; }
    // Tab gave the bottom row back to the game (its messages) until the next key.
    bool game_row_asked() const { return game_row_; }

    // The bar shown on the bottom row, 80 characters: where the replay is,
    // then as many of the keys as fit, the most needed first.
    std::string status_line(uint32_t turns_played, bool at_end, uint32_t out_of_step_turn) const;
    // The list of every key of the viewer, one line each.
    static const std::vector<std::string>& key_list();

private:
    bool paused_ = false;
    int speed_ = NORMAL_SPEED;
    int64_t target_ = NO_TARGET;
    bool leave_ = false;
    bool typing_ = false;
    bool showing_keys_ = false;
    bool game_row_ = false;
    std::string typed_;
};

}  // namespace bm::record
