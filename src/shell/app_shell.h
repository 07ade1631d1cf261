#pragma once
// The program's spine: the window and its GL context, the display mode, the
// window procedure that turns messages into key and pointer state, and the
// main loop with its frame timing.

#include <array>
#include <cstdint>
#include <string>

#include "interface/display_controls.h"
#include "interface/input_record.h"
#include "platform/platform.h"
#include "render/display.h"
#include "render/screen_buffer.h"

namespace bm {

// What the main loop calls in the rest of the game.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;
    // Runs once before the first window; false stops the program.
    virtual bool start_up() = 0;
    // One interface frame; true ends the program.
    virtual bool run_interface_frame() = 0;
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

    // The whole run: start-up, then a window per display mode until the end.
    int run(ShellHooks& hooks);

    void request_display_toggle();
    void configure_surface(int32_t width, int32_t height);
    bool change_display_mode(int32_t width, int32_t height, int32_t colour_bits);
    void window_procedure(const platform::Message& message);
    // Draws what the frame presented, if anything.
    void render_frame();
    void present_cells(const platform::CellGrid& grid) override;

    // What the interface asks of the display.
    void toggle_fullscreen() override;
    void draw_pointer(int32_t x, int32_t y) override;
    void show_system_cursor(bool visible) override;
    void draw_picture(int32_t picture, int32_t x, int32_t y) override;

    // One pass of the message loop: a message, a wait, or a frame check.
    void pump_once(ShellHooks& hooks);
    // The whole run a slice at a time, never sleeping: true once the program
    // has ended; `wait_ms` is how long until the next frame is due.
    bool step(ShellHooks& hooks, uint32_t& wait_ms);

    bool render_needed() const { return frame_flags & RENDER_NEEDED; }

    platform::Platform& platform;
    Display display;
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
    bool stepping_started_ = false;
    bool in_window_ = false;
    bool create_window();
    void destroy_window();
    void clear_key_down() { input.clear_key_down(); }
    uint32_t sleep_until_due();
};

}  // namespace bm
