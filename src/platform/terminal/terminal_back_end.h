#pragma once
// The terminal back end's class, shared by its files, one a concern:
// terminal_session.cpp takes the terminal and gives it back, answers its
// signals and follows its size; terminal_drawing.cpp shows the frames;
// terminal_input.cpp turns what the terminal sends into messages. Only
// those files include this (it brings in curses' macros).

#include <curses.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/terminal/half_block_picture.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_colours.h"

namespace platform::terminal {

// The end of the pipe the signal handlers write to, so that a wait for
// input wakes on a signal; -1 without one.
int signal_wake_descriptor();

// One cell as it was last sent.
struct SentCell {
    wchar_t glyph = 0;
    int pair = -1;
    attr_t attributes = 0;
    bool operator==(const SentCell&) const = default;
};

class TerminalPlatform final : public Platform {
public:
    TerminalPlatform(uint32_t seed, bool seed_given) : seed_(seed), seed_given_(seed_given) {}
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    bool start(std::string& error);
    // Gives the terminal back as it was, with what was written to standard
    // error meanwhile when `replay`; safe to call more than once.
    void restore(bool replay);

    bool create_window(const WindowRequest& request) override;
    void destroy_window() override { window_open_ = false; }
    bool has_window() const override { return window_open_; }
    void minimise_window() override {}
    // A terminal has no display modes: full screen is whatever the terminal is.
    bool change_display_mode(int, int, int) override { return true; }
    void restore_display_mode() override {}
    // Only the sound: the terminal's size, full screen and key repeat are
    // the terminal's own.
    LiveAbilities live_abilities() const override { return {false, false, true, false}; }
    bool peek_message(Message& out) override;
    void post_message(const Message& message) override;
    void wait_for_event(uint32_t timeout_ms) override;
    // Terminals report presses, never releases: every key is down and up
    // again at once (see translate), so no key is ever held.
    uint16_t key_state(int) override { return 0; }
    uint32_t tick_count() override { return static_cast<uint32_t>(elapsed().count() / 1'000'000); }
    int64_t counter() override { return elapsed().count(); }
    int64_t counter_frequency() override { return 1'000'000'000; }
    uint32_t seed_tick_count() override;
    void frame_started() override { holding_release_ = false; }
    void message_box(const std::string& caption, const std::string& text) override;
    Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    void show_system_cursor(bool) override {}
    void present_frame(const Frame& frame) override;
    AudioDevice& audio() override { return audio_; }
    int exit_status(int game_status) override { return end_signal_ != 0 ? 128 + end_signal_ : game_status; }

private:
    std::chrono::steady_clock::duration elapsed() const { return std::chrono::steady_clock::now() - start_time_; }

    // The session (terminal_session.cpp).
    void check_signals();
    // Ctrl+Z: gives the terminal back, stops, and takes it again on continuing.
    void suspend();
    // The terminal's size now; too small a terminal stops the game until it grows.
    void take_size(bool tell_shell);
    void show_too_small();
    // The viewport the game lays out in, as a window says its size.
    void push_size_restored();

    // Drawing (terminal_drawing.cpp).
    void use_palette(const Palette& palette);
    // Keeps the frame's pictures (their pixels copied once per version);
    // answers whether they differ from the last frame's.
    bool take_pictures(const Frame& frame);
    // What the terminal is to show, column by column, as it is laid: the
    // grid, then each picture's lettering and half blocks over it.
    struct Shown {
        std::vector<SentCell> cells;
        int columns = 0, rows = 0;
        size_t index(int column, int row) const { return static_cast<size_t>(column) * rows + row; }
    };
    void present();
    void lay_grid(Shown& wanted);
    void lay_lettering(const TitledPicture& titled, Shown& wanted);
    void lay_half_blocks(const HalfBlockPicture& picture, Shown& wanted);
    // Sends what differs from what the terminal shows.
    void send(Shown& wanted);
    int pair_for(int foreground, int background);
    Rgb palette_colour(int index) const { return palette_[static_cast<size_t>(index & 15)]; }

    // Input (terminal_input.cpp).
    // Reads what input there is, waiting up to `timeout_ms` (-1: until some
    // comes), and turns it and any signal into messages.
    void collect(int timeout_ms);
    void translate(const TerminalInput& input);
    void push(MessageKind kind) {
        Message message;
        message.kind = kind;
        queue_.push_back(message);
    }
    void end_session();
    // Whether the next message may be taken now.
    bool deliverable() const;

    uint32_t seed_;
    bool seed_given_;
    std::chrono::steady_clock::time_point start_time_ = std::chrono::steady_clock::now();
    SCREEN* screen_ = nullptr;
    bool active_ = false;  // the terminal is ours
    bool utf8_ = false;
    bool mouse_ = false;
    ColourDepth depth_ = ColourDepth::None;
    bool window_open_ = false;
    std::string title_;               // the window's title: the name on the title picture
    int width_ = 640, height_ = 300;  // the viewport the game thinks in, in pixels
    int terminal_columns_ = 0, terminal_rows_ = 0;
    bool too_small_ = false;
    bool input_closed_ = false;
    int end_signal_ = 0;
    bool end_posted_ = false;
    bool holding_release_ = false;
    bool pointer_inside_ = false;
    bool left_down_ = false, right_down_ = false;  // as the game was last told
    std::deque<Message> queue_;
    KeyDecoder decoder_;
    // The grid as the last frame left it; drawn when the frame is shown.
    std::vector<Cell> cells_;
    int columns_ = 0, rows_ = 0;
    std::array<Rgb, 16> palette_{{{0, 0, 0},
                                  {0, 0, 128},
                                  {0, 128, 0},
                                  {0, 128, 128},
                                  {128, 0, 0},
                                  {128, 0, 128},
                                  {128, 128, 0},
                                  {192, 192, 192},
                                  {128, 128, 128},
                                  {0, 0, 255},
                                  {0, 255, 0},
                                  {0, 255, 255},
                                  {255, 0, 0},
                                  {255, 0, 255},
                                  {255, 255, 0},
                                  {255, 255, 255}}};
    std::unordered_map<uint64_t, int> pairs_;
    int next_pair_ = 1;
    std::vector<SentCell> sent_;                    // what the terminal shows, column by column; empty: unknown
    std::vector<uint8_t> foreground_, background_;  // each cell's palette entries
    std::vector<std::string> messages_;             // message boxes, shown once the terminal is back
    // A picture shown at a place, and the pictures' pixels by image id.
    struct ShownPicture {
        uint32_t id = 0, version = 0;
        int x = 0, y = 0;
        bool operator==(const ShownPicture&) const = default;
    };
    struct KeptImage {
        uint32_t version = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    std::vector<ShownPicture> pictures_;
    std::unordered_map<uint32_t, KeptImage> images_;
    int shown_width_ = 0, shown_height_ = 0;  // the viewport of the frame shown
    bool cells_unshown_ = false;              // the grid changed since the terminal last showed it
    MixerAudio audio_;
};

}  // namespace platform::terminal
