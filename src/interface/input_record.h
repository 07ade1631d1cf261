#pragma once
// What the player did to the window, as the interface reads it: the key
// presses waiting to be taken, which keys are down, where the pointer is and
// the size of the drawing surface. Whatever back end runs, the shell fills
// it from the window's messages; the interface only reads it (and forgets a
// key whose release was missed).

#include <array>
#include <cstdint>

#include "core/virtual_keys.h"

namespace bm {

struct PendingKey {
    int32_t key_code = 0;  // 0 marks a free slot
    uint8_t shift_state = 0;
    uint8_t caps_state = 0;
};

inline constexpr int KEY_QUEUE_SIZE = 100;

struct InputRecord {
    void push_key_event(int32_t key_code, uint8_t shift_state, uint8_t caps_state);
    // The oldest waiting press; key_code 0 when none waits.
    PendingKey pop_key_event();
    void clear_key_down() { key_down.fill(0); }
    // The left button, as the window reports it. A press released before any
    // frame saw it still reaches one frame, as a touchpad tap needs.
    void left_button_down();
    void left_button_up();
    void pointer_left_window();
    // Called once a frame has run: a tap's held press ends here.
    void frame_seen_input();

    std::array<PendingKey, KEY_QUEUE_SIZE> key_events{};
    std::array<int32_t, core::VKEY_COUNT> key_down{};
    int32_t pointer_x = -1, pointer_y = -1;  // client pixels; -1 outside
    uint8_t pointer_inside = 0;
    uint8_t left_button = 0;
    uint8_t press_unseen = 0;     // pressed since the last frame ran
    uint8_t release_pending = 0;  // released before any frame saw the press
    int32_t viewport_width = 0, viewport_height = 0;
    // The guided interface takes the window's close button as a request of
    // its own rather than an Escape press.
    uint8_t close_request = 0;
};

}  // namespace bm
