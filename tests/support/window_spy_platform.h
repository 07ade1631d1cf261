#pragma once
// A platform for window tests: passes everything to the real back end while
// keeping what a test looks at: the viewport's size as the window reports
// it, a picture read from the back buffer before a swap, the message boxes
// (answered No), and a bound on the frames so no test waits for ever.
// Tests override frame_drawn (called between drawing a frame and showing it)
// or frame_started to say when to act.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forwarding_platform.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace test_support {

class WindowSpyPlatform : public platform::ForwardingPlatform {
public:
    WindowSpyPlatform(platform::Platform& real, int frame_limit)
        : ForwardingPlatform(real), real_(real), watcher_(*this), frame_limit_(frame_limit) {}
    ~WindowSpyPlatform() override { real_.set_frame_presenter(nullptr); }

    // The real back end draws through a presenter that tells this spy.
    void set_frame_presenter(platform::FramePresenter* presenter) override {
        watcher_.inner = presenter;
        real_.set_frame_presenter(presenter ? &watcher_ : nullptr);
    }
    bool peek_message(platform::Message& out) override {
        bool got = real_.peek_message(out);
        if (got && out.kind == platform::MessageKind::SizeRestored) {
            viewport_width = out.x;
            viewport_height = out.y;
        }
        return got;
    }
    void frame_started() override {
        if (++frames == frame_limit_) stop();
        real_.frame_started();
    }
    // The spy's run keeps nothing for the system and reports its own status.
    void set_session_keeper(std::function<void()>) override {}
    int exit_status(int game_status) override { return game_status; }
    void message_box(const std::string& c, const std::string& t) override { boxes.push_back(c + ": " + t); }
    platform::Answer ask_yes_no(const std::string& c, const std::string& t) override {
        boxes.push_back(c + ": " + t);
        return platform::Answer::No;
    }

    // Keeps the frame being drawn, read before the swap (RGBA, top row first).
    void take_picture() {
        width = viewport_width;
        height = viewport_height;
        if (platform::Graphics* graphics = real_.window_graphics()) graphics->read_pixels(0, 0, width, height, pixels);
    }
    // A frame was drawn and is about to be shown.
    virtual void frame_drawn() {}
    void post(platform::MessageKind kind) {
        platform::Message message;
        message.kind = kind;
        real_.post_message(message);
    }
    // How the test ends the run once it has what it wants.
    virtual void stop() = 0;

    int frames = 0, width = 0, height = 0;
    int viewport_width = 1280, viewport_height = 600;
    std::vector<uint8_t> pixels;
    std::vector<std::string> boxes;

protected:
    platform::Platform& real_;

private:
    // Passes the back end's calls on to the shell's presenter, and says when
    // it drew.
    struct Watcher final : platform::FramePresenter {
        explicit Watcher(WindowSpyPlatform& spy) : spy(spy) {}
        void window_opened(platform::Graphics& g) override {
            if (inner) inner->window_opened(g);
        }
        void window_closing(platform::Graphics& g) override {
            if (inner) inner->window_closing(g);
        }
        bool draw(const platform::Frame& frame, platform::Graphics& g) override {
            const bool drawn = inner && inner->draw(frame, g);
            if (drawn) spy.frame_drawn();
            return drawn;
        }
        WindowSpyPlatform& spy;
        platform::FramePresenter* inner = nullptr;
    };
    Watcher watcher_;
    int frame_limit_;
};

}  // namespace test_support
