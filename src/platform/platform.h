#pragma once
// The one interface between the game and the machine it runs on. The game
// core is written against the Windows model it was designed for (messages,
// virtual-key codes, a tick count and a performance counter); each back end
// translates its own system into that model.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/virtual_keys.h"
#include "platform/cells.h"
#include "platform/frame.h"
#include "platform/window_drawing.h"

namespace platform {

class Graphics;
class AudioDevice;

// Messages the window procedure understands, in the game's own values.
enum class MessageKind : uint8_t {
    None,
    SizeRestored,  // restored or maximised: width, height carry the client size
    SizeMinimised,
    Activate,  // active: 0 deactivated, 1 or 2 activated
    SetFocus,
    KillFocus,
    Close,      // the close button of the window
    KeyDown,    // key, repeat, shift_state, caps_state
    KeyUp,      // key
    MouseMove,  // x, y in client pixels (a back end with a window)
    LeftButtonDown,
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    MouseLeave,
    DisplayToggle,  // the game's private message: switch windowed / full screen
    Quit,           // ends the message loop of the current window
    EndSession,     // the system ends the program (a signal, the desktop session
                    // ending, the terminal gone): a game being played is kept first
    ScriptEnded,    // a scripted run's script has run out: end, leaving the files alone
    PointerCell,    // the pointer is over the grid's cell x (column), y (row): a back end
                    // that shows cells, not pixels (the terminal, a script)
};

struct Message {
    MessageKind kind = MessageKind::None;
    int key = 0;              // core::VKEY_* code for key messages (may exceed 255)
    bool repeat = false;      // KeyDown: the key was already down (system auto-repeat)
    uint8_t shift_state = 0;  // KeyDown: non-zero when Shift was down
    uint8_t caps_state = 0;   // KeyDown: bit 0 Caps Lock on, bit 7 Caps Lock key down
    int x = 0, y = 0;         // MouseMove pixel, PointerCell column and row; SizeRestored size
    int active = 0;           // Activate
};

struct WindowRequest {
    std::string title;
    int width = 640;
    int height = 300;
    bool fullscreen = false;  // a full-screen window whose display mode was already set
    // A window the player can size and maximise, its drawable counted in
    // the screen's own pixels on high-density screens.
    bool resizable = false;
    bool placed = false;  // at (left, top) rather than where the system puts it
    int left = 0, top = 0;
    bool maximised = false;
    bool desktop_fullscreen = false;  // full screen at the desktop's own resolution
};

// Where a sizable window is, to open it there next time: its size and place
// when neither maximised nor full screen, and whether it is either.
struct WindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximised = false;
    bool fullscreen = false;
};

// What a back end can change while the game runs, for the settings screen:
// an entry the running back end cannot honour is shown as not available.
struct LiveAbilities {
    bool window_size = false;  // resize_window changes the window there and then
    bool full_screen = false;  // the window switches to full screen and back
    bool volume = false;       // AudioDevice::set_volume is heard
    bool held_keys = false;    // keys are seen held down, so the game repeats them
    bool scaling = false;      // how the grid fills a window of any size changes there and then
};

enum class Answer : uint8_t { Ok, Yes, No };

// wait_for_event's timeout that waits for a message however long it takes.
inline constexpr uint32_t WAIT_FOR_MESSAGE = 0xFFFFFFFFu;

class Platform {
public:
    virtual ~Platform() = default;

    // Window and GL context. create_window makes both and makes the context
    // current; on failure everything made is released and false returned.
    virtual bool create_window(const WindowRequest& request) = 0;
    virtual void destroy_window() = 0;
    virtual bool has_window() const = 0;
    virtual void minimise_window() = 0;

    // Display modes: change_display_mode switches the whole display for full
    // screen; restore_display_mode returns to the desktop mode.
    virtual bool change_display_mode(int width, int height, int colour_bits) = 0;
    virtual void restore_display_mode() = 0;

    // Whether create_window can make a window of any size (WindowRequest::resizable).
    virtual bool sizable_window() const { return false; }
    // Full screen at the desktop's resolution and back, the window kept;
    // false when this back end cannot.
    virtual bool set_desktop_fullscreen(bool /*on*/) { return false; }
    // The current window's placement; false without a sizable window.
    virtual bool window_placement(WindowPlacement& /*out*/) const { return false; }
    // What the settings may change on this back end while it runs; a
    // screen offers no key or entry that cannot work here.
    virtual LiveAbilities live_abilities() const { return {}; }
    // Gives a sizable window this client size (kept for when it leaves full
    // screen or maximised); false when this back end cannot.
    virtual bool resize_window(int /*width*/, int /*height*/) { return false; }

    // Message pump. peek_message removes the next waiting message, if any.
    virtual bool peek_message(Message& out) = 0;
    virtual void post_message(const Message& message) = 0;
    // Waits until a message comes or `timeout_ms` passes, whichever is first
    // (WAIT_FOR_MESSAGE: for a message only); returns at once when one waits.
    // Only the loop that drives the program's steps waits.
    virtual void wait_for_event(uint32_t timeout_ms) = 0;

    // Key state in GetKeyState's form: bit 15 set while the key is down, bit 0
    // set while a toggle key (Caps Lock, Num Lock) is on.
    virtual uint16_t key_state(int key) = 0;

    // Clocks. tick_count is milliseconds; counter and counter_frequency are the
    // high-resolution counter.
    virtual uint32_t tick_count() = 0;
    virtual int64_t counter() = 0;
    virtual int64_t counter_frequency() = 0;
    // The tick count the random generator is seeded with (a scripted run
    // substitutes its fixed seed).
    virtual uint32_t seed_tick_count() = 0;
    // Called by the shell as each frame begins; a scripted back end keeps its
    // virtual clock by it.
    virtual void frame_started() = 0;

    // Message boxes without an owner window.
    virtual void message_box(const std::string& caption, const std::string& text) = 0;
    virtual Answer ask_yes_no(const std::string& caption, const std::string& text) = 0;

    virtual void show_system_cursor(bool visible) = 0;

    // Every frame ends here: the grid, the palette and the pictures, shown
    // the back end's own way (see Frame::show). Valid only during the call.
    virtual void present_frame(const Frame& frame) = 0;
    // How a back end with a window draws its frames; null draws nothing. The
    // presenter must outlive its use or be taken back with null.
    virtual void set_frame_presenter(FramePresenter* /*presenter*/) {}
    // The drawing device of the current window, for tools and tests that
    // draw or read pixels themselves; null without a window back end.
    virtual Graphics* window_graphics() { return nullptr; }
    // The road the next window's frames take to the screen.
    virtual void set_window_drawing(WindowDrawing /*drawing*/) {}
    // How the last window made draws, in a line for the error log; empty
    // without a window back end.
    virtual std::string window_drawing_note() const { return {}; }

    // The sound output of this back end.
    virtual AudioDevice& audio() = 0;

    // Where the system ends the process as soon as it has said the session
    // ends (Windows), `keep` is called there and then, from inside the
    // message pump, to keep the game being played; elsewhere EndSession
    // gives the loop time to do it.
    virtual void set_session_keeper(std::function<void()> /*keep*/) {}

    // The process exit status, given the game's own: a scripted run reports
    // its script errors through it.
    virtual int exit_status(int game_status) { return game_status; }
};

// The program's command-line options.
struct LaunchOptions {
    bool headless = false;
    bool terminal = false;
    std::string script_path;
    std::string out_path;
    uint32_t seed = 1;
    bool seed_given = false;
    std::string data_folder;  // --data: where the game's data is
    std::string replay_path;  // --replay: the recording to play back
    std::string record_path;  // --record: where to record this run
    bool help = false;
    bool version = false;
};

// One row of the option table: the option, the name of its value (null when
// it takes none), its line in the usage, and what it sets.
struct LaunchOption {
    const char* name;
    const char* value_name;
    const char* help;
    bool (*apply)(LaunchOptions& options, const std::string& value, std::string& error);
};
const std::vector<LaunchOption>& launch_option_table();

// Whether a file's name says it is a recording (ends in .bmrec, any case).
bool is_recording_name(const std::string& name);
// Reads the launch options; on an unknown or malformed option returns false
// and sets `error`. One argument that names a recording is --replay's.
bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
// The usage lines: the synopsis and one line per option.
std::string usage_text();

// Turns a key token of a script (`ENTER`, `SHIFT+A`) into a virtual-key code
// and a Shift flag; answers false for a token that names no key.
using KeyTokenResolver = bool (*)(const std::string& token, int& key, bool& shift);

// What a back end is, for the floors above it: they ask this of the back
// end the options choose, never which one it is.
struct BackEndTraits {
    // Every run records into the save folder's recordings/; without it a run
    // records only to --record FILE.
    bool records_every_run = false;
    // A start-up error or a refused recording is shown in a message box as
    // well as said on standard error.
    bool shows_error_boxes = false;
    // A replay is shown to a viewer as it plays; without it the replay runs
    // unseen and its final screen is dumped.
    bool shows_replays = false;
    // The exit status when the back end cannot start.
    int failed_start_status = 1;
};
const BackEndTraits& back_end_traits(const LaunchOptions& options);

// Where a run's dumps go: --out FILE (the caller closes it), else standard
// output. Null, with `error` set, when FILE cannot be written.
std::FILE* open_dump_output(const LaunchOptions& options, std::string& error);

// Shows a start-up error in a message box where the back end the options
// choose shows them and a display is there; the caller has already printed it.
void show_error_box(const LaunchOptions& options, const std::string& caption, const std::string& text);

// Makes the back end the options ask for: for a replay (--replay) one with
// no script. On failure returns null and sets `error`.
std::unique_ptr<Platform> make_platform(const LaunchOptions& options, KeyTokenResolver resolver, std::string& error);

}  // namespace platform
