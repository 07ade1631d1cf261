#pragma once
// A viewer of a replay without a window: it presses the viewer's keys when
// the status line it was shown says the replay got where it was waiting
// for, keeps what each shown frame held, and composes each shown frame
// into the grid image the window would draw. The clock is the real one, so
// what it measures is what a viewer waits for. Shared by the seeking tests
// and the replay benchmark.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/silent_audio.h"
#include "render/bitmap.h"
#include "render/grid_image.h"
#include "render/tile_window.h"

namespace test_support {

class ScriptedViewer final : public platform::Platform {
public:
    // Keys pressed once the status line (the bottom row of a shown frame)
    // holds `awaited`; an empty one is there at once.
    struct Step {
        std::string awaited;
        std::vector<int> keys;
    };

    // `font_path`: the font the grid image is drawn in; empty draws none.
    explicit ScriptedViewer(std::vector<Step> steps, const std::string& font_path = "") : steps_(std::move(steps)) {
        palette_ = bm::palette_bytes(bm::default_palette());
        if (!font_path.empty()) {
            font_ = bm::read_bmp_rgba(font_path);
            if (font_) image_.set_font(&*font_, 16, 16);
        }
    }

    // Called as step `index` is reached, with the cells then shown.
    std::function<void(size_t index, const std::vector<platform::Cell>& shown)> reached;
    // The seconds from pressing each step's keys to reaching the next step.
    std::vector<double> waits;
    bool finished() const { return next_ >= steps_.size(); }

    bool create_window(const platform::WindowRequest&) override { return window_ = true; }
    void destroy_window() override { window_ = false; }
    bool has_window() const override { return window_; }
    void minimise_window() override {}
    bool change_display_mode(int, int, int) override { return true; }
    void restore_display_mode() override {}
    bool peek_message(platform::Message& out) override {
        if (keys_.empty() && next_ < steps_.size() && status().find(steps_[next_].awaited) != std::string::npos) {
            const double now = seconds();
            if (next_ > 0) waits.push_back(now - pressed_at_);
            if (reached) reached(next_, shown_);
            keys_.insert(keys_.end(), steps_[next_].keys.begin(), steps_[next_].keys.end());
            pressed_at_ = now;
            ++next_;
        }
        if (keys_.empty()) return false;
        out = platform::Message{};
        out.kind = platform::MessageKind::KeyDown;
        out.key = keys_.front();
        keys_.pop_front();
        return true;
    }
    void post_message(const platform::Message&) override {}
    void wait_for_event(uint32_t) override {}
    uint16_t key_state(int) override { return 0; }
    uint32_t tick_count() override { return static_cast<uint32_t>(seconds() * 1000); }
    int64_t counter() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int64_t counter_frequency() override { return 1000000000; }
    uint32_t seed_tick_count() override { return 1; }
    void frame_started() override {}
    void message_box(const std::string&, const std::string&) override {}
    platform::Answer ask_yes_no(const std::string&, const std::string&) override { return platform::Answer::No; }
    void show_system_cursor(bool) override {}
    void present_frame(const platform::Frame& frame) override {
        if (!frame.show || frame.grid.count() == 0) return;
        shown_.assign(frame.grid.cells, frame.grid.cells + frame.grid.count());
        rows_ = frame.grid.rows;
        columns_ = frame.grid.columns;
        // What the window's drawing costs: the grid image brought up to date.
        image_.compose(frame.grid, palette_);
    }
    platform::AudioDevice& audio() override { return audio_; }

    // The bottom row of the last frame shown.
    std::string status() const {
        std::string line;
        for (int column = 0; column < columns_; ++column)
            line += static_cast<char>(shown_[static_cast<size_t>(column * rows_ + rows_ - 1)].glyph);
        return line;
    }

private:
    static double seconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::deque<int> keys_;
    double pressed_at_ = 0;
    bool window_ = false;
    std::vector<platform::Cell> shown_;
    int rows_ = 0, columns_ = 0;
    platform::SilentAudio audio_;
    std::optional<bm::Bitmap> font_;
    bm::GridImage image_;
    bm::PaletteBytes palette_{};
};

// The viewer's keys for going to a turn: G, its digits, Enter.
inline std::vector<int> go_to_turn(uint32_t turn) {
    std::vector<int> keys{'G'};
    for (char digit : std::to_string(turn)) keys.push_back(digit);
    keys.push_back(13);
    return keys;
}

}  // namespace test_support
