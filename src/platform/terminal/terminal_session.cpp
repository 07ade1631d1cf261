// The terminal back end's session: taking the terminal and giving it back
// as it was (after a crash too), the signals that end, suspend or resize
// the game, the terminal's size, and the message boxes kept for the end.

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/sanitizer_report.h"
#include "platform/terminal/terminal_back_end.h"
#include "platform/terminal/terminal_platform.h"

#if defined(__GNUC__) && !defined(_WIN32)
// Present only in a build with a sanitizer.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace platform {

namespace terminal {

namespace {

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
    int real_stderr = -1;     // standard error as it was before the screen took over
    int stderr_capture = -1;  // where standard error goes meanwhile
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

TerminalPlatform* live_platform = nullptr;

void restore_at_exit() {
    // The program is ending without the game's own way out (a fatal error).
    if (live_platform) live_platform->restore(true);
}

}  // namespace

int signal_wake_descriptor() { return wake_pipe[0]; }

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
        push_size_restored();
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
        push_size_restored();
    }
}

void TerminalPlatform::push_size_restored() {
    Message message;
    message.kind = MessageKind::SizeRestored;
    message.x = width_;
    message.y = height_;
    queue_.push_back(message);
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

// --- Message boxes -----------------------------------------------------------

void TerminalPlatform::message_box(const std::string& caption, const std::string& text) {
    if (active_) messages_.push_back(caption + ": " + text);
    else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

Answer TerminalPlatform::ask_yes_no(const std::string&, const std::string&) {
    // Only full screen is ever asked about, and a terminal has none.
    return Answer::No;
}

}  // namespace terminal

std::unique_ptr<Platform> make_terminal_platform(uint32_t seed, bool seed_given, std::string& error) {
    auto platform = std::make_unique<terminal::TerminalPlatform>(seed, seed_given);
    if (!platform->start(error)) return nullptr;
    return platform;
}

}  // namespace platform
