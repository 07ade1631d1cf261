#include "shell/settings.h"

#include <algorithm>

#include "content/text.h"

namespace bm {

namespace {

constexpr const char* COLOUR_NAMES[16] = {
    "BLACK", "BLUE",  "GREEN", "CYAN",  "RED",   "MAGENTA",  "BROWN",  "LGRAY",
    "DGRAY", "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE",
};

// Colour keys such as LBLUE_G: sets the component and answers true.
bool apply_colour(const std::string& key, const std::string& value, Palette& palette) {
    if (key.size() < 3 || key[key.size() - 2] != '_') return false;
    const std::string name = key.substr(0, key.size() - 2);
    const char component = key.back();
    for (int entry = 0; entry < 16; ++entry) {
        if (name != COLOUR_NAMES[entry]) continue;
        const float level = static_cast<float>(text_to_int(value)) * 0.003921569f;
        switch (component) {
            case 'R': palette[entry].red = level; return true;
            case 'G': palette[entry].green = level; return true;
            case 'B': palette[entry].blue = level; return true;
            default: return false;
        }
    }
    return false;
}

void apply_setting(const std::string& key, const std::string& value, InitSettings& settings,
                   DisplaySettings& display) {
    if (key == "FONT") display.font_path = "data/art/" + value;
    else if (key == "FULLFONT") display.fullscreen_font_path = "data/art/" + value;
    else if (key == "WINDOWEDX") display.windowed_size[0] = text_to_int(value);
    else if (key == "WINDOWEDY") display.windowed_size[1] = text_to_int(value);
    else if (key == "FULLSCREENX") display.fullscreen_size[0] = text_to_int(value);
    else if (key == "FULLSCREENY") display.fullscreen_size[1] = text_to_int(value);
    else if (key == "MOUSE_PICTURE") {
        if (value == "YES") settings.display_flags.set(MOUSE_PICTURE_FLAG);
    } else if (key == "WINDOWED") {
        if (value == "YES") settings.windowed_mode = 0;
        else if (value == "NO") settings.windowed_mode = 1;
        else if (value == "PROMPT") settings.windowed_mode = 2;
    } else if (key == "SOUND") {
        if (value != "ON") settings.sound_flags.set(SOUND_OFF_FLAG);
    } else if (key == "GUIDED_INTERFACE") {
        settings.guided_interface = value == "YES";
    } else if (key == "KEY_HOLD_MS") {
        settings.key_hold_ms = std::max(text_to_int(value), 100);
    } else {
        apply_colour(key, value, display.palette);
    }
}

// A size of 0 or below cannot make a window: fall back to the default and say so.
// Far beyond any screen, and small enough that the pixel arithmetic of
// every back end stays within its numbers.
constexpr int32_t MAX_WINDOW_SIDE = 65536;

void check_size(std::array<int32_t, 2>& size, const char* which) {
    if (size[0] > 0 && size[1] > 0 && size[0] <= MAX_WINDOW_SIDE && size[1] <= MAX_WINDOW_SIDE) return;
    log_error(std::string("Bad ") + which + " size in init.txt (" + int_to_text(size[0]) + " x " +
              int_to_text(size[1]) + "): using 640 x 300");
    size = {640, 300};
}

}  // namespace

void read_init_file(const std::string& path, InitSettings& settings, DisplaySettings& display) {
    bool opened = for_each_line(path, [&](std::string& line) {
        if (line.size() < 2) return true;
        // The first character is skipped whatever it is (normally the bracket).
        size_t position = 1;
        std::string key, value;
        read_token_field(key, line, position, ':');
        ++position;
        read_token_field(value, line, position, ':');
        apply_setting(key, value, settings, display);
        return true;
    });
    if (!opened) return;
    check_size(display.windowed_size, "window");
    check_size(display.fullscreen_size, "full-screen");
}

}  // namespace bm
