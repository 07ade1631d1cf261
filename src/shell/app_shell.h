#pragma once
// The program's spine: the window and its GL context, the display mode, the
// window procedure that turns messages into key and pointer state, and the
// main loop with its frame timing.

#include <array>
#include <cstdint>
#include <string>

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

struct PendingKey {
    int32_t key_code = 0;  // 0 marks a free slot
    uint8_t shift_state = 0;
    uint8_t caps_state = 0;
};

struct WindowState {
    std::string window_title = "Burrowmire";
    int32_t width = 0, height = 0;
    int32_t colour_bits = 32;
    int32_t fullscreen = 1;
    int32_t active = 0;
};

inline constexpr uint32_t RENDER_NEEDED = 1u << 0;
inline constexpr int KEY_QUEUE_SIZE = 100;

class AppShell final : public CellPresenter {
public:
    AppShell(platform::Platform& platform, std::string command_line);

    // The whole run: start-up, then a window per display mode until the end.
    int run(ShellHooks& hooks);

    void push_key_event(int32_t key_code, uint8_t shift_state, uint8_t caps_state);
    PendingKey pop_key_event();
    void request_display_toggle();
    void configure_surface(int32_t width, int32_t height);
    bool change_display_mode(int32_t width, int32_t height, int32_t colour_bits);
    void window_procedure(const platform::Message& message);
    // Draws what the frame presented, if anything.
    void render_frame();
    void present_cells(const uint8_t* cells, int32_t byte_count) override;

    // One pass of the message loop: a message, a wait, or a frame check.
    void pump_once(ShellHooks& hooks);

    bool render_needed() const { return frame_flags & RENDER_NEEDED; }

    platform::Platform& platform;
    Display display;
    WindowState window;
    std::array<int32_t, 256> key_down{};
    int32_t pumping = 0;
    std::array<int32_t, 2> windowed_size{640, 300};
    std::array<int32_t, 2> fullscreen_size{640, 300};
    uint32_t frame_flags = 0;
    uint8_t pointer_inside = 0;
    std::string command_line;
    uint8_t fullscreen = 0;
    int64_t counter_frequency = 0;
    int64_t frame_interval = 0;
    int64_t last_frame = 0;
    int64_t now = 0;
    int32_t pointer_x = -1, pointer_y = -1;
    uint8_t left_button = 0;
    int32_t viewport_width = 0, viewport_height = 0;
    std::array<PendingKey, KEY_QUEUE_SIZE> key_events{};
    uint8_t running = 0;

    // Made by the start-up for the rest of the run.
    int32_t windowed_font = 0;
    int32_t fullscreen_font = 0;
    int32_t main_tile_window = 0;
    int32_t pointer_picture = -1;
    int32_t title_picture = -1;

private:
    bool create_window();
    void destroy_window();
    void clear_key_down() { key_down.fill(0); }
    uint32_t sleep_until_due();
};

}  // namespace bm
