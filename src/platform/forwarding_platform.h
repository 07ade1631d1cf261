/*
 * Holds a reference to an inner Platform and overrides every call listed here with a one-line call
 * to the same member of it, passing arguments and results straight through. A subclass overrides
 * only the calls it watches or answers and inherits plain forwarding for all the others. The inner
 * platform is not owned, so it must outlive the wrapper. Since each wrapper is itself a Platform,
 * one can wrap another, and a call then passes down the chain until some layer answers it.
 */
#pragma once
// A Platform that passes every call to another one: the base of the
// wrappers that watch or answer a few of the calls (recording a game,
// playing one back, tests that spy on a window) and leave the rest alone.

#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace platform {

class ForwardingPlatform : public Platform {
public:
    // Only a reference is stored; nothing is copied or taken over.
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    bool create_window(const WindowRequest& request) override { return inner_.create_window(request); }
    void destroy_window() override { inner_.destroy_window(); }
    bool has_window() const override { return inner_.has_window(); }
    void minimise_window() override { inner_.minimise_window(); }
    bool change_display_mode(int width, int height, int bits) override {
        return inner_.change_display_mode(width, height, bits);
    }
    void restore_display_mode() override { inner_.restore_display_mode(); }
    bool sizable_window() const override { return inner_.sizable_window(); }
    bool set_desktop_fullscreen(bool on) override { return inner_.set_desktop_fullscreen(on); }
    bool window_placement(WindowPlacement& out) const override { return inner_.window_placement(out); }
    LiveAbilities live_abilities() const override { return inner_.live_abilities(); }
    bool resize_window(int width, int height) override { return inner_.resize_window(width, height); }
    bool peek_message(Message& out) override { return inner_.peek_message(out); }
    void post_message(const Message& message) override { inner_.post_message(message); }
    void wait_for_event(uint32_t timeout_ms) override { inner_.wait_for_event(timeout_ms); }
    uint16_t key_state(int key) override { return inner_.key_state(key); }
    uint32_t tick_count() override { return inner_.tick_count(); }
    int64_t counter() override { return inner_.counter(); }
    int64_t counter_frequency() override { return inner_.counter_frequency(); }
    uint32_t seed_tick_count() override { return inner_.seed_tick_count(); }
    void frame_started() override { inner_.frame_started(); }
    void message_box(const std::string& caption, const std::string& text) override {
        inner_.message_box(caption, text);
    }
    Answer ask_yes_no(const std::string& caption, const std::string& text) override {
        return inner_.ask_yes_no(caption, text);
    }
    void show_system_cursor(bool visible) override { inner_.show_system_cursor(visible); }
    void present_frame(const Frame& frame) override { inner_.present_frame(frame); }
    // A presenter set through a wrapper goes straight to the inner platform; the wrapper keeps no
    // pointer of its own.
    void set_frame_presenter(FramePresenter* presenter) override { inner_.set_frame_presenter(presenter); }
    Graphics* window_graphics() override { return inner_.window_graphics(); }
    void set_window_drawing(WindowDrawing drawing) override { inner_.set_window_drawing(drawing); }
    std::string window_drawing_note() const override { return inner_.window_drawing_note(); }
    AudioDevice& audio() override { return inner_.audio(); }
    // The keeper is moved on rather than copied, so the wrapper is left holding nothing of it.
    void set_session_keeper(std::function<void()> keep) override { inner_.set_session_keeper(std::move(keep)); }
    int exit_status(int game_status) override { return inner_.exit_status(game_status); }

protected:
    // Protected so a subclass that answers a call itself can still pass other calls, or the same
    // one after acting, to the wrapped platform.
    Platform& inner_;
};

}  // namespace platform
