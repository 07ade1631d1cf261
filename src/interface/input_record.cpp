/*
 * Keeps the window's key presses in a fixed first-in-first-out array and tracks the left button
 * across frames. Because of this, a press and release that both happen between two frames still
 * show as held for one frame.
 */
#include "interface/input_record.h"

namespace bm {

void InputRecord::push_key_event(int32_t key_code, uint8_t shift_state, uint8_t caps_state) {
    // Pops shift the waiting presses to the front, so the first free slot always follows the
    // newest press.
    for (PendingKey& slot : key_events) {
        if (slot.key_code == 0) {
            slot = {key_code, shift_state, caps_state};
            return;
        }
    }
    // All slots taken: the newest press is lost.
}

PendingKey InputRecord::pop_key_event() {
    PendingKey first = key_events[0];
    if (first.key_code == 0) return {};
    // Moves every later slot down by one and clears the last slot.
    for (int i = 0; i + 1 < KEY_QUEUE_SIZE; ++i) key_events[i] = key_events[i + 1];
    key_events[KEY_QUEUE_SIZE - 1] = {};
    return first;
}

void InputRecord::left_button_down() {
    left_button = 1;
    press_unseen = 1;
    release_pending = 0;
}

void InputRecord::left_button_up() {
    // If no frame has run since the press, the button stays down; frame_seen_input applies the
    // release later.
    if (press_unseen) release_pending = 1;
    else left_button = 0;
}

void InputRecord::pointer_left_window() {
    pointer_x = -1;
    pointer_y = -1;
    left_button = 0;
    press_unseen = 0;
    release_pending = 0;
    pointer_inside = 0;
}

void InputRecord::frame_seen_input() {
    press_unseen = 0;
    if (release_pending) {
        release_pending = 0;
        left_button = 0;
    }
}

}  // namespace bm
