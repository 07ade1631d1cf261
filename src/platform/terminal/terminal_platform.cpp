#include "platform/terminal/terminal_platform.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/terminal/half_block_picture.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/sanitizer_report.h"
#include "platform/terminal/terminal_colours.h"

#if defined(__GNUC__) && !defined(_WIN32)
// Present only in a build with a sanitizer.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace platform {

namespace {

constexpr wchar_t UPPER_HALF_BLOCK = 0x2580, LOWER_HALF_BLOCK = 0x2584, FULL_BLOCK = 0x2588;

// Mouse reporting: buttons, motion with and without a button down, and the
// SGR form, which has no limit on the column.
constexpr char MOUSE_ON[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char MOUSE_OFF[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

// --- What a signal handler may touch -----------------------------------------

volatile std::sig_atomic_t end_signal = 0;  // SIGINT, SIGTERM or SIGHUP came
volatile std::sig_atomic_t resized = 0;     // SIGWINCH came
volatile std::sig_atomic_t suspended = 0;   // SIGTSTP came (Ctrl+Z)

// Everything needed to give the terminal back from inside a crash handler,
// made ready in advance: only write, tcsetattr, dup2 and read are used there.
struct CrashRestore {
    volatile std::sig_atomic_t armed = 0;
    termios saved{};
    char bytes[512] = {};
    size_t length = 0;
    int real_stderr = -1;    // standard error as it was before the screen took over
    int stderr_capture = -1; // where standard error goes meanwhile
};
CrashRestore crash_restore;

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
struct sigaction previous_actions[sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0])];

void write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// Standard error goes back to where it was. After a crash, or a program
// that ended itself on an error, with what was written meanwhile, which
// tells what happened; after a normal end that is only the sound drivers'
// chatter while probing for a device (a server has none), which the player
// need not read.
void give_back_stderr(bool replay) {
    if (crash_restore.real_stderr < 0) return;
    ::dup2(crash_restore.real_stderr, STDERR_FILENO);
    if (replay && crash_restore.stderr_capture >= 0 && ::lseek(crash_restore.stderr_capture, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(crash_restore.stderr_capture, buffer, sizeof buffer)) > 0)
            write_all(STDERR_FILENO, buffer, static_cast<size_t>(got));
    }
}

// The terminal as it was, and what standard error took meanwhile, before
// the program dies of a crash or a sanitizer's report.
void give_back_before_dying() {
    if (!crash_restore.armed) return;
    crash_restore.armed = 0;
    write_all(STDOUT_FILENO, crash_restore.bytes, crash_restore.length);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &crash_restore.saved);
    give_back_stderr(true);
}

void on_crash(int signal) {
    give_back_before_dying();
    // The handler that was there before (the default, or a sanitizer's)
    // takes the signal from here.
    for (size_t i = 0; i < sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]); ++i)
        if (CRASH_SIGNALS[i] == signal) ::sigaction(signal, &previous_actions[i], nullptr);
    ::raise(signal);
}

// Written to by the handlers so that a wait for input wakes whichever
// thread the signal came to (the sound library has threads of its own).
int wake_pipe[2] = {-1, -1};

void wake() {
    if (wake_pipe[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_pipe[1], "!", 1);
        errno = saved;
    }
}

void on_end(int signal) {
    end_signal = signal;
    wake();
}
void on_resize(int) {
    resized = 1;
    wake();
}
void on_suspend(int) {
    suspended = 1;
    wake();
}

void install(int signal, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for input must wake when the size changes.
    action.sa_flags = 0;
    ::sigaction(signal, &action, previous);
}

// A terminfo string capability, or "" when the terminal has none.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

class TerminalPlatform;
TerminalPlatform* live_platform = nullptr;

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
    int exit_status(int game_status) override {
        return end_signal_ != 0 ? 128 + end_signal_ : game_status;
    }

private:
    std::chrono::steady_clock::duration elapsed() const { return std::chrono::steady_clock::now() - start_time_; }
    // Reads what input there is, waiting up to `timeout_ms` (-1: until some
    // comes), and turns it and any signal into messages.
    void collect(int timeout_ms);
    void check_signals();
    // Ctrl+Z: gives the terminal back, stops, and takes it again on continuing.
    void suspend();
    void translate(const TerminalInput& input);
    void push(MessageKind kind) {
        Message message;
        message.kind = kind;
        queue_.push_back(message);
    }
    void end_session();
    // Whether the next message may be taken now.
    bool deliverable() const;
    // The terminal's size now; too small a terminal stops the game until it grows.
    void take_size(bool tell_shell);
    void show_too_small();
    void use_palette(const Palette& palette);
    // Keeps the frame's pictures (their pixels copied once per version);
    // answers whether they differ from the last frame's.
    bool take_pictures(const Frame& frame);
    void present();
    int pair_for(int foreground, int background);
    Rgb palette_colour(int index) const { return palette_[static_cast<size_t>(index & 15)]; }

    uint32_t seed_;
    bool seed_given_;
    std::chrono::steady_clock::time_point start_time_ = std::chrono::steady_clock::now();
    SCREEN* screen_ = nullptr;
    bool active_ = false;  // the terminal is ours
    bool utf8_ = false;
    bool mouse_ = false;
    ColourDepth depth_ = ColourDepth::None;
    bool window_open_ = false;
    std::string title_;  // the window's title: the name on the title picture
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
    std::array<Rgb, 16> palette_{{{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128},
                                  {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                  {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255},
                                  {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}}};
    std::unordered_map<uint64_t, int> pairs_;
    int next_pair_ = 1;
    std::vector<SentCell> sent_;  // what the terminal shows, column by column; empty: unknown
    std::vector<uint8_t> foreground_, background_;  // each cell's palette entries
    std::vector<std::string> messages_;  // message boxes, shown once the terminal is back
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
    bool cells_unshown_ = false;  // the grid changed since the terminal last showed it
    MixerAudio audio_;
};

void restore_at_exit() {
    // The program is ending without the game's own way out (a fatal error).
    if (live_platform) live_platform->restore(true);
}

bool TerminalPlatform::start(std::string& error) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        error = "--terminal needs a terminal on standard input and output";
        return false;
    }
    // Only the character type: the rest of the game reads and writes numbers
    // the same way whatever the player's locale.
    std::setlocale(LC_CTYPE, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    ::tcgetattr(STDIN_FILENO, &crash_restore.saved);

    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        error = "--terminal needs TERM to name the terminal";
        return false;
    }
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
        error = std::string("cannot drive a terminal of type ") + term;
        return false;
    }
    set_term(screen_);
    if (!*capability("cup")) {
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        error = std::string("a terminal of type ") + term + " cannot move its cursor";
        return false;
    }
    active_ = true;
    live_platform = this;
    static bool at_exit_registered = false;
    if (!at_exit_registered) {
        // A game that ends the program itself (a fatal error) still gives
        // the terminal back.
        std::atexit(restore_at_exit);
        at_exit_registered = true;
    }

    cbreak();  // Ctrl+C still interrupts: it ends the game like SIGTERM
    noecho();
    nonl();
    // Ctrl+S would stop the output until Ctrl+Q, which a player would take
    // for a game that hangs.
    termios mode{};
    if (::tcgetattr(STDIN_FILENO, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
        def_prog_mode();
    }
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // keys are decoded from the raw bytes
    typeahead(-1);          // always finish a frame, even with keys waiting
    leaveok(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) start_color();
    depth_ = colour_depth_for(has_colors(), COLORS, tigetflag("RGB") > 0);

    // Mouse reporting where the terminal's entry knows mouse reports.
    mouse_ = *capability("kmous") != '\0';
    std::string restore_bytes = mouse_ ? MOUSE_OFF : "";
    restore_bytes += capability("sgr0");
    restore_bytes += capability("cnorm");
    restore_bytes += capability("rmcup");
    if (restore_bytes.size() < sizeof crash_restore.bytes) {
        std::memcpy(crash_restore.bytes, restore_bytes.data(), restore_bytes.size());
        crash_restore.length = restore_bytes.size();
    }
    refresh();
    if (mouse_) write_all(STDOUT_FILENO, MOUSE_ON, sizeof MOUSE_ON - 1);

    // Anything written to standard error (a sound driver's complaints) would
    // scribble over the screen: it is kept aside (see give_back_stderr).
    char capture_path[] = "/tmp/burrowmire-stderr-XXXXXX";
    const int capture = ::mkstemp(capture_path);
    if (capture >= 0) {
        ::unlink(capture_path);
        crash_restore.real_stderr = ::dup(STDERR_FILENO);
        crash_restore.stderr_capture = capture;
        if (crash_restore.real_stderr >= 0) ::dup2(capture, STDERR_FILENO);
    }

    end_signal = 0;
    resized = 0;
    if (wake_pipe[0] < 0 && ::pipe(wake_pipe) == 0) {
        for (int end : wake_pipe) {
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    }
#if defined(__GNUC__) && !defined(_WIN32)
    // A sanitizer that ends the program on its report does so without a
    // signal; it calls this first.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(give_back_before_dying);
#endif
    install(SIGINT, on_end, nullptr);
    install(SIGTERM, on_end, nullptr);
    install(SIGHUP, on_end, nullptr);
    install(SIGWINCH, on_resize, nullptr);
    install(SIGTSTP, on_suspend, nullptr);
    for (size_t i = 0; i < sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]); ++i)
        install(CRASH_SIGNALS[i], on_crash, &previous_actions[i]);
    crash_restore.armed = 1;
    take_size(false);
    return true;
}

void TerminalPlatform::restore(bool replay) {
    if (!active_) return;
    active_ = false;
    crash_restore.armed = 0;
#if defined(__GNUC__) && !defined(_WIN32)
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
#endif
    if (mouse_) write_all(STDOUT_FILENO, MOUSE_OFF, sizeof MOUSE_OFF - 1);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    std::fflush(stdout);
    std::fflush(stderr);
    give_back_stderr(replay || holds_sanitizer_report(crash_restore.stderr_capture));
    if (crash_restore.real_stderr >= 0) ::close(crash_restore.real_stderr);
    if (crash_restore.stderr_capture >= 0) ::close(crash_restore.stderr_capture);
    crash_restore.real_stderr = crash_restore.stderr_capture = -1;
    for (const std::string& message : messages_) std::fprintf(stderr, "%s\n", message.c_str());
    messages_.clear();
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP}) std::signal(signal, SIG_DFL);
    for (size_t i = 0; i < sizeof(CRASH_SIGNALS) / sizeof(CRASH_SIGNALS[0]); ++i)
        ::sigaction(CRASH_SIGNALS[i], &previous_actions[i], nullptr);
    if (live_platform == this) live_platform = nullptr;
}

TerminalPlatform::~TerminalPlatform() {
    audio_.close();
    restore(false);
    SDL_Quit();
}

uint32_t TerminalPlatform::seed_tick_count() {
    if (seed_given_) return seed_;
    // The time since start is a few milliseconds at start-up, too few caves;
    // the wall clock gives every run its own.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// --- Window and size ---------------------------------------------------------

bool TerminalPlatform::create_window(const WindowRequest& request) {
    if (request.width <= 0 || request.height <= 0) return false;
    // The window's size setting only scales the pixels the game thinks in;
    // the terminal shows the same 80 × 25 cells whatever it is.
    width_ = request.width;
    height_ = request.height;
    title_ = request.title;
    window_open_ = true;
    sent_.clear();
    if (too_small_) {
        push(MessageKind::SizeMinimised);
        show_too_small();
    } else {
        // Told as a window tells its size when shown, so the game lays out
        // in the pixels of the size setting, as in a window.
        Message message;
        message.kind = MessageKind::SizeRestored;
        message.x = width_;
        message.y = height_;
        queue_.push_back(message);
    }
    return true;
}

void TerminalPlatform::take_size(bool tell_shell) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminal_columns_ = size.ws_col;
        terminal_rows_ = size.ws_row;
        resizeterm(terminal_rows_, terminal_columns_);
    } else {
        terminal_columns_ = COLS;
        terminal_rows_ = LINES;
    }
    const bool small = terminal_columns_ < GRID_COLUMNS || terminal_rows_ < GRID_ROWS;
    // Whatever the terminal showed is gone or moved: draw it all again.
    sent_.clear();
    clearok(curscr, TRUE);
    if (small) {
        if (!too_small_ && tell_shell && window_open_) {
            // The pointer and its buttons are let go: no click is left half
            // done while the game waits, as the presses meanwhile are dropped.
            if (left_down_) push(MessageKind::LeftButtonUp);
            if (right_down_) push(MessageKind::RightButtonUp);
            if (pointer_inside_) push(MessageKind::MouseLeave);
            left_down_ = right_down_ = pointer_inside_ = false;
            push(MessageKind::SizeMinimised);
            holding_release_ = false;  // no frame runs until the terminal grows
        }
        too_small_ = true;
        show_too_small();
        return;
    }
    // A key begun while the terminal was too small (a lone Escape waiting
    // for the rest of its sequence) was typed then: it goes too.
    if (too_small_) decoder_ = KeyDecoder{};
    too_small_ = false;
    erase();
    if (tell_shell && window_open_) {
        // Restored: the game runs again and draws its whole frame.
        Message message;
        message.kind = MessageKind::SizeRestored;
        message.x = width_;
        message.y = height_;
        queue_.push_back(message);
    }
}

void TerminalPlatform::show_too_small() {
    const std::string paragraphs[] = {
        "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(terminal_columns_) + " x " +
            std::to_string(terminal_rows_) + ")",
        // Why nothing answers: the player should not think the game hangs.
        "The game waits until then: nothing is lost, and keys pressed meanwhile do nothing.",
    };
    erase();
    attrset(A_NORMAL);
    // Word by word, so that a narrow terminal still shows whole words.
    const size_t width = static_cast<size_t>(std::max(terminal_columns_, 1));
    int row = 0;
    for (const std::string& paragraph : paragraphs) {
        std::string line;
        size_t at = 0;
        while (at < paragraph.size() && row < terminal_rows_) {
            size_t end = paragraph.find(' ', at);
            if (end == std::string::npos) end = paragraph.size();
            const std::string word = paragraph.substr(at, end - at);
            at = end + 1;
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                mvaddnstr(row++, 0, line.c_str(), static_cast<int>(width));
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        if (!line.empty() && row < terminal_rows_) mvaddnstr(row++, 0, line.c_str(), static_cast<int>(width));
    }
    refresh();
}

// --- Drawing -----------------------------------------------------------------

void TerminalPlatform::present_frame(const Frame& frame) {
    const CellGrid& grid = frame.grid;
    const bool same_cells = grid.count() == static_cast<int>(cells_.size()) && grid.columns == columns_ &&
                            std::equal(cells_.begin(), cells_.end(), grid.cells);
    if (!same_cells) {
        cells_.assign(grid.cells, grid.cells + grid.count());
        columns_ = grid.count() > 0 ? grid.columns : 0;
        rows_ = grid.count() > 0 ? grid.rows : 0;
        cells_unshown_ = true;
    }
    if (frame.palette) use_palette(*frame.palette);
    if (!frame.show) return;
    const bool same_pictures = !take_pictures(frame) && frame.viewport_width == shown_width_ &&
                               frame.viewport_height == shown_height_;
    shown_width_ = frame.viewport_width;
    shown_height_ = frame.viewport_height;
    // A frame exactly like the one on the terminal costs nothing.
    if (!cells_unshown_ && same_pictures && !sent_.empty()) return;
    if (!active_ || too_small_ || !window_open_) return;
    present();
    cells_unshown_ = false;
}

bool TerminalPlatform::take_pictures(const Frame& frame) {
    std::vector<ShownPicture> shown;
    for (int i = 0; i < frame.picture_count; ++i) {
        const FramePicture& picture = frame.pictures[i];
        // The terminal shows its own pointer.
        if (picture.pointer || picture.image.empty()) continue;
        const ImageView& image = picture.image;
        KeptImage& kept = images_[image.id];
        if (kept.rgba.empty() || kept.version != image.version) {
            kept.version = image.version;
            kept.width = image.width;
            kept.height = image.height;
            kept.rgba.assign(image.rgba, image.rgba + static_cast<size_t>(image.width) * image.height * 4);
        }
        shown.push_back({image.id, image.version, picture.x, picture.y});
    }
    const bool changed = shown != pictures_;
    pictures_ = std::move(shown);
    return changed;
}

void TerminalPlatform::use_palette(const Palette& palette) {
    std::array<Rgb, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = {colour_byte(palette[i].red), colour_byte(palette[i].green), colour_byte(palette[i].blue)};
    if (colours == palette_) return;
    palette_ = colours;
    pairs_.clear();
    next_pair_ = 1;
    sent_.clear();
}

int TerminalPlatform::pair_for(int foreground, int background) {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(foreground)) << 32) |
                         static_cast<uint32_t>(background);
    auto found = pairs_.find(key);
    if (found != pairs_.end()) return found->second;
    // A terminal with few pairs runs out on busy pictures; what does not fit
    // shows in the terminal's own colours rather than wrong ones.
    int pair = 0;
    if (next_pair_ < COLOR_PAIRS && init_extended_pair(next_pair_, foreground, background) == OK) pair = next_pair_++;
    pairs_.emplace(key, pair);
    return pair;
}

void TerminalPlatform::present() {
    if (cells_.empty() || columns_ <= 0 || rows_ <= 0) return;
    const int columns = std::min(columns_, GRID_COLUMNS), rows = std::min(rows_, GRID_ROWS);
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    std::vector<SentCell> wanted(count);
    if (foreground_.size() != count) {
        foreground_.assign(count, 0);
        background_.assign(count, 0);
    }

    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const Cell& cell = cells_[static_cast<size_t>(column) * rows_ + row];
            SentCell& out = wanted[static_cast<size_t>(column) * rows + row];
            out.glyph = utf8_ ? static_cast<wchar_t>(CP437_TO_UNICODE[cell.glyph])
                              : static_cast<wchar_t>(static_cast<unsigned char>(CP437_TO_ASCII[cell.glyph]));
            // Colour numbers as the window reads them: a number outside the
            // palette leaves the cell's colour as it was.
            const size_t index = static_cast<size_t>(column) * rows + row;
            const CellColours entries = cell_colours(cell);
            if (is_palette_entry(entries.fg)) foreground_[index] = static_cast<uint8_t>(entries.fg);
            if (is_palette_entry(entries.bg)) background_[index] = static_cast<uint8_t>(entries.bg);
            const int foreground = foreground_[index], background = background_[index];
            if (depth_ == ColourDepth::None) {
                // No colours: brightness as bold, a coloured background reversed.
                out.pair = 0;
                out.attributes = (cell.bright != 0 ? A_BOLD : 0) | (background != 0 ? A_REVERSE : 0);
                continue;
            }
            const TerminalColour fg = terminal_colour(palette_colour(foreground), depth_, false);
            const TerminalColour bg = terminal_colour(palette_colour(background), depth_, true);
            out.pair = pair_for(fg.number, bg.number);
            out.attributes = fg.bold ? A_BOLD : 0;
        }
    }

    // The pictures of the frame, over the grid; lettering on them is shown
    // as the window's title in text, which reads without colours too.
    for (const ShownPicture& shown : pictures_) {
        const KeptImage& kept = images_[shown.id];
        const ImageView image{shown.id, kept.version, kept.width, kept.height, kept.rgba.data()};
        const TitledPicture titled = lay_out_titled_picture(image, shown.x, shown.y, width_, height_,
                                                            CellGrid{cells_.data(), columns_, rows_}, title_);
        for (size_t r = 0; r < titled.name.size(); ++r) {
            const int row = titled.name_row + static_cast<int>(r);
            const std::string& text = titled.name[r];
            for (size_t c = 0; c < text.size(); ++c) {
                const int column = titled.name_column + static_cast<int>(c);
                if (column >= columns || row >= rows || (titled.block && text[c] == ' ')) continue;
                const size_t index = static_cast<size_t>(column) * rows + row;
                SentCell& out = wanted[index];
                out.glyph = !titled.block ? static_cast<wchar_t>(static_cast<unsigned char>(text[c]))
                            : utf8_       ? FULL_BLOCK
                                          : L'#';
                if (depth_ == ColourDepth::None) {
                    out.pair = 0;
                    out.attributes = A_BOLD;
                    continue;
                }
                const Rgb under = palette_colour(background_[index]);
                const TerminalColour fg = terminal_colour(titled.name_colours[r], depth_, false);
                out.pair = pair_for(fg.number, terminal_colour(under, depth_, true).number);
                out.attributes = fg.bold ? A_BOLD : 0;
            }
        }
        // Without colours the rest of a picture would be noise.
        if (depth_ == ColourDepth::None) continue;
        const HalfBlockPicture& picture = titled.picture;
        for (int r = 0; r < picture.rows; ++r) {
            for (int c = 0; c < picture.columns; ++c) {
                const HalfBlock& half = picture.at(c, r);
                const int column = picture.column + c, row = picture.row + r;
                if ((!half.has_top && !half.has_bottom) || column >= columns || row >= rows) continue;
                SentCell& out = wanted[static_cast<size_t>(column) * rows + row];
                const Rgb under = palette_colour(background_[static_cast<size_t>(column) * rows + row]);
                Rgb foreground, background;
                if (!utf8_) {
                    // No half blocks: one colour a cell.
                    out.glyph = L' ';
                    foreground = under;
                    background = half.has_top ? half.top : half.bottom;
                } else if (half.has_top) {
                    out.glyph = UPPER_HALF_BLOCK;
                    foreground = half.top;
                    background = half.has_bottom ? half.bottom : under;
                } else {
                    out.glyph = LOWER_HALF_BLOCK;
                    foreground = half.bottom;
                    background = under;
                }
                out.pair = pair_for(terminal_colour(foreground, depth_, false).number,
                                    terminal_colour(background, depth_, true).number);
                out.attributes = 0;
            }
        }
    }

    // Only cells that changed go to ncurses, which in turn sends only what
    // differs from the screen.
    const bool everything = sent_.size() != wanted.size();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const size_t i = static_cast<size_t>(column) * rows + row;
            if (!everything && sent_[i] == wanted[i]) continue;
            const wchar_t text[2] = {wanted[i].glyph, L'\0'};
            cchar_t character;
            int pair = wanted[i].pair;
            setcchar(&character, text, wanted[i].attributes, 0, &pair);
            // The bottom-right cell cannot move the cursor on: ncurses says
            // so with an error, but the cell is written.
            mvadd_wch(row, column, &character);
        }
    }
    sent_ = std::move(wanted);
    refresh();
}

// --- Input -------------------------------------------------------------------

void TerminalPlatform::post_message(const Message& message) {
    // Full screen is the terminal's own business: the game's switch does nothing.
    if (message.kind == MessageKind::DisplayToggle) return;
    queue_.push_back(message);
}

void TerminalPlatform::end_session() {
    if (end_posted_) return;
    end_posted_ = true;
    Message message;
    message.kind = MessageKind::EndSession;
    // Ahead of anything waiting: the game stops now.
    queue_.push_front(message);
}

void TerminalPlatform::check_signals() {
    if (end_signal != 0 && end_signal_ == 0) {
        end_signal_ = end_signal;
        end_session();
    }
    if (suspended) {
        suspended = 0;
        if (active_) suspend();
    }
    if (resized) {
        resized = 0;
        if (active_) take_size(true);
    }
}

void TerminalPlatform::suspend() {
    // The shell gets its terminal back while the game is stopped...
    if (mouse_) write_all(STDOUT_FILENO, MOUSE_OFF, sizeof MOUSE_OFF - 1);
    endwin();
    std::signal(SIGTSTP, SIG_DFL);
    ::raise(SIGTSTP);
    // ...and here it goes on: the game's modes again, and the whole screen
    // drawn anew at whatever size the terminal now has.
    install(SIGTSTP, on_suspend, nullptr);
    doupdate();
    if (mouse_) write_all(STDOUT_FILENO, MOUSE_ON, sizeof MOUSE_ON - 1);
    take_size(true);
}

void TerminalPlatform::collect(int timeout_ms) {
    check_signals();
    if (deliverable() && timeout_ms < 0) timeout_ms = 0;
    std::vector<TerminalInput> inputs;
    if (input_closed_ || !active_) {
        if (timeout_ms > 0) ::usleep(static_cast<useconds_t>(timeout_ms) * 1000);
    } else {
        int wait = timeout_ms;
        const int escape_wait = decoder_.wait_ms(tick_count());
        if (escape_wait >= 0 && (wait < 0 || escape_wait < wait)) wait = escape_wait;
        pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        const pollfd& input = waits[0];
        if (::poll(waits, wake_pipe[0] >= 0 ? 2 : 1, wait) > 0) {
            if (waits[1].revents & POLLIN) {
                char drained[64];
                while (::read(wake_pipe[0], drained, sizeof drained) > 0) {
                }
            }
            if (input.revents & POLLIN) {
                char bytes[4096];
                const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
                if (got > 0) {
                    decoder_.feed(bytes, static_cast<size_t>(got), tick_count(), inputs);
                } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                    input_closed_ = true;
                }
            } else if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                input_closed_ = true;
            }
        }
        decoder_.expire(tick_count(), inputs);
    }
    // The terminal is gone: nothing more will come, so the game ends.
    if (input_closed_) end_session();
    // While the terminal is too small the game waits: what is typed or
    // clicked meanwhile is read and dropped, never kept for later. Input
    // read together with a change of size may come from either side of it,
    // so it goes too when the terminal was or is now too small.
    const bool small_while_waiting = too_small_;
    check_signals();
    if (!small_while_waiting && !too_small_)
        for (const TerminalInput& input : inputs) translate(input);
}

void TerminalPlatform::translate(const TerminalInput& input) {
    Message message;
    switch (input.kind) {
        case TerminalInput::Kind::Key:
            // A terminal sends a press, and sends it again while the key is
            // held: each is a press followed at once by its release. Held
            // keys thus repeat at the terminal's own rate, and the game's
            // repeat rule, which looks for keys still down, never doubles them.
            message.kind = MessageKind::KeyDown;
            message.key = input.key;
            message.shift_state = input.shift ? 1 : 0;
            queue_.push_back(message);
            message = Message{};
            message.kind = MessageKind::KeyUp;
            message.key = input.key;
            queue_.push_back(message);
            break;
        case TerminalInput::Kind::PointerMove:
            if (input.column >= GRID_COLUMNS || input.row >= GRID_ROWS) {
                if (pointer_inside_) push(MessageKind::MouseLeave);
                pointer_inside_ = false;
                break;
            }
            pointer_inside_ = true;
            message.kind = MessageKind::PointerCell;
            message.x = input.column;
            message.y = input.row;
            queue_.push_back(message);
            break;
        case TerminalInput::Kind::ButtonDown:
            if (!pointer_inside_) break;
            push(input.left ? MessageKind::LeftButtonDown : MessageKind::RightButtonDown);
            (input.left ? left_down_ : right_down_) = true;
            break;
        case TerminalInput::Kind::ButtonUp:
            push(input.left ? MessageKind::LeftButtonUp : MessageKind::RightButtonUp);
            (input.left ? left_down_ : right_down_) = false;
            break;
    }
}

bool TerminalPlatform::peek_message(Message& out) {
    collect(0);
    if (!deliverable()) return false;
    const MessageKind kind = queue_.front().kind;
    out = queue_.front();
    queue_.pop_front();
    if (kind == MessageKind::LeftButtonDown || kind == MessageKind::RightButtonDown) holding_release_ = true;
    return true;
}

bool TerminalPlatform::deliverable() const {
    if (queue_.empty()) return false;
    const MessageKind kind = queue_.front().kind;
    // A quick click comes in one read, press and release together; the
    // release waits for a frame, so the game sees the button down.
    return !(holding_release_ && (kind == MessageKind::LeftButtonUp || kind == MessageKind::RightButtonUp));
}

void TerminalPlatform::wait_for_event(uint32_t timeout_ms) {
    if (timeout_ms == WAIT_FOR_MESSAGE) collect(deliverable() ? 0 : -1);
    else collect(static_cast<int>(timeout_ms));
}

// --- Message boxes -----------------------------------------------------------

void TerminalPlatform::message_box(const std::string& caption, const std::string& text) {
    if (active_)
        messages_.push_back(caption + ": " + text);
    else
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

Answer TerminalPlatform::ask_yes_no(const std::string&, const std::string&) {
    // Only full screen is ever asked about, and a terminal has none.
    return Answer::No;
}

}  // namespace

std::unique_ptr<Platform> make_terminal_platform(uint32_t seed, bool seed_given, std::string& error) {
    auto platform = std::make_unique<TerminalPlatform>(seed, seed_given);
    if (!platform->start(error)) return nullptr;
    return platform;
}

}  // namespace platform
