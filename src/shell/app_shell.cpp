#include "shell/app_shell.h"

#include <algorithm>
#include <utility>

#include "content/text.h"

namespace bm {

using platform::Message;
using platform::MessageKind;

AppShell::AppShell(platform::Platform& platform_, std::string command_line_)
    : platform(platform_), command_line(std::move(command_line_)) {
    counter_frequency = platform.counter_frequency();
    frame_interval = counter_frequency / 100;
    platform.set_frame_presenter(&presenter);
}

AppShell::~AppShell() { platform.set_frame_presenter(nullptr); }

int AppShell::run(ShellHooks& hooks) {
    for (;;) {
        const StepResult result = step(hooks);
        if (result.finished) return 0;
        if (result.wait_ms > 0) platform.wait_for_event(result.wait_ms);
    }
}

StepResult AppShell::step(ShellHooks& hooks) {
    switch (phase_) {
        case Phase::Starting:
            window = WindowState{};
            window.fullscreen = 1;
            clear_key_down();
            running = 1;
            if (!hooks.start_up()) running = 0;
            last_frame = platform.counter();
            phase_ = Phase::OpeningWindow;
            return {};
        case Phase::OpeningWindow:
            if (running != 1) break;
            window.fullscreen = fullscreen;
            if (!create_window()) {
                platform.message_box("Error", "Error Creating OpenGL Window");
                running = 0;
                break;
            }
            pumping = 1;
            phase_ = Phase::Pumping;
            return {};
        case Phase::Pumping:
            if (pumping == 1) return pump_once(hooks);
            destroy_window();
            phase_ = Phase::OpeningWindow;
            return {};
        case Phase::Finished: break;
    }
    phase_ = Phase::Finished;
    return {true, 0};
}

StepResult AppShell::pump_once(ShellHooks& hooks) {
    Message message;
    if (platform.peek_message(message)) {
        message_since_frame_ = true;
        if (message.kind == MessageKind::Quit) {
            pumping = 0;
        } else {
            window_procedure(message);
        }
        return {};
    }
    if (window.active == 0) return {false, platform::WAIT_FOR_MESSAGE};
    now = platform.counter();
    if (now > last_frame + due_interval()) {
        platform.frame_started();
        frame_pictures_.clear();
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
        }
        const platform::CellGrid grid = hooks.frame_grid();
        finish_frame(grid, ended);
        note_quiet_frame(hooks, grid);
    }
    if (running == 1) return {false, wait_until_due()};
    return {};
}

int64_t AppShell::due_interval() const {
    if (quiet_frames_ < QUIET_FRAMES_BEFORE_IDLE || message_since_frame_) return frame_interval;
    return counter_frequency * IDLE_FRAME_MS / 1000;
}

void AppShell::note_quiet_frame(ShellHooks& hooks, const platform::CellGrid& grid) {
    pictures_now_.clear();
    for (const platform::FramePicture& picture : frame_pictures_)
        pictures_now_.push_back({picture.image.id, picture.image.version, picture.x, picture.y});
    const size_t count = static_cast<size_t>(grid.count());
    const bool same_screen = last_cells_.size() == count && pictures_now_ == last_pictures_ &&
                             std::equal(last_cells_.begin(), last_cells_.end(), grid.cells);
    const bool key_held = std::any_of(input.key_down.begin(), input.key_down.end(), [](int32_t down) { return down; });
    const bool quiet = !message_since_frame_ && !key_held && hooks.frame_was_quiet() && same_screen;
    quiet_frames_ = quiet ? std::min(quiet_frames_ + 1, QUIET_FRAMES_BEFORE_IDLE) : 0;
    message_since_frame_ = false;
    if (!same_screen) {
        last_cells_.assign(grid.cells, grid.cells + count);
        std::swap(last_pictures_, pictures_now_);
    }
}

uint32_t AppShell::wait_until_due() {
    // Waiting until the next frame is due, rather than a millisecond at a
    // time, keeps an idle screen from waking a hundred times a frame.
    const int64_t interval = due_interval();
    const int64_t wait = last_frame + interval - platform.counter();
    if (wait <= 0 || counter_frequency <= 0) return 1;
    const int64_t longest = std::max<int64_t>(10, interval * 1000 / counter_frequency);
    return static_cast<uint32_t>(std::min<int64_t>(wait * 1000 / counter_frequency + 1, longest));
}

bool AppShell::create_window() {
    sized_ = sized_window();
    // Set before the window opens: the back end hands it the new device.
    platform.set_frame_presenter(sized_ ? static_cast<platform::FramePresenter*>(&image_presenter) : &presenter);
    const auto& size = window.fullscreen == 1 && !sized_ ? fullscreen_size : windowed_size;
    window.width = size[0];
    window.height = size[1];

    platform::WindowRequest request;
    request.title = window.window_title;
    request.width = window.width;
    request.height = window.height;
    pointer_on_border_ = false;
    if (sized_) {
        request.resizable = true;
        request.placed = placed;
        request.left = placement.left;
        request.top = placement.top;
        request.maximised = placement.maximised;
        request.desktop_fullscreen = window.fullscreen == 1;
    } else if (window.fullscreen == 1) {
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
    if (!drawing_noted_) {
        // Which road the frames take to the screen, once a run.
        log_error(platform.window_drawing_note());
        drawing_noted_ = true;
    }
    window.active = 1;
    configure_surface(window.width, window.height);
    clear_key_down();
    return true;
}

void AppShell::destroy_window() {
    // Kept for the next window and for the settings the game ends with.
    platform::WindowPlacement now_at;
    if (sized_ && platform.window_placement(now_at)) {
        placement = now_at;
        placed = true;
    }
    // The back end lets the presenter release what it made on the window.
    if (platform.has_window()) platform.destroy_window();
    if (window.fullscreen == 1) platform.restore_display_mode();
}

void AppShell::configure_surface(int32_t width, int32_t height) {
    if (sized_) {
        // The game always lays out on the image; the drawable only decides
        // how large it is shown.
        surface_width_ = width;
        surface_height_ = height;
        input.viewport_width = image_presenter.image_width();
        input.viewport_height = image_presenter.image_height();
        return;
    }
    input.viewport_width = width;
    input.viewport_height = height;
}

void AppShell::pointer_moved(int x, int y) {
    if (sized_) {
        const PixelRect shown = grid_destination(image_presenter.scaling, surface_width_, surface_height_,
                                                 image_presenter.image_width(), image_presenter.image_height());
        const auto pixel = image_pixel_at(shown, image_presenter.image_width(), image_presenter.image_height(), x, y);
        pointer_on_border_ = !pixel;
        if (!pixel) {
            // Over the border the pointer is on no cell, as outside the window.
            if (input.pointer_inside) input.pointer_left_window();
            return;
        }
        x = pixel->x;
        y = pixel->y;
    }
    input.pointer_x = x;
    input.pointer_y = y;
    if (input.pointer_inside == 0) input.pointer_inside = 1;
}

void AppShell::pointer_over_cell(int column, int row) {
    if (column < 0 || column >= platform::GRID_COLUMNS || row < 0 || row >= platform::GRID_ROWS) {
        if (input.pointer_inside) input.pointer_left_window();
        return;
    }
    // The cell's centre in the pixels the game lays out in, where the
    // pointer's picture is drawn and which map back to the same cell. (In 64
    // bits: the window's size comes from the settings file.)
    pointer_on_border_ = false;
    input.pointer_x =
        static_cast<int32_t>((2 * int64_t{column} + 1) * input.viewport_width / (2 * platform::GRID_COLUMNS));
    input.pointer_y = static_cast<int32_t>((2 * int64_t{row} + 1) * input.viewport_height / (2 * platform::GRID_ROWS));
    if (input.pointer_inside == 0) input.pointer_inside = 1;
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
            image_presenter.invalidate();
            // The window system may hand the drawable its new size a little
            // after saying so: the frames that follow are drawn again, so the
            // last one is the whole picture.
            if (sized_) settling_frames_ = 10;
            break;
        case MessageKind::SizeMinimised: window.active = 0; break;
        case MessageKind::Activate:
            // Full screen on the desktop keeps the display as it is.
            if (window.fullscreen == 1 && !sized_) {
                if (message.active == 0) {
                    platform.restore_display_mode();
                    platform.minimise_window();
                } else {
                    change_display_mode(window.width, window.height, window.colour_bits);
                }
            }
            break;
        case MessageKind::SetFocus:
        case MessageKind::KillFocus: clear_key_down(); break;
        case MessageKind::Close:
            // Closing the window is a plain Escape press; the top screen decides.
            if (close_is_request) input.close_request = 1;
            else input.push_key_event(core::VKEY_ESCAPE, 0, 0);
            break;
        case MessageKind::KeyDown:
            if (message.key < 0 || message.key >= core::VKEY_COUNT) break;
            // Alt+Enter: full screen and back, as players of windowed games expect.
            if (sized_ && message.key == core::VKEY_RETURN && (platform.key_state(core::VKEY_MENU) & 0x8000)) {
                if (!message.repeat) request_display_toggle();
                break;
            }
            // The system's own auto-repeat is ignored: held commands repeat by
            // the interface's rule instead.
            if (!message.repeat) input.push_key_event(message.key, message.shift_state, message.caps_state);
            input.key_down[message.key] = 1;
            break;
        case MessageKind::KeyUp:
            if (message.key >= 0 && message.key < core::VKEY_COUNT) input.key_down[message.key] = 0;
            break;
        case MessageKind::MouseMove: pointer_moved(message.x, message.y); break;
        case MessageKind::PointerCell: pointer_over_cell(message.x, message.y); break;
        case MessageKind::LeftButtonDown:
            // A click on the border hits no cell.
            if (sized_ && pointer_on_border_) break;
            input.left_button_down();
            break;
        case MessageKind::LeftButtonUp: input.left_button_up(); break;
        case MessageKind::MouseLeave: input.pointer_left_window(); break;
        case MessageKind::DisplayToggle: {
            fullscreen = fullscreen == 1 ? 0 : 1;
            if (sized_ && !exclusive_fullscreen) {
                // The desktop's own resolution: the window stays, only its size changes.
                if (platform.set_desktop_fullscreen(fullscreen == 1)) {
                    window.fullscreen = fullscreen;
                    image_presenter.invalidate();
                } else {
                    fullscreen = fullscreen == 1 ? 0 : 1;
                }
                break;
            }
            Message quit;
            quit.kind = MessageKind::Quit;
            platform.post_message(quit);
            break;
        }
        case MessageKind::EndSession: session_ended = true; [[fallthrough]];
        case MessageKind::ScriptEnded:
            pumping = 0;
            running = 0;
            break;
        default:
            // The right button and the rest need nothing.
            break;
    }
}

void AppShell::present_cells(const platform::CellGrid&) { frame_flags |= RENDER_NEEDED; }

void AppShell::finish_frame(const platform::CellGrid& grid, bool ended) {
    platform::Frame frame;
    frame.grid = grid;
    frame.palette = &display.palette;
    frame.viewport_width = input.viewport_width;
    frame.viewport_height = input.viewport_height;
    if (sized_) {
        frame.surface_width = surface_width_;
        frame.surface_height = surface_height_;
    }
    frame.pictures = frame_pictures_.data();
    frame.picture_count = static_cast<int>(frame_pictures_.size());
    // The last frame of the program is never drawn.
    frame.show = !ended && render_needed();
    if (settling_frames_ > 0) {
        --settling_frames_;
        image_presenter.invalidate();
        frame.show = !ended;
    }
    presenter.tile_window = main_tile_window;
    platform.present_frame(frame);
    if (!ended) frame_flags &= ~RENDER_NEEDED;
}

platform::ImageView AppShell::picture_image(int32_t picture) const {
    const Picture* found = display.picture(picture);
    if (!found) return {DisplayPresenter::image_id(picture), 1, 0, 0, nullptr};
    return bm::picture_image(*found, DisplayPresenter::image_id(picture));
}

void AppShell::toggle_fullscreen() {
    // The new window gets the font of the mode it is about to enter.
    display.set_tile_window_font(main_tile_window, fullscreen == 0 ? fullscreen_font : windowed_font);
    request_display_toggle();
}

void AppShell::draw_pointer(int32_t x, int32_t y) {
    frame_pictures_.push_back({picture_image(pointer_picture), x, y, true});
}

void AppShell::show_system_cursor(bool visible) { platform.show_system_cursor(visible); }

void AppShell::draw_picture(int32_t picture, int32_t x, int32_t y) {
    frame_pictures_.push_back({picture_image(picture), x, y, false});
}

}  // namespace bm
