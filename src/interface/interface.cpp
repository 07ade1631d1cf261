/*
 * Runs the interface one frame at a time. Each frame turns held keys into repeats, takes at most
 * one window press and chooses the frame's current key event. It then passes that event to the
 * options or fullscreen commands, or to the topmost screen. Screens form a doubly linked stack
 * above root; Interface owns them through screens_, and a screen's state can make a frame close
 * it, pop back to the bottom screen or end the program. Bindings hold a key, shift and repeat
 * timing for each command number, so the command table must be complete before construction.
 */
#include "interface/interface.h"

#include "interface/commands.h"
#include "platform/platform.h"
#include "render/screen_buffer.h"

namespace bm {

Interface::Interface(InputRecord& input, platform::Platform& system, DisplayControls& display)
    : bindings(static_cast<size_t>(command_count())), input_(input), system_(system), display_(display) {
    for (int16_t command = 0; command < command_count(); ++command)
        if (command_row(command).repeats) repeating_.push_back(command);
}

Interface::~Interface() {
    while (ViewScreen* top = top_screen()) remove_screen(top);
}

// Walks up from root; returns nullptr when no screen sits above root.
ViewScreen* Interface::top_screen() const {
    const ViewScreen* screen = &root;
    while (screen->above) screen = screen->above;
    return screen == &root ? nullptr : const_cast<ViewScreen*>(screen);
}

// Takes ownership first, then links the screen in. BelowAnchor places it directly beneath anchor,
// or just above root when anchor has nothing below it. AboveAnchor places it directly above
// anchor, and AtBottom directly above root. Any other placement, or a null anchor, puts it on top.
ViewScreen* Interface::place_screen(std::unique_ptr<ViewScreen> owned, ScreenPlacement placement, ViewScreen* anchor) {
    ViewScreen* screen = owned.get();
    screens_.push_back(std::move(owned));
    auto insert_above = [&](ViewScreen* at) {
        screen->below = at;
        screen->above = at->above;
        if (at->above) at->above->below = screen;
        at->above = screen;
    };
    ViewScreen* top = top_screen();
    ViewScreen* last = top ? top : &root;
    if (placement == BelowAnchor && anchor) {
        insert_above(anchor->below ? anchor->below : &root);
    } else if (placement == AboveAnchor && anchor) {
        insert_above(anchor);
    } else if (placement == AtBottom) {
        insert_above(&root);
    } else {
        insert_above(last);
    }
    return screen;
}

// Unlinks the screen, and the erase then destroys it, so the pointer is dead afterwards. root is
// never removed.
void Interface::remove_screen(ViewScreen* screen) {
    if (!screen || screen == &root) return;
    if (screen->below) screen->below->above = screen->above;
    if (screen->above) screen->above->below = screen->below;
    std::erase_if(screens_, [screen](const std::unique_ptr<ViewScreen>& owned) { return owned.get() == screen; });
}

// Pops screens until the one directly above root is on top, or until none is left.
void Interface::return_to_bottom() {
    while (ViewScreen* top = top_screen()) {
        if (top->below == &root) return;
        remove_screen(top);
    }
}

bool Interface::run_interface_frame() {
    // The tap's snapshot comes first, so note_pointer_button and the screen's logic read the same
    // pointer state this frame.
    if (tap) {
        tapped_ = {live_pointer_cell(), input_.pointer_inside && input_.left_button};
        tap->frame_begins(tapped_);
    }
    // Repeats enter event_queue before the window's press, so a held key's repeat is chosen ahead
    // of a press that arrives in the same frame.
    repeat_scan();
    note_pointer_button();
    ++frame_number_;
    // The close button first asks close_requested. Unless that ends the program, an Escape press
    // is queued behind any presses already waiting.
    if (input_.close_request) {
        input_.close_request = 0;
        if (close_requested && close_requested()) return true;
        input_.push_key_event(core::VKEY_ESCAPE, 0, 0);
    }

    ViewScreen* top = top_screen();
    if (!top) return true;
    // A screen that is not Active gets no logic this frame. Close and BackToBottom remove screens
    // and return, so the next frame works with the new top.
    switch (top->state) {
        case EndProgram: return true;
        case Close: remove_screen(top); return false;
        case BackToBottom: return_to_bottom(); return false;
        case Active: break;
        default: return false;
    }

    take_window_key();
    choose_current_event();

    if (command_fired(TOGGLE_FULLSCREEN)) {
        display_.toggle_fullscreen();
        consume_key_event();
    }
    // When OPTIONS fires, the top screen's logic is skipped for this frame.
    if (command_fired(OPTIONS)) {
        open_or_return_to_options();
        consume_key_event();
    } else {
        top->logic();
    }
    draw_pointer();
    return false;
}

void Interface::take_window_key() {
    while (true) {
        PendingKey press = input_.pop_key_event();
        if (press.key_code == 0) return;
        // Once event_queue is full the loop keeps popping, so every press still waiting is
        // discarded. An unsupported key is skipped and the next one tried. At most one press moves
        // per call.
        if (event_queue.size() >= EVENT_QUEUE_LIMIT) continue;  // full: every waiting press is lost
        if (!is_supported_key(press.key_code)) continue;
        event_queue.push_back({static_cast<uint8_t>(press.key_code), press.shift_state, press.caps_state});
        return;
    }
}

void Interface::choose_current_event() {
    if (event_queue.empty()) {
        current.key = 0;
        return;
    }
    KeyEvent event = event_queue.front();
    event_queue.pop_front();
    current.key = fold_key(event.key);
    // Shift is reduced to 0 or 1. A key of 0 means there is no event this frame.
    current.shift = event.shift != 0 ? 1 : 0;
    current.caps = event.caps;
}

void Interface::open_or_return_to_options() {
    ViewScreen* options = nullptr;
    // Searches from the bottom for the first screen whose kind is not 0. If one is found, every
    // screen above it is removed so that it becomes the top. Otherwise open_options_screen, when
    // set, is called.
    for (ViewScreen* screen = root.above; screen; screen = screen->above) {
        if (screen->kind() != 0) {
            options = screen;
            break;
        }
    }
    if (options) {
        while (options->above) remove_screen(options->above);
    } else if (open_options_screen) {
        open_options_screen(*this);
    }
}

void Interface::draw_pointer() {
    // Runs every frame, so the pointer picture and the system cursor are set again each time.
    if (input_.pointer_inside && pointer_picture) {
        display_.draw_pointer(input_.pointer_x, input_.pointer_y);
        display_.show_system_cursor(false);
    } else {
        display_.show_system_cursor(true);
    }
}

bool Interface::command_fired(int16_t command) const {
    if (command < 0 || static_cast<size_t>(command) >= bindings.size()) return false;
    const KeyBinding& binding = bindings[command];
    if (current.key != binding.key) return false;
    // Caps Lock swaps the meaning of Shift for letters only.
    if (current.key >= core::VKEY_A && current.key <= core::VKEY_Z && current.caps != 0)
        return binding.shift == 1 - current.shift;
    return binding.shift == current.shift;
}

void Interface::repeat_scan() {
    // Every binding starts the scan at held = 2. A held key sets its matches to 1, and any binding
    // still at 2 afterwards is reset, so its next press waits the full key_hold_ms again.
    for (KeyBinding& binding : bindings) binding.held = 2;

    const uint32_t now = system_.tick_count();
    const uint8_t shift = (system_.key_state(core::VKEY_SHIFT) & 0x8000) ? 1 : 0;
    const uint8_t caps = system_.key_state(core::VKEY_CAPITAL) != 0 ? 1 : 0;
    const uint32_t hold = static_cast<uint32_t>(key_hold_ms);
    const uint32_t rate = key_repeat_ms > 0 ? static_cast<uint32_t>(key_repeat_ms) : hold;
    // Two held keys that fold together (keypad 8 and Up) still give one event.
    std::array<bool, core::VKEY_COUNT> queued{};
    std::vector<KeyEvent> made;

    for (int code = 1; code < core::VKEY_COUNT; ++code) {
        if (!is_supported_key(code) || input_.key_down[code] == 0) continue;
        // A key whose state has no bit set except the lowest is treated as released.
        if ((system_.key_state(code) & 0xFFFE) == 0) {
            // The window missed the release (focus moved away): forget the key.
            input_.key_down[code] = 0;
            continue;
        }
        const uint8_t folded = fold_key(static_cast<uint8_t>(code));
        const bool letter = folded >= core::VKEY_A && folded <= core::VKEY_Z;
        for (int16_t i : repeating_) {
            KeyBinding& binding = bindings[i];
            // Shift matters only for letters, so holding Shift with 8 still repeats a binding on
            // 8.
            if (binding.key != folded || (letter && binding.shift != shift)) continue;
            binding.held = 1;
            const uint32_t interval = binding.repeated ? rate : hold;
            // Example: with key_hold_ms 500 and key_repeat_ms 100, a binding reset at tick 1000
            // and then held gives its first repeat at 1500 and another every 100 ticks after. A
            // key_repeat_ms of 0 reuses the hold time. A tick count below the stored time also
            // fires.
            if (now - binding.last_repeat_ms >= interval || now < binding.last_repeat_ms) {
                // Only one event is made per folded code, even when several bindings match. In the
                // classic table CURSOR_UP and STANDARDSCROLL_UP both sit on 8: both timers
                // advance, but only one event is queued.
                if (event_queue.size() + made.size() < EVENT_QUEUE_LIMIT && !queued[folded]) {
                    made.push_back({folded, shift, caps});
                    queued[folded] = true;
                }
                binding.last_repeat_ms = now;
                binding.repeated = true;
            }
        }
    }

    // The tap sees this frame's repeats before they join event_queue.
    if (tap) tap->repeats_made(made);
    for (const KeyEvent& press : made)
        if (event_queue.size() < EVENT_QUEUE_LIMIT) event_queue.push_back(press);

    for (KeyBinding& binding : bindings) {
        if (binding.held == 2) {
            binding.held = 0;
            binding.repeated = false;
            binding.last_repeat_ms = now;
        }
    }
}

// Returns whether selection changed. Page moves shift selection by page, and single steps by one.
bool Interface::menu_move(int32_t& selection, int32_t min, int32_t max, int32_t page, bool scroll_mode) {
    const int32_t old = selection;
    bool stepped = false;
    if (command_fired(STANDARDSCROLL_UP)) {
        --selection;
        stepped = true;
    }
    if (command_fired(STANDARDSCROLL_DOWN)) {
        ++selection;
        stepped = true;
    }
    if (command_fired(STANDARDSCROLL_PAGEUP)) selection -= page;
    if (command_fired(STANDARDSCROLL_PAGEDOWN)) selection += page;

    if (scroll_mode) {
        // In scroll mode, selection is the first row of a page-long window. Example: min 0, max 9,
        // page 5, selection 3; page down gives 8, which is clamped to 5.
        if (selection > max - page + 1) selection = max - page + 1;
        if (selection < min) selection = min;
    } else if (stepped || selection == min - page || selection == max + page) {
        if (selection > max) selection = min;
        else if (selection < min) selection = max;
    } else {
        if (selection > max) selection = max;
        if (selection < min) selection = min;
    }
    return selection != old;
}

PointerCell Interface::pointer_cell() const { return tap ? tapped_.cell : live_pointer_cell(); }

PointerCell Interface::live_pointer_cell() const {
    PointerCell cell;
    if (!input_.pointer_inside || input_.viewport_width <= 0 || input_.viewport_height <= 0) return cell;
    // Scales the pixel to the character grid with a 64-bit product, so pointer_x * COLUMNS cannot
    // overflow 32 bits. A pointer at half of viewport_width lands on column COLUMNS / 2.
    cell.column =
        static_cast<int16_t>(static_cast<int64_t>(input_.pointer_x) * ScreenBuffer::COLUMNS / input_.viewport_width);
    cell.row =
        static_cast<int16_t>(static_cast<int64_t>(input_.pointer_y) * ScreenBuffer::ROWS / input_.viewport_height);
    return cell;
}

bool Interface::pointer_pressed() const { return tap ? tapped_.pressed : input_.pointer_inside && input_.left_button; }

void Interface::note_pointer_button() {
    const bool pressed = pointer_pressed();
    // clicked_ is true only on the frame where the press begins, not while the button stays down.
    clicked_ = pressed && !was_pressed_;
    was_pressed_ = pressed;
}

}  // namespace bm
