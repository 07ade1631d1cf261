#pragma once
// The scripted back end: no window, no GPU, no sound card and no real clock.
// A script of key presses, pointer moves and frame counts drives the game, and
// dumps of the character grid record what it shows.

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/silent_audio.h"
#include "system/files.h"

namespace platform {

class HeadlessPlatform final : public Platform {
public:
    // `script` is the script's text; `out` receives the dumps and is closed
    // with the platform when `owns_out` is set.
    HeadlessPlatform(std::string script, std::FILE* out, bool owns_out, uint32_t seed, KeyTokenResolver resolver);
    // The same, reading the script file line by line as it runs, so a huge
    // script costs no more memory than its longest line.
    HeadlessPlatform(std::unique_ptr<InputFile> script, std::FILE* out, bool owns_out, uint32_t seed,
                     KeyTokenResolver resolver);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    bool create_window(const WindowRequest& request) override;
    void destroy_window() override;
    bool has_window() const override { return window_open_; }
    void minimise_window() override {}
    bool change_display_mode(int, int, int) override { return true; }
    void restore_display_mode() override {}
    // It stands in for the window: full screen switches the viewport (as the contract has it), and
    // the silent sound takes a volume as a heard one would; a script's
    // keys are never held.
    LiveAbilities live_abilities() const override { return {false, true, true, false}; }
    bool peek_message(Message& out) override;
    void post_message(const Message& message) override;
    void wait_for_event(uint32_t timeout_ms) override;
    uint16_t key_state(int key) override;
    uint32_t tick_count() override { return tick_; }
    int64_t counter() override { return now_; }
    int64_t counter_frequency() override { return COUNTER_FREQUENCY; }
    uint32_t seed_tick_count() override { return seed_; }
    void frame_started() override;
    void message_box(const std::string& caption, const std::string& text) override;
    Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    void show_system_cursor(bool) override {}
    void present_frame(const Frame& frame) override;
    AudioDevice& audio() override { return audio_; }
    int exit_status(int game_status) override;

    int frames_run() const { return frames_run_; }
    // The script error that ended the run, as written to standard error;
    // empty while the script has none.
    const std::string& script_error() const { return script_error_; }

    // For drivers inside the program (tests that decide each step from what
    // the game shows): asked for more script text whenever the script runs
    // out; an empty answer ends it.
    void set_line_source(std::function<std::string()> source) { line_source_ = std::move(source); }

private:
    static constexpr int64_t COUNTER_FREQUENCY = 1'000'000;
    // No real line comes near this; a longer one is a script error.
    static constexpr size_t MAX_SCRIPT_LINE = 65536;

    // Runs script lines until one of them gives the program something to do
    // (messages or frames) or the script ends. Answers false at the end.
    bool advance_script();
    bool refill();
    // The next line of the script, from the text given or the file; false at
    // the end, or with `error` set on a line too long.
    bool next_script_line(std::string& line, std::string& error);
    // What a script command is given: the words after its name, and the
    // whole rest of the line as written (for `text`).
    struct ScriptArguments {
        std::vector<std::string> words;
        std::string text;
    };
    // One row of the script's command table. `arguments` is the shape of the
    // words after the name: a lower-case word stands for itself, a capitalised
    // one for any word, and "TEXT..." takes the rest of the line as written.
    // `misfit` is the error when the words do not fit any row of that name,
    // `refused` the error when `run` answers false.
    struct ScriptCommand {
        const char* name;
        const char* arguments;
        const char* misfit;
        const char* refused;
        bool (*run)(HeadlessPlatform& platform, const ScriptArguments& arguments);
    };
    static const std::vector<ScriptCommand>& script_commands();
    static bool arguments_fit(const char* shape, const std::vector<std::string>& words);
    bool run_line(const std::string& line, std::string& error);
    void queue_key(int key, bool shift);
    // Queues a message that carries nothing but its kind; always true.
    bool queue_message(MessageKind kind);
    // False for a cell outside the grid, which is outside the window.
    bool queue_pointer(int column, int row);
    void dump_glyphs();
    void dump_attrs();
    void dump_sounds();
    void fail(const std::string& message);

    std::vector<std::string> lines_;
    std::unique_ptr<InputFile> script_file_;
    std::string script_buffer_;
    size_t script_at_ = 0;
    bool script_file_ended_ = false;
    std::function<std::string()> line_source_;
    size_t next_line_ = 0;
    std::FILE* out_;
    bool owns_out_;
    uint32_t seed_;
    KeyTokenResolver resolver_;
    std::deque<Message> queue_;
    bool caps_ = false;
    int frames_wanted_ = 0;
    bool release_after_frames_ = false;  // the button release that ends a `click`
    int frames_run_ = 0;
    uint32_t tick_ = 0;
    int64_t now_ = 0;
    bool window_open_ = false;
    bool ended_ = false;
    int script_status_ = 0;
    std::string script_error_;
    // The grid as the last frame left it; before the first frame, none (the
    // dumps show blank cells).
    std::vector<Cell> cells_;
    int columns_ = 0, rows_ = 0;
    SilentAudio audio_;
};

}  // namespace platform
