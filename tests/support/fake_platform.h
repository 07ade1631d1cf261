/*
 * Implements the platform interface with public fields that the test sets beforehand and reads
 * afterwards: counters record how often each call came, messages form a first-in, first-out queue,
 * and time moves only when the test changes tick or now or when a timed wait passes. Audio goes to
 * a silent device, and each presented frame is copied so it can still be inspected after the
 * caller's buffers are gone.
 */
#pragma once
// A platform whose clock, key state and messages the test controls.

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/silent_audio.h"

namespace test_support {

class FakePlatform : public platform::Platform {
public:
    // Counts every attempt, including one that fail_window refuses, and records the request either
    // way.
    bool create_window(const platform::WindowRequest& request) override {
        ++windows_created;
        last_request = request;
        window_open = !fail_window;
        return window_open;
    }
    void destroy_window() override { window_open = false; }
    bool has_window() const override { return window_open; }
    void minimise_window() override { ++minimised; }
    // The requested mode is ignored; only mode_switch_works decides the answer.
    bool change_display_mode(int, int, int) override { return mode_switch_works; }
    void restore_display_mode() override { ++restores; }
    platform::LiveAbilities live_abilities() const override {
        platform::LiveAbilities abilities;
        abilities.full_screen = fullscreen_switches;
        return abilities;
    }
    bool peek_message(platform::Message& out) override {
        if (messages.empty()) return false;
        out = messages.front();
        messages.pop_front();
        return true;
    }
    void post_message(const platform::Message& message) override { messages.push_back(message); }
    // A wait for a message counts; a timed one moves the clock on by its time.
    void wait_for_event(uint32_t timeout_ms) override {
        if (timeout_ms == platform::WAIT_FOR_MESSAGE) ++waits;
        else now += timeout_ms;
        ++wait_calls;
    }
    // The key is masked to its low byte, so a code above 255 reads the entry with the same low
    // byte instead of running past the 256-entry table; 0x8000 means down, as hold sets it.
    uint16_t key_state(int key) override { return keys[static_cast<size_t>(key) & 0xFF]; }
    uint32_t tick_count() override { return tick; }
    int64_t counter() override { return now; }
    // At 1000 counts a second, now reads as milliseconds, and a timed wait of 16 moves it on by 16
    // counts.
    int64_t counter_frequency() override { return 1000; }
    uint32_t seed_tick_count() override { return tick; }
    void frame_started() override { ++frames; }
    void message_box(const std::string& caption, const std::string& text) override {
        boxes.push_back(caption + ": " + text);
    }
    platform::Answer ask_yes_no(const std::string& caption, const std::string& text) override {
        boxes.push_back(caption + ": " + text);
        // The question is recorded like a message box and answered with answer, which is No unless
        // the test changes it.
        return answer;
    }
    void show_system_cursor(bool visible) override { cursor_visible = visible; }
    platform::AudioDevice& audio() override { return audio_; }
    // Keeps the last frame (its grid copied) and counts those shown anew.
    void present_frame(const platform::Frame& frame) override {
        last_frame = frame;
        last_cells.assign(frame.grid.cells, frame.grid.cells + frame.grid.count());
        last_pictures.assign(frame.pictures, frame.pictures + frame.picture_count);
        // The copied frame still points at the caller's buffers until both pointers are set to
        // this object's own copies, which last until the next present_frame.
        last_frame.grid.cells = last_cells.data();
        last_frame.pictures = last_pictures.data();
        ++presented;
        // presented counts every frame, swaps only the frames with show set.
        if (frame.show) ++swaps;
    }

    // Holds a key down as the system reports it.
    void hold(int key, bool down) { keys[static_cast<size_t>(key)] = down ? 0x8000 : 0; }

    std::deque<platform::Message> messages;
    std::array<uint16_t, 256> keys{};
    uint32_t tick = 0;
    int64_t now = 0;
    int frames = 0, swaps = 0, waits = 0, wait_calls = 0, restores = 0, minimised = 0, windows_created = 0;
    int presented = 0;
    platform::Frame last_frame;
    std::vector<platform::Cell> last_cells;
    std::vector<platform::FramePicture> last_pictures;
    bool window_open = false, fail_window = false, mode_switch_works = true;
    bool fullscreen_switches = true;  // what live_abilities answers for full screen
    bool cursor_visible = true;
    platform::Answer answer = platform::Answer::No;
    platform::WindowRequest last_request;
    std::vector<std::string> boxes;

private:
    platform::SilentAudio audio_;
};

}  // namespace test_support
