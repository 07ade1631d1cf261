#include "shell/app_shell.h"

#include <algorithm>
#include <utility>

#include "platform/graphics.h"

namespace bm {

using platform::Message;
using platform::MessageKind;

AppShell::AppShell(platform::Platform& platform_, std::string command_line_)
    : platform(platform_), display(platform_), command_line(std::move(command_line_)) {
    counter_frequency = platform.counter_frequency();
    frame_interval = counter_frequency / 100;
}

int AppShell::run(ShellHooks& hooks) {
    window = WindowState{};
    window.fullscreen = 1;
    clear_key_down();

    running = 1;
    if (!hooks.start_up()) running = 0;
    last_frame = platform.counter();

    while (running == 1) {
        window.fullscreen = fullscreen;
        if (!create_window()) {
            platform.message_box("Error", "Error Creating OpenGL Window");
            running = 0;
            break;
        }
        display.rebuild_textures();
        pumping = 1;
        while (pumping == 1) pump_once(hooks);
        display.release_textures();
        destroy_window();
    }
    return 0;
}

void AppShell::pump_once(ShellHooks& hooks) {
    Message message;
    if (platform.peek_message(message)) {
        if (message.kind == MessageKind::Quit) {
            pumping = 0;
        } else {
            window_procedure(message);
        }
        return;
    }
    if (window.active == 0) {
        platform.wait_message();
        return;
    }
    now = platform.counter();
    if (now > last_frame + frame_interval) {
        platform.frame_started();
        display.begin_draw_frame();
        const bool ended = hooks.run_interface_frame();
        input.frame_seen_input();
        if (ended) {
            Message quit;
            quit.kind = MessageKind::Quit;
            platform.post_message(quit);
            running = 0;
        } else {
            // The interval runs from the end of this frame's logic, so a slow
            // frame is never followed by catch-up frames.
            last_frame = platform.counter();
            render_frame();
        }
    }
    if (running == 1) platform.sleep_ms(sleep_until_due());
}

bool AppShell::step(ShellHooks& hooks, uint32_t& wait_ms) {
    wait_ms = 0;
    if (!stepping_started_) {
        stepping_started_ = true;
        window = WindowState{};
        window.fullscreen = 1;
        clear_key_down();
        running = 1;
        if (!hooks.start_up()) running = 0;
        last_frame = platform.counter();
    }
    if (!in_window_) {
        if (running != 1) return true;
        window.fullscreen = fullscreen;
        if (!create_window()) {
            platform.message_box("Error", "Error Creating OpenGL Window");
            running = 0;
            return true;
        }
        display.rebuild_textures();
        pumping = 1;
        in_window_ = true;
    }
    // Every waiting message, then at most one frame.
    Message message;
    while (pumping == 1 && platform.peek_message(message)) {
        if (message.kind == MessageKind::Quit) pumping = 0;
        else window_procedure(message);
    }
    if (pumping == 1 && window.active != 0) {
        now = platform.counter();
        if (now > last_frame + frame_interval) {
            platform.frame_started();
            display.begin_draw_frame();
            const bool ended = hooks.run_interface_frame();
            input.frame_seen_input();
            if (ended) {
                Message quit;
                quit.kind = MessageKind::Quit;
                platform.post_message(quit);
                running = 0;
            } else {
                last_frame = platform.counter();
                render_frame();
            }
        }
        if (running == 1) wait_ms = sleep_until_due();
    }
    if (pumping == 0 || running != 1) {
        if (pumping == 1) {
            // The Quit posted above ends the window on the next step.
            return false;
        }
        display.release_textures();
        destroy_window();
        in_window_ = false;
        return running != 1;
    }
    return false;
}

uint32_t AppShell::sleep_until_due() {
    // Sleeping until the next frame is due, rather than a millisecond at a
    // time, keeps an idle screen from waking a hundred times a frame.
    const int64_t wait = last_frame + frame_interval - platform.counter();
    if (wait <= 0 || counter_frequency <= 0) return 1;
    return static_cast<uint32_t>(std::min<int64_t>(wait * 1000 / counter_frequency + 1, 10));
}

bool AppShell::create_window() {
    const auto& size = window.fullscreen == 1 ? fullscreen_size : windowed_size;
    window.width = size[0];
    window.height = size[1];

    platform::WindowRequest request;
    request.title = window.window_title;
    request.width = window.width;
    request.height = window.height;
    if (window.fullscreen == 1) {
        if (change_display_mode(window.width, window.height, window.colour_bits)) {
            request.fullscreen = true;
        } else {
            platform.message_box("Error", "Mode Switch Failed.\nRunning In Windowed Mode.");
            // A captioned window of the full-screen size; the next toggle asks
            // for windowed mode, as the shell's own flag still says full screen.
            window.fullscreen = 0;
        }
    }
    if (!platform.create_window(request)) return false;
    window.active = 1;
    configure_surface(window.width, window.height);
    clear_key_down();
    return true;
}

void AppShell::destroy_window() {
    if (platform.has_window()) platform.destroy_window();
    if (window.fullscreen == 1) platform.restore_display_mode();
}

void AppShell::configure_surface(int32_t width, int32_t height) {
    input.viewport_width = width;
    input.viewport_height = height;
    platform.graphics().configure_surface(width, height);
}

bool AppShell::change_display_mode(int32_t width, int32_t height, int32_t colour_bits) {
    return platform.change_display_mode(width, height, colour_bits);
}

void AppShell::request_display_toggle() {
    Message toggle;
    toggle.kind = MessageKind::DisplayToggle;
    platform.post_message(toggle);
}

void AppShell::window_procedure(const Message& message) {
    switch (message.kind) {
        case MessageKind::SizeRestored:
            window.active = 1;
            configure_surface(message.x, message.y);
            display.invalidate();
            break;
        case MessageKind::SizeMinimised:
            window.active = 0;
            break;
        case MessageKind::Activate:
            if (window.fullscreen == 1) {
                if (message.active == 0) {
                    platform.restore_display_mode();
                    platform.minimise_window();
                } else {
                    change_display_mode(window.width, window.height, window.colour_bits);
                }
            }
            break;
        case MessageKind::SetFocus:
        case MessageKind::KillFocus:
            clear_key_down();
            break;
        case MessageKind::Close:
            // Closing the window is a plain Escape press; the top screen decides.
            if (close_is_request) input.close_request = 1;
            else input.push_key_event(platform::VK_ESCAPE_KEY, 0, 0);
            break;
        case MessageKind::KeyDown:
            if (message.key < 0 || message.key > 255) break;
            // The system's own auto-repeat is ignored: held commands repeat by
            // the interface's rule instead.
            if (!message.repeat) input.push_key_event(message.key, message.shift_state, message.caps_state);
            input.key_down[message.key] = 1;
            break;
        case MessageKind::KeyUp:
            if (message.key >= 0 && message.key <= 255) input.key_down[message.key] = 0;
            break;
        case MessageKind::MouseMove:
            input.pointer_x = message.x;
            input.pointer_y = message.y;
            if (input.pointer_inside == 0) input.pointer_inside = 1;
            break;
        case MessageKind::LeftButtonDown:
            input.left_button_down();
            break;
        case MessageKind::LeftButtonUp:
            input.left_button_up();
            break;
        case MessageKind::MouseLeave:
            input.pointer_left_window();
            break;
        case MessageKind::DisplayToggle: {
            fullscreen = fullscreen == 1 ? 0 : 1;
            Message quit;
            quit.kind = MessageKind::Quit;
            platform.post_message(quit);
            break;
        }
        case MessageKind::EndSession:
            pumping = 0;
            running = 0;
            break;
        default:
            // The right button and the rest need nothing.
            break;
    }
}

void AppShell::present_cells(const platform::CellGrid& grid) {
    display.load_tile_window_cells(main_tile_window, grid);
    frame_flags |= RENDER_NEEDED;
}

void AppShell::render_frame() {
    if (!(frame_flags & RENDER_NEEDED)) return;
    if (display.render_frame(input.viewport_width, input.viewport_height)) platform.swap_buffers();
    frame_flags &= ~RENDER_NEEDED;
}

void AppShell::toggle_fullscreen() {
    // The new window gets the font of the mode it is about to enter.
    display.set_tile_window_font(main_tile_window, fullscreen == 0 ? fullscreen_font : windowed_font);
    request_display_toggle();
}

void AppShell::draw_pointer(int32_t x, int32_t y) {
    display.set_draw_colour(1, 1, 1, 1);
    display.set_draw_origin(x, y, 0);
    display.draw_picture(pointer_picture);
}

void AppShell::show_system_cursor(bool visible) { platform.show_system_cursor(visible); }

void AppShell::draw_picture(int32_t picture, int32_t x, int32_t y) {
    display.set_draw_origin(x, y, 0);
    display.draw_picture(picture);
}

}  // namespace bm
