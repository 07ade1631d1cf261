#pragma once
// The settings file, init.txt: what it sets in the shell and the display, and
// the few settings no other object keeps.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/display.h"
#include "render/grid_scaling.h"
#include "render/palettes.h"

namespace bm {

// A set of eight flags addressed by number; numbers outside the set name no flag.
struct FlagByte {
    uint8_t bits = 0;
    bool test(int n) const { return n >= 0 && n < 8 && (bits >> n) & 1; }
    void set(int n) {
        if (n >= 0 && n < 8) bits |= static_cast<uint8_t>(1u << n);
    }
};

inline constexpr int SOUND_OFF_FLAG = 0;
inline constexpr int MOUSE_PICTURE_FLAG = 0;

struct InitSettings {
    int32_t windowed_mode = 2;  // 0 windowed, 1 full screen, 2 ask
    FlagByte sound_flags;
    int32_t key_hold_ms = 150;
    FlagByte display_flags;
    // The guided interface: messages, help, a game-over summary and menus for
    // keys and mouse alike. Off, the screens are the classic ones exactly.
    bool guided_interface = false;
    // Set on the settings screen; a file without them plays as it always did.
    std::optional<PaletteChoice> palette;  // unset: the file's sixteen colours
    int32_t key_repeat_ms = 0;             // 0: repeats come at the hold interval
    int32_t music_volume = 100;            // percent
    int32_t effects_volume = 100;
    // The guided game's first-time hints: on, and those already given.
    bool hints = true;
    std::string hints_shown;
};

inline constexpr int32_t MIN_KEY_REPEAT_MS = 30;

// The settings of init.txt that belong to the shell and the display.
struct DisplaySettings {
    std::array<int32_t, 2> windowed_size{640, 300};
    std::array<int32_t, 2> fullscreen_size{640, 300};
    Palette palette = default_palette();
    std::string font_path = "data/art/curses.bmp";
    std::string fullscreen_font_path = "data/art/curses.bmp";
    // Set: a window of any size with the grid scaled this way. Unset, the
    // classic window: its size fixed, the grid stretched over it.
    std::optional<GridScaling> scaling;
    // Full screen by switching the display mode (the classic way) rather
    // than at the desktop's resolution.
    bool exclusive_fullscreen = false;
    // Where the window was when the game last ended.
    bool placed = false;
    int32_t left = 0, top = 0;
    bool maximised = false;
};

inline constexpr const char* INIT_FILE_PATH = "data/init/init.txt";

// One [KEY:VALUE] line of the file, read as the file's own lines are.
void apply_setting_line(const std::string& line, InitSettings& settings, DisplaySettings& display);

// Reads [KEY:VALUE] lines; a missing file, unknown keys and malformed lines
// leave the defaults standing.
void read_init_file(const std::string& path, InitSettings& settings, DisplaySettings& display);

// The settings text with each [KEY:VALUE] line of the given keys set to the
// new value (every such line), and the keys it lacked added at its end;
// everything else (comments, unknown lines) is kept as it was.
using SettingValues = std::vector<std::pair<std::string, std::string>>;
std::string with_settings(const std::vector<std::string>& lines, const SettingValues& values);

// Sets the values in the player's settings file `to` and writes it whole
// (atomically, through a link, keeping its mode); a first copy starts from
// `from`, the file this run read. A file that cannot be read whole, or is
// marked read-only, is left alone: false, and `reason` says why ("marked
// read-only").
bool write_settings(const std::string& from, const std::string& to, const SettingValues& values,
                    std::string* reason = nullptr);

}  // namespace bm
