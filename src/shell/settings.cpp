/*
 * Reads and rewrites the [KEY:VALUE] lines of init.txt. apply_setting_line splits a line into key
 * and value, and apply_setting maps known keys onto InitSettings or DisplaySettings. Any other key
 * is tried as a palette component, and anything left over is ignored. read_init_file applies every
 * line, then checks both screen sizes once the whole file has been read. write_settings splits the
 * old text into lines and passes them to with_settings, which swaps in the new values and appends
 * missing keys.
 */
#include "shell/settings.h"

#include <algorithm>

#include "content/text.h"
#include "system/atomic_file.h"

namespace bm {

namespace {

constexpr const char* COLOUR_NAMES[16] = {
    "BLACK", "BLUE",  "GREEN",  "CYAN",  "RED",  "MAGENTA",  "BROWN",  "LGRAY",
    "DGRAY", "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE",
};

// Colour keys such as LBLUE_G: sets the component and answers true.
bool apply_colour(const std::string& key, const std::string& value, Palette& palette) {
    // The key needs at least one character before the underscore and one component letter after
    // it: "LBLUE_G" gives name "LBLUE" and component 'G'.
    if (key.size() < 3 || key[key.size() - 2] != '_') return false;
    const std::string name = key.substr(0, key.size() - 2);
    const char component = key.back();
    for (int entry = 0; entry < 16; ++entry) {
        if (name != COLOUR_NAMES[entry]) continue;
        // The number is scaled so that 255 gives about 1.0 and 128 about 0.502; values above 255
        // are not clamped here.
        const float level = static_cast<float>(text_to_int(value)) * 0.003921569f;
        switch (component) {
            case 'R': palette[entry].red = level; return true;
            case 'G': palette[entry].green = level; return true;
            case 'B': palette[entry].blue = level; return true;
            // A known colour name with a letter other than R, G or B sets nothing.
            default: return false;
        }
    }
    return false;
}

void apply_setting(const std::string& key, const std::string& value, InitSettings& settings, DisplaySettings& display) {
    if (key == "FONT") display.font_path = "data/art/" + value;
    else if (key == "FULLFONT") display.fullscreen_font_path = "data/art/" + value;
    else if (key == "WINDOWEDX") display.windowed_size[0] = text_to_int(value);
    else if (key == "WINDOWEDY") display.windowed_size[1] = text_to_int(value);
    else if (key == "FULLSCREENX") display.fullscreen_size[0] = text_to_int(value);
    else if (key == "FULLSCREENY") display.fullscreen_size[1] = text_to_int(value);
    else if (key == "WINDOW_SCALING") {
        if (value == "WHOLE") display.scaling = GridScaling::WholeMultiples;
        else if (value == "FIT") display.scaling = GridScaling::ShapeTrueFit;
        else if (value == "STRETCH") display.scaling = GridScaling::Stretch;
    } else if (key == "WINDOW_DRAWING") {
        if (value == "GL") display.window_drawing = platform::WindowDrawing::Gl;
        else if (value == "SOFTWARE") display.window_drawing = platform::WindowDrawing::Software;
        else if (value == "AUTO") display.window_drawing = platform::WindowDrawing::Automatic;
    } else if (key == "FULLSCREEN_MODE") {
        display.exclusive_fullscreen = value == "EXCLUSIVE";
    } else if (key == "WINDOW_LEFT") {
        // Either coordinate alone marks the window as placed; the other keeps its default of 0.
        display.left = text_to_int(value), display.placed = true;
    } else if (key == "WINDOW_TOP") {
        display.top = text_to_int(value), display.placed = true;
    } else if (key == "WINDOW_MAXIMISED") {
        display.maximised = value == "YES";
    } else if (key == "MOUSE_PICTURE") {
        if (value == "YES") settings.display_flags.set(MOUSE_PICTURE_FLAG);
    } else if (key == "WINDOWED") {
        if (value == "YES") settings.windowed_mode = 0;
        else if (value == "NO") settings.windowed_mode = 1;
        else if (value == "PROMPT") settings.windowed_mode = 2;
    } else if (key == "SOUND") {
        if (value != "ON") settings.sound_flags.set(SOUND_OFF_FLAG);
    } else if (key == "GUIDED_INTERFACE") {
        settings.guided_interface = value == "YES";
    } else if (key == "HINTS") {
        settings.hints = value != "NO";
    } else if (key == "HINTS_SHOWN") {
        settings.hints_shown = value;
    } else if (key == "KEY_HOLD_MS") {
        // A file cannot set a hold below 100 ms: "40" reads as 100.
        settings.key_hold_ms = std::max(text_to_int(value), 100);
    } else if (key == "KEY_REPEAT_MS") {
        // The repeat interval is raised to at least MIN_KEY_REPEAT_MS, so "10" reads as 30.
        settings.key_repeat_ms = std::max(text_to_int(value), MIN_KEY_REPEAT_MS);
    } else if (key == "MUSIC_VOLUME") {
        settings.music_volume = std::clamp(text_to_int(value), 0, 100);
    } else if (key == "EFFECTS_VOLUME") {
        settings.effects_volume = std::clamp(text_to_int(value), 0, 100);
    } else if (key == "PALETTE") {
        PaletteChoice choice;
        if (palette_from_token(value, choice)) settings.palette = choice;
    } else {
        // Every key not matched above ends up here; one that is not a colour component changes
        // nothing.
        apply_colour(key, value, display.palette);
    }
}

// A size of 0 or below cannot make a window: fall back to the default and say so.
// Far beyond any screen, and small enough that the pixel arithmetic of
// every back end stays within its numbers.
constexpr int32_t MAX_WINDOW_SIDE = 65536;

void check_size(std::array<int32_t, 2>& size, const char* which) {
    // Both sides must lie in 1..MAX_WINDOW_SIDE; if either fails, the whole size is replaced, so 0
    // x 300 becomes 640 x 300.
    if (size[0] > 0 && size[1] > 0 && size[0] <= MAX_WINDOW_SIDE && size[1] <= MAX_WINDOW_SIDE) return;
    log_error(std::string("Bad ") + which + " size in init.txt (" + int_to_text(size[0]) + " x " +
              int_to_text(size[1]) + "): using 640 x 300");
    size = {640, 300};
}

// The key of a [KEY:VALUE] line, read as the settings reader reads it.
std::string line_key(const std::string& line) {
    // Lines that do not start with '[' give an empty key, which with_settings never matches, so
    // they are copied as they are.
    if (line.size() < 2 || line[0] != '[') return {};
    size_t position = 1;
    std::string key;
    read_token_field(key, line, position, ':');
    return key;
}

// Beyond this a settings file is nobody's own: it is not rewritten.
constexpr size_t MAX_SETTINGS_BYTES = 1 << 20;

}  // namespace

std::string with_settings(const std::vector<std::string>& lines, const SettingValues& values) {
    std::string text;
    std::vector<bool> seen(values.size(), false);
    for (const std::string& line : lines) {
        const std::string key = line_key(line);
        bool replaced = false;
        // Only the first entry in `values` with this key is used. Every line carrying that key is
        // rewritten, so duplicates in the file all take the new value.
        for (size_t i = 0; i < values.size() && !key.empty(); ++i) {
            if (values[i].first != key) continue;
            text += "[" + key + ":" + values[i].second + "]\n";
            seen[i] = replaced = true;
            break;
        }
        // Each line is written back with a newline, so the result always ends in one even if the
        // old text did not.
        if (!replaced) text += line + "\n";
    }
    // Keys no line carried are appended in their order in `values`. Lines ["[SOUND:ON]", "x"] with
    // SOUND:OFF and HINTS:NO give "[SOUND:OFF]\nx\n[HINTS:NO]\n".
    for (size_t i = 0; i < values.size(); ++i)
        if (!seen[i]) text += "[" + values[i].first + ":" + values[i].second + "]\n";
    return text;
}

bool write_settings(const std::string& from, const std::string& to, const SettingValues& values, std::string* reason) {
    auto change = [&values](const std::string& old_text) {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < old_text.size()) {
            size_t end = old_text.find('\n', at);
            if (end == std::string::npos) end = old_text.size();
            std::string line = old_text.substr(at, end - at);
            // A file written on Windows ends its lines in a carriage return too.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            // A final newline ends the loop without adding an empty line, but blank lines inside
            // the text are kept.
            at = end + 1;
        }
        return with_settings(lines, values);
    };
    std::string why;
    const bool kept = platform::rewrite_kept_file(to, from, MAX_SETTINGS_BYTES, change, why);
    // `reason` receives whatever rewrite_kept_file put in `why`, whether or not the rewrite
    // succeeded.
    if (reason) *reason = why;
    return kept;
}

void apply_setting_line(const std::string& line, InitSettings& settings, DisplaySettings& display) {
    if (line.size() < 2) return;
    // The first character is skipped whatever it is (normally the bracket).
    size_t position = 1;
    std::string key, value;
    read_token_field(key, line, position, ':');
    // One character between the key's field and the value's field is skipped before the value is
    // read.
    ++position;
    read_token_field(value, line, position, ':');
    apply_setting(key, value, settings, display);
}

void read_init_file(const std::string& path, InitSettings& settings, DisplaySettings& display) {
    bool opened = for_each_line(path, [&](std::string& line) {
        apply_setting_line(line, settings, display);
        return true;
    });
    // A file that could not be opened leaves the sizes untouched. Checking only after all lines
    // are read means a WINDOWEDX and WINDOWEDY pair is judged together, whatever order they come
    // in.
    if (!opened) return;
    check_size(display.windowed_size, "window");
    check_size(display.fullscreen_size, "full-screen");
}

}  // namespace bm
