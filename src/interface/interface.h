#pragma once
// The frame driver: turns the window's key presses into one current key event
// per frame, handles the two commands that work on every screen, and runs the
// screen on top of the stack.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "interface/key_names.h"
#include "interface/keys.h"
#include "interface/view_screen.h"
#include "shell/settings.h"

namespace bm {

class AppShell;

inline constexpr size_t EVENT_QUEUE_LIMIT = 100;

// Where place_screen puts a new screen relative to its anchor.
enum ScreenPlacement : int {
    BelowAnchor = 0,
    AboveAnchor = 1,
    OnTop = 2,
    AtBottom = 3,
};

struct PointerCell {
    int16_t column = -1;
    int16_t row = -1;
};

class Interface {
public:
    Interface(AppShell& shell, const InitSettings& settings);
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // One frame; true means the program is to end.
    bool run_interface_frame();

    // Links a new screen into the stack and takes ownership of it.
    ViewScreen* place_screen(std::unique_ptr<ViewScreen> screen, int placement, ViewScreen* anchor);
    void remove_screen(ViewScreen* screen);
    void return_to_bottom();
    ViewScreen* top_screen() const;

    bool command_fired(int16_t command) const;
    void consume_key_event() { current.key = 0; }
    bool menu_move(int32_t& selection, int32_t min, int32_t max, int32_t page, bool scroll_mode);
    PointerCell pointer_cell() const;
    bool pointer_pressed() const;

    // Applies the repeat-while-held rule to the bindings (first step of a frame).
    void repeat_scan();

    KeyEvent current;
    KeyDisplayOverrides key_display_overrides;
    ViewScreen root;
    std::deque<KeyEvent> event_queue;
    std::array<KeyBinding, INTERFACE_KEY_COUNT> bindings{};

    // Opens the options screen on top; set by the start-up once that screen exists.
    std::function<void(Interface&)> open_options_screen;

private:
    void take_window_key();
    void choose_current_event();
    void open_or_return_to_options();
    void draw_pointer();

    AppShell& shell_;
    const InitSettings& settings_;
};

}  // namespace bm
