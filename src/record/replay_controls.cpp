/*
 * Turns the viewer's key presses into replay state (paused, a speed step, a turn to go to, a turn
 * number being typed, the key list shown, the game's row shown, leaving) and builds the one-row
 * status line from that state. The press method changes only members, and frames_per_second and
 * status_line read them back. While a number is being typed, or the key list is up, keys go there
 * and nowhere else.
 */
#include "record/replay_controls.h"

#include <algorithm>

namespace bm::record {

namespace {

// Windows virtual-key codes, as every back end reports keys.
constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_END = 35,
              KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_G = 71, KEY_H = 72, KEY_P = 80, KEY_Q = 81,
              KEY_NUMPAD0 = 96, KEY_ADD = 107, KEY_SUBTRACT = 109, KEY_F1 = 112, KEY_PLUS = 187, KEY_COMMA = 188,
              KEY_MINUS = 189, KEY_PERIOD = 190, KEY_SLASH = 191;

// Indexed by speed_, and index 2 is x1: frames_per_second gives 100 a second there.
const char* const SPEED_NAMES[ReplayControls::SPEED_COUNT] = {"x1/4", "x1/2", "x1",  "x2", "x4",
                                                              "x8",   "x16",  "x32", "x64"};

}  // namespace

void ReplayControls::press(int key, uint32_t turns_played) {
    // Cleared by every key, so Tab shows the game's bottom row only until the next press.
    game_row_ = false;
    if (typing_) {
        // Top-row and keypad digits both count; -1 means the key is no digit.
        const int digit = key >= '0' && key <= '9'                       ? key - '0'
                          : key >= KEY_NUMPAD0 && key <= KEY_NUMPAD0 + 9 ? key - KEY_NUMPAD0
                                                                         : -1;
        // Nine digits at most keep stoll well inside int64_t. Backspace on an empty entry, and any
        // other key, do nothing while typing.
        if (digit >= 0 && typed_.size() < 9) typed_ += static_cast<char>('0' + digit);
        else if (key == KEY_BACKSPACE && !typed_.empty()) typed_.pop_back();
        else if (key == KEY_ESCAPE) typing_ = false;
        else if (key == KEY_ENTER) {
            typing_ = false;
            // Enter with nothing typed only closes the prompt, leaving the target as it was.
            if (!typed_.empty()) target_ = std::stoll(typed_);
        }
        return;
    }
    if (showing_keys_) {
        // The list is read, then put away: the key that closes it does nothing else.
        showing_keys_ = false;
        return;
    }
    switch (key) {
        case KEY_SPACE:
        case KEY_P: paused_ = !paused_; break;
        case KEY_UP:
        case KEY_ADD:
        // Clamped, so speed_ stays within 0 to SPEED_COUNT - 1.
        case KEY_PLUS: speed_ = std::min(speed_ + 1, SPEED_COUNT - 1); break;
        case KEY_DOWN:
        case KEY_SUBTRACT:
        case KEY_MINUS: speed_ = std::max(speed_ - 1, 0); break;
        case KEY_RIGHT:
        // The target counts from the turn shown: at turn 10, Right asks for 11 and Left for 9. At
        // turn 0, Left asks for nothing.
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
        case KEY_H:
        case KEY_F1:
        case KEY_SLASH: showing_keys_ = true; break;
        case KEY_TAB: game_row_ = true; break;
        case KEY_ESCAPE:
        case KEY_Q: leave_ = true; break;
        default: break;
    }
}

// Each step doubles the rate: speed_ 0 gives 25 frames a second, 2 gives 100 and 8 gives 6400.
double ReplayControls::frames_per_second() const { return 100.0 * double(1 << speed_) / 4.0; }

std::string ReplayControls::status_line(uint32_t turns_played, bool at_end, uint32_t out_of_step_turn) const {
    std::string line;
    if (typing_) {
        line = " Go to turn: " + typed_ + "_   Enter goes there, Esc cancels";
    } else if (out_of_step_turn != 0) {
        line =
            " Out of step at turn " + std::to_string(out_of_step_turn) + ": the game did not do what was recorded. Esc";
    } else {
        line = " Turn " + std::to_string(turns_played) + " " + SPEED_NAMES[speed_] +
               (at_end    ? " End of the recording"
                : paused_ ? " PAUSED"
                          : "");
        // Shown in this order; taken while they fit in this one, so the
        // way out and the list of the rest are there at any turn and speed.
        struct Hint {
            const char* text;
            int priority;
        };
        // At the end there is nothing to pause or to go on to.
        const Hint hints[] = {
            {"Space pause", at_end ? 0 : 4}, {"Up/Dn speed", 5},  {"Lt/Rt turn", 3}, {"G go to", 6},
            {"End", at_end ? 0 : 7},         {"Tab messages", 8}, {"H keys", 2},     {"Esc leave", 1}};
        constexpr size_t GAP = 2;
        size_t room = COLUMNS - line.size() - 1;
        // Hints are taken greedily, lowest priority number first, each costing its text plus the
        // gap ("Esc leave" costs 11). They are then shown in array order. Priority 0 is never
        // taken, so at the end pause and End drop out.
        bool taken[std::size(hints)] = {};
        for (int priority = 1; priority <= 8; ++priority)
            for (size_t i = 0; i < std::size(hints); ++i) {
                const size_t width = GAP + std::char_traits<char>::length(hints[i].text);
                if (hints[i].priority == priority && width <= room) {
                    taken[i] = true;
                    room -= width;
                }
            }
        for (size_t i = 0; i < std::size(hints); ++i)
            if (taken[i]) line += std::string(GAP, ' ') + hints[i].text;
    }
    // Pads or cuts the line to exactly COLUMNS characters.
    line.resize(COLUMNS, ' ');
    return line;
}

const std::vector<std::string>& ReplayControls::key_list() {
    // Built once and shared by every caller.
    static const std::vector<std::string> lines = {
        "The viewer's keys",
        "",
        "Space or P      pause, play on",
        "Up or +         faster (up to x64)",
        "Down or -       slower (down to x1/4)",
        "Right or .      one turn on",
        "Left or ,       one turn back",
        "G, turn, Enter  go to that turn",
        "End             go to the end",
        "Tab             the game's bottom row",
        "H, F1 or ?      this list",
        "Esc or Q        leave",
        "",
        "Any key puts this list away.",
    };
    return lines;
}

}  // namespace bm::record
