#pragma once
// The frame driver: turns the window's key presses into one current key event
// per frame, handles the two commands that work on every screen, and runs the
// screen on top of the stack.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "interface/display_controls.h"
#include "interface/input_record.h"
#include "interface/key_names.h"
#include "interface/keys.h"
#include "interface/view_screen.h"

namespace platform {
class Platform;
}

namespace bm {

inline constexpr size_t EVENT_QUEUE_LIMIT = 100;

struct PointerCell {
    int16_t column = -1;
    int16_t row = -1;
};

// What a frame's input came to, as the game takes it: the pointer's cell
// and button, and the presses held keys repeated into. A recording notes it
// and a replay gives the recorded one back, so how the window mapped the
// pointer or how the keys repeated there never matters to a replay.
struct PointerView {
    PointerCell cell;
    bool pressed = false;
};
class InputTap {
public:
    virtual ~InputTap() = default;
    // At the start of a frame, before anything reads the input.
    virtual void frame_begins(PointerView& pointer) = 0;
    // The presses the repeat scan made this frame, before they are queued.
    virtual void repeats_made(std::vector<KeyEvent>& presses) = 0;
};

class Interface {
public:
    // `system` gives the clock and the keys' state the repeat rule reads.
    Interface(InputRecord& input, platform::Platform& system, DisplayControls& display);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // One frame; true means the program is to end.
    bool run_interface_frame();

    // Links a new screen into the stack, which owns it until it is removed.
    ViewScreen* place_screen(std::unique_ptr<ViewScreen> screen, ScreenPlacement placement, ViewScreen* anchor);
    void remove_screen(ViewScreen* screen);
    void return_to_bottom();
    ViewScreen* top_screen() const;

    bool command_fired(int16_t command) const;
    void consume_key_event() { current.key = 0; }
    bool menu_move(int32_t& selection, int32_t min, int32_t max, int32_t page, bool scroll_mode);
    PointerCell pointer_cell() const;
    bool pointer_pressed() const;
    // The button went down since the previous frame: one click, however long
    // it is held (the guided menus choose on this).
    bool pointer_clicked() const { return clicked_; }
    // Frames run so far; a screen sees a gap when another screen ran between.
    uint64_t frame_number() const { return frame_number_; }
    const InputRecord& input() const { return input_; }

    // Applies the repeat-while-held rule to the bindings (first step of a frame).
    void repeat_scan();

    KeyEvent current;
    KeyDisplayOverrides key_display_overrides;
    ViewScreen root;
    std::deque<KeyEvent> event_queue;
    // One for each row of the command table, by number.
    std::vector<KeyBinding> bindings;

    // From the settings file: how long a held command waits between repeats,
    // and whether the pointer is drawn as a picture instead of the system's.
    int32_t key_hold_ms = 150;
    // How often a held command repeats after its first repeat; 0: at the
    // hold interval, the classic rule.
    int32_t key_repeat_ms = 0;
    bool pointer_picture = false;
    // The guided interface is on (see the settings file). The start-up sets
    // it once; this is the one place every screen and the shell ask.
    bool guided = false;
    // A replay shows a recorded game: it writes none of the player's
    // files, the exported bindings included.
    bool replaying = false;

    // Opens the options screen on top; set by the start-up once that screen exists.
    std::function<void(Interface&)> open_options_screen;
    // The guided interface's answer to the window's close button: true when
    // it kept a game in progress and the program is to end; false leaves the
    // request to the top screen as an Escape press.
    std::function<bool()> close_requested;
    // Set by a recording or a replay; the pointer is then the one it saw.
    InputTap* tap = nullptr;

private:
    void take_window_key();
    void choose_current_event();
    void open_or_return_to_options();
    void draw_pointer();
    void note_pointer_button();
    PointerCell live_pointer_cell() const;

    // Every screen in the stack; the order is the above/below links'.
    std::vector<std::unique_ptr<ViewScreen>> screens_;
    // The commands that fire again while their key is held, in number order.
    std::vector<int16_t> repeating_;
    InputRecord& input_;
    platform::Platform& system_;
    DisplayControls& display_;
    bool clicked_ = false;
    bool was_pressed_ = false;
    PointerView tapped_;
    uint64_t frame_number_ = 0;
};

}  // namespace bm
