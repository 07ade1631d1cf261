#pragma once
// The settings file, init.txt: what it sets in the shell and the display, and
// the few settings no other object keeps.

#include <array>
#include <cstdint>
#include <string>

#include "render/display.h"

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
};

// The settings of init.txt that belong to the shell and the display.
struct DisplaySettings {
    std::array<int32_t, 2> windowed_size{640, 300};
    std::array<int32_t, 2> fullscreen_size{640, 300};
    Palette palette = default_palette();
    std::string font_path = "data/art/curses.bmp";
    std::string fullscreen_font_path = "data/art/curses.bmp";
};

inline constexpr const char* INIT_FILE_PATH = "data/init/init.txt";

// Reads [KEY:VALUE] lines; a missing file, unknown keys and malformed lines
// leave the defaults standing.
void read_init_file(const std::string& path, InitSettings& settings, DisplaySettings& display);

}  // namespace bm
