#include "record/replay_controls.h"

#include <algorithm>

namespace bm::record {

namespace {

// Windows virtual-key codes, as every back end reports keys.
constexpr int KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_END = 35, KEY_LEFT = 37,
              KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_G = 71, KEY_P = 80, KEY_Q = 81, KEY_NUMPAD0 = 96,
              KEY_ADD = 107, KEY_SUBTRACT = 109, KEY_PLUS = 187, KEY_COMMA = 188, KEY_MINUS = 189, KEY_PERIOD = 190;

const char* const SPEED_NAMES[ReplayControls::SPEED_COUNT] = {"x1/4", "x1/2", "x1",  "x2", "x4",
                                                               "x8",   "x16",  "x32", "x64"};

}  // namespace

void ReplayControls::press(int key, uint32_t turns_played) {
    if (typing_) {
        const int digit = key >= '0' && key <= '9' ? key - '0' : key >= KEY_NUMPAD0 && key <= KEY_NUMPAD0 + 9 ? key - KEY_NUMPAD0 : -1;
        if (digit >= 0 && typed_.size() < 9) typed_ += static_cast<char>('0' + digit);
        else if (key == KEY_BACKSPACE && !typed_.empty()) typed_.pop_back();
        else if (key == KEY_ESCAPE) typing_ = false;
        else if (key == KEY_ENTER) {
            typing_ = false;
            if (!typed_.empty()) target_ = std::stoll(typed_);
        }
        return;
    }
    switch (key) {
        case KEY_SPACE:
        case KEY_P: paused_ = !paused_; break;
        case KEY_UP:
        case KEY_ADD:
        case KEY_PLUS: speed_ = std::min(speed_ + 1, SPEED_COUNT - 1); break;
        case KEY_DOWN:
        case KEY_SUBTRACT:
        case KEY_MINUS: speed_ = std::max(speed_ - 1, 0); break;
        case KEY_RIGHT:
        case KEY_PERIOD: target_ = static_cast<int64_t>(turns_played) + 1; break;
        case KEY_LEFT:
        case KEY_COMMA:
            if (turns_played > 0) target_ = static_cast<int64_t>(turns_played) - 1;
            break;
        case KEY_G:
            typing_ = true;
            typed_.clear();
            break;
        case KEY_END: target_ = END_TARGET; break;
        case KEY_ESCAPE:
        case KEY_Q: leave_ = true; break;
        default: break;
    }
}

double ReplayControls::frames_per_second() const { return 100.0 * double(1 << speed_) / 4.0; }

std::string ReplayControls::status_line(uint32_t turns_played, bool at_end, uint32_t out_of_step_turn) const {
    std::string line;
    if (typing_) {
        line = " Go to turn: " + typed_ + "_   Enter goes there, Esc cancels";
    } else if (out_of_step_turn != 0) {
        line = " Out of step at turn " + std::to_string(out_of_step_turn) + ": the game did not do what was recorded. Esc";
    } else {
        line = " Turn " + std::to_string(turns_played) + " " + SPEED_NAMES[speed_] +
               (at_end ? " END" : paused_ ? " PAUSED" : "");
        line += "  Spc pause  Up/Dn speed  Lt/Rt turn  G go to  End  Esc leave";
    }
    line.resize(80, ' ');
    return line;
}

}  // namespace bm::record
