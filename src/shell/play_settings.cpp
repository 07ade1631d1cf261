#include "shell/play_settings.h"

#include "interface/display_controls.h"
#include "interface/input_record.h"
#include "interface/interface.h"
#include "interface/interface_file.h"
#include "platform/platform.h"
#include "shell/settings.h"
#include "system/paths.h"

namespace bm {

namespace {

class NoDisplay : public DisplayControls {
public:
    void toggle_fullscreen() override {}
    void draw_pointer(int32_t, int32_t) override {}
    void show_system_cursor(bool) override {}
    void draw_picture(int32_t, int32_t, int32_t) override {}
};

// The settings lines end at the first blank line; the bindings follow.
size_t bindings_at(const std::string& text) {
    const size_t blank = text.find("\n\n");
    return blank == std::string::npos ? text.size() : blank + 2;
}

}  // namespace

std::string current_play_settings(platform::Platform& system) {
    InitSettings settings;
    DisplaySettings display;
    read_init_file(platform::read_path(INIT_FILE_PATH), settings, display);
    InputRecord input;
    NoDisplay no_display;
    Interface bindings(input, system, no_display);
    bindings.guided = settings.guided_interface;
    read_interface_file(bindings, platform::read_path(INTERFACE_FILE_PATH));
    bindings.key_hold_ms = settings.key_hold_ms;
    bindings.key_repeat_ms = settings.key_repeat_ms;
    // Which first-time hints this player has seen decides what the message
    // row says, so a replay starts from the same.
    return "[HINTS:" + std::string(settings.hints ? "YES" : "NO") + "]\n[HINTS_SHOWN:" + settings.hints_shown + "]\n" +
           running_play_settings(bindings);
}

std::string running_play_settings(const Interface& interface) {
    std::string text = "[KEY_HOLD_MS:" + std::to_string(interface.key_hold_ms) +
                       "]\n[GUIDED_INTERFACE:" + (interface.guided ? "YES" : "NO") + "]\n";
    if (interface.key_repeat_ms != 0) text += "[KEY_REPEAT_MS:" + std::to_string(interface.key_repeat_ms) + "]\n";
    return text + "\n" + interface_file_text(interface, true);
}

void apply_running_play_settings(const std::string& text, InitSettings& settings, Interface& interface) {
    // Only the repeat times and the bindings change while a game runs; the
    // guided interface is decided once at the start.
    const bool guided = settings.guided_interface;
    apply_recorded_settings(text, settings);
    settings.guided_interface = guided;
    interface.key_hold_ms = settings.key_hold_ms;
    interface.key_repeat_ms = settings.key_repeat_ms;
    apply_recorded_bindings(text, interface);
}

void apply_recorded_settings(const std::string& text, InitSettings& settings) {
    // Unset in the recording: repeats come at the hold interval.
    settings.key_repeat_ms = 0;
    DisplaySettings ignored;
    const size_t end = bindings_at(text);
    for (size_t at = 0; at < end;) {
        size_t line_end = text.find('\n', at);
        if (line_end == std::string::npos || line_end > end) line_end = end;
        const std::string line = text.substr(at, line_end - at);
        // Only what the recording is there to carry; nothing else of a file
        // from elsewhere reaches the settings.
        for (const char* key : {"[KEY_HOLD_MS:", "[KEY_REPEAT_MS:", "[GUIDED_INTERFACE:", "[HINTS:", "[HINTS_SHOWN:"})
            if (line.rfind(key, 0) == 0) apply_setting_line(line, settings, ignored);
        at = line_end + 1;
    }
}

void apply_recorded_bindings(const std::string& text, Interface& interface) {
    // Exactly the commands and keys it was made with: a command it does not
    // carry did not exist then, and stays unbound while it plays.
    for (KeyBinding& binding : interface.bindings) binding = KeyBinding{};
    apply_interface_text(interface, text.substr(bindings_at(text)));
}

}  // namespace bm
