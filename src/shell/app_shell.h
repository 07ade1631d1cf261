#pragma once
// The program's spine: the window and its GL context, the display mode, the
// window procedure that turns messages into key and pointer state, and the
// main loop with its frame timing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "interface/display_controls.h"
#include "interface/input_record.h"
#include "platform/platform.h"
#include "render/display.h"
#include "render/display_presenter.h"
#include "render/image_frame_presenter.h"
#include "render/screen_buffer.h"
#include "shell/step.h"

namespace bm {

// What the main loop calls in the rest of the game.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;
    // Runs once before the first window; false stops the program.
    virtual bool start_up() = 0;
    // One interface frame; true ends the program.
    virtual bool run_interface_frame() = 0;
    // The character grid as the frame left it, handed to the back end.
    virtual platform::CellGrid frame_grid() { return {}; }
    // The frame just run drew no random number and asked for no sound, so
    // that with no input and the same screen it changed nothing at all. The
    // shell lets such frames run less often (AppShell::IDLE_FRAME_MS).
    virtual bool frame_was_quiet() { return false; }
};

struct WindowState {
    std::string window_title = "Burrowmire";
    int32_t width = 0, height = 0;
    int32_t colour_bits = 32;
    int32_t fullscreen = 1;
    int32_t active = 0;
};

inline constexpr uint32_t RENDER_NEEDED = 1u << 0;

class AppShell final : public CellPresenter, public DisplayControls {
public:
    AppShell(platform::Platform& platform, std::string command_line);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // One pass of the program's loop: the start-up (first step), a new
    // window, one message, or a frame when one is due. Never waits: it says
    // how long nothing is due. A window re-created for the other display
    // mode is closed in one step and opened in the next.
    StepResult step(ShellHooks& hooks);
    // The whole run: steps, and the platform's waits between them.
    int run(ShellHooks& hooks);

    // Idle frames. A frame is quiet when no message came since the one
    // before, no key is held, the hooks call it quiet and the screen it left
    // is the last one's, pictures and all. After QUIET_FRAMES_BEFORE_IDLE of
    // them in a row (longer than anything blinks) frames come every
    // IDLE_FRAME_MS until a message comes. Held keys repeat from the time of
    // the last frame, so the idle interval stays under the shortest hold
    // before a repeat (100 ms): a press after a pause never repeats at once.
    static constexpr int QUIET_FRAMES_BEFORE_IDLE = 100;
    static constexpr int IDLE_FRAME_MS = 80;

    void request_display_toggle();
    void configure_surface(int32_t width, int32_t height);
    bool change_display_mode(int32_t width, int32_t height, int32_t colour_bits);
    void window_procedure(const platform::Message& message);
    // Hands the back end the frame just run: shown anew when it presented
    // something and did not end the program.
    void finish_frame(const platform::CellGrid& grid, bool ended);
    void present_cells(const platform::CellGrid& grid) override;

    // What the interface asks of the display.
    void toggle_fullscreen() override;
    void draw_pointer(int32_t x, int32_t y) override;
    void show_system_cursor(bool visible) override;
    void draw_picture(int32_t picture, int32_t x, int32_t y) override;

    // One pass of the message loop: a message, or a frame check.
    StepResult pump_once(ShellHooks& hooks);

    bool render_needed() const { return frame_flags & RENDER_NEEDED; }

    platform::Platform& platform;
    Display display;
    // Draws the frames of a window back end on its device: the classic
    // window, and the exclusive full screen.
    DisplayPresenter presenter{display};
    // Draws them in a window of any size.
    ImageFramePresenter image_presenter;
    // The window may take any size (the settings ask for it and the back end
    // can): the game lays frames out on the grid image's own pixels and the
    // pointer is mapped through the rectangle the image is drawn in.
    bool any_size = false;
    // Full screen switches the display mode rather than covering the desktop.
    bool exclusive_fullscreen = false;
    // Where a window of any size opens, and where it was when it closed.
    platform::WindowPlacement placement;
    bool placed = false;
    WindowState window;
    // The window's keys, pointer and surface size, for the interface.
    InputRecord input;
    int32_t pumping = 0;
    std::array<int32_t, 2> windowed_size{640, 300};
    std::array<int32_t, 2> fullscreen_size{640, 300};
    uint32_t frame_flags = 0;
    std::string command_line;
    uint8_t fullscreen = 0;
    int64_t counter_frequency = 0;
    int64_t frame_interval = 0;
    int64_t last_frame = 0;
    int64_t now = 0;
    uint8_t running = 0;
    // The system ended the run (EndSession): the game keeps what is being
    // played before the program ends.
    bool session_ended = false;
    // Set with the guided interface: the close button is a request the
    // interface answers, not an Escape press.
    bool close_is_request = false;

    // Made by the start-up for the rest of the run.
    int32_t windowed_font = 0;
    int32_t fullscreen_font = 0;
    int32_t main_tile_window = 0;
    int32_t pointer_picture = -1;
    int32_t title_picture = -1;

private:
    enum class Phase : uint8_t { Starting, OpeningWindow, Pumping, Finished };

    bool create_window();
    void destroy_window();
    void clear_key_down() { input.clear_key_down(); }
    uint32_t wait_until_due();
    // The interval until the next frame is due: a frame every 10 ms, or,
    // after a second of frames that changed nothing, every IDLE_FRAME_MS.
    int64_t due_interval() const;
    // After a frame: whether it changed nothing, counting such frames.
    void note_quiet_frame(ShellHooks& hooks, const platform::CellGrid& grid);
    platform::ImageView picture_image(int32_t picture) const;

    // Whether the current window is one of any size.
    bool sized_window() const { return any_size && !(window.fullscreen == 1 && exclusive_fullscreen); }
    void pointer_moved(int x, int y);
    // A back end of cells names the cell under the pointer.
    void pointer_over_cell(int column, int row);

    Phase phase_ = Phase::Starting;
    // The drawable's pixels of a window of any size.
    int32_t surface_width_ = 0, surface_height_ = 0;
    bool sized_ = false;
    // Frames still drawn after the window's size changed, quiet or not.
    int settling_frames_ = 0;
    // The pointer is over the border around the grid.
    bool pointer_on_border_ = false;
    // The pictures the current frame asked for, in order.
    std::vector<platform::FramePicture> frame_pictures_;
    // Idle frames (see the constants' comment).
    int quiet_frames_ = 0;
    bool message_since_frame_ = false;
    std::vector<platform::Cell> last_cells_;
    struct ShownPicture {
        uint32_t id, version;
        int x, y;
        bool operator==(const ShownPicture&) const = default;
    };
    std::vector<ShownPicture> last_pictures_, pictures_now_;
};

}  // namespace bm
