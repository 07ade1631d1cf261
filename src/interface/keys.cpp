#include "interface/keys.h"

#include <vector>

namespace bm {

namespace {

struct CommandNames {
    std::vector<std::string> tokens;
    std::vector<std::string> display_names;
};

const CommandNames& command_names() {
    static const CommandNames names = [] {
        CommandNames n;
        static constexpr const char* FIXED[][2] = {
            {"SELECT", "Select"},
            {"LEAVESCREEN", "Leave Screen"},
            {"OPTIONS", "Main menu"},
            {"SELECT_KOBOLD_UP", "Select Kobold (Up)"},
            {"SELECT_KOBOLD_DOWN", "Select Kobold (Down)"},
            {"COVER_TRAP", "Cover Trap"},
            {"PICK_UP_CRITTER", "Pick Up Critter"},
            {"DROP_CRITTER", "Drop Critter"},
            {"DESCRIBE_HELD_CRITTER", "Describe Held Critter"},
            {"THROW_CRITTER", "Throw Held Critter"},
            {"WAIT", "Wait"},
            {"WAIT_FOR_ADVENTURER", "Wait for Adventurer"},
            {"TOGGLE_FULLSCREEN", "Toggle Fullscreen"},
            {"SAVE_BINDINGS", "Save Key Bindings"},
            {"CHANGE_BINDINGS", "Change Key Bindings"},
            {"STANDARDSCROLL_UP", "Move selector up"},
            {"STANDARDSCROLL_DOWN", "Move selector down"},
            {"STANDARDSCROLL_LEFT", "Move selector left"},
            {"STANDARDSCROLL_RIGHT", "Move selector right"},
            {"STANDARDSCROLL_PAGEUP", "Page selector up"},
            {"STANDARDSCROLL_PAGEDOWN", "Page selector down"},
            {"CURSOR_UP", "Move view/cursor up"},
            {"CURSOR_DOWN", "Move view/cursor down"},
            {"CURSOR_LEFT", "Move view/cursor left"},
            {"CURSOR_RIGHT", "Move view/cursor right"},
            {"CURSOR_UPLEFT", "Move view/cursor up and left"},
            {"CURSOR_UPRIGHT", "Move view/cursor up and right"},
            {"CURSOR_DOWNLEFT", "Move view/cursor down and left"},
            {"CURSOR_DOWNRIGHT", "Move view/cursor down and right"},
        };
        for (const auto& row : FIXED) {
            n.tokens.emplace_back(row[0]);
            n.display_names.emplace_back(row[1]);
        }
        for (int i = 0; i < 26; ++i) {
            n.tokens.push_back(std::string("STRING_") + static_cast<char>('A' + i));
            n.display_names.push_back(std::string("String: ") + static_cast<char>('a' + i));
        }
        for (int i = 0; i < 26; ++i) {
            n.tokens.push_back(std::string("STRING_") + static_cast<char>('A' + i) + "_CAP");
            n.display_names.push_back(std::string("String: ") + static_cast<char>('A' + i));
        }
        n.tokens.emplace_back("STRING_SPACE");
        n.display_names.emplace_back("String: Space");
        n.tokens.emplace_back("STRING_BACKSPACE");
        n.display_names.emplace_back("String: Backspace");
        static constexpr const char* GUIDED[][2] = {
            {"HELP", "Help"},
            {"HELP_ALTERNATE", "Help (second key)"},
            {"MESSAGE_HISTORY", "Message History"},
        };
        for (const auto& row : GUIDED) {
            n.tokens.emplace_back(row[0]);
            n.display_names.emplace_back(row[1]);
        }
        return n;
    }();
    return names;
}

const std::string& empty_text() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& command_token(int16_t command) {
    if (command < 0 || command >= INTERFACE_KEY_COUNT) return empty_text();
    return command_names().tokens[command];
}

const std::string& command_display_name(int16_t command) {
    if (command < 0 || command >= INTERFACE_KEY_COUNT) return empty_text();
    return command_names().display_names[command];
}

DefaultKey guided_default_key(int16_t command) {
    switch (command) {
        case HELP: return {core::VKEY_F1, 0};
        case HELP_ALTERNATE: return {core::VKEY_SLASH, 1};  // '?' on most layouts
        case MESSAGE_HISTORY: return {'M', 0};
        default: return {core::VKEY_F10, 1};
    }
}

bool is_supported_key(int c) {
    using namespace core;
    // The numbers without a name are codes Windows leaves to each keyboard.
    return c == VKEY_BACK || c == VKEY_TAB || c == VKEY_CLEAR || c == VKEY_RETURN || c == VKEY_PAUSE ||
           c == VKEY_KANA || (c >= VKEY_JUNJA && c <= VKEY_KANJI) || (c >= VKEY_ESCAPE && c <= VKEY_9) ||
           (c >= VKEY_A && c <= VKEY_Z) || (c >= VKEY_NUMPAD0 && c <= VKEY_F24) ||
           (c >= VKEY_NUMLOCK && c <= 150) || (c >= VKEY_SEMICOLON && c <= VKEY_GRAVE) ||
           (c >= VKEY_LEFT_BRACKET && c <= 223) || (c >= 225 && c <= 228) || (c >= 233 && c <= 239) ||
           (c >= 241 && c <= 245);
}

uint8_t fold_key(uint8_t code) {
    using namespace core;
    // Without Num Lock the keypad sends the keys printed under its digits.
    switch (code) {
        case VKEY_NUMPAD0: return VKEY_0;
        case VKEY_END: case VKEY_NUMPAD0 + 1: return VKEY_0 + 1;
        case VKEY_DOWN: case VKEY_NUMPAD0 + 2: return VKEY_0 + 2;
        case VKEY_NEXT: case VKEY_NUMPAD0 + 3: return VKEY_0 + 3;
        case VKEY_LEFT: case VKEY_NUMPAD0 + 4: return VKEY_0 + 4;
        case VKEY_CLEAR: case VKEY_NUMPAD0 + 5: return VKEY_0 + 5;
        case VKEY_RIGHT: case VKEY_NUMPAD0 + 6: return VKEY_0 + 6;
        case VKEY_HOME: case VKEY_NUMPAD0 + 7: return VKEY_0 + 7;
        case VKEY_UP: case VKEY_NUMPAD0 + 8: return VKEY_0 + 8;
        case VKEY_PRIOR: case VKEY_NUMPAD0 + 9: return VKEY_0 + 9;
        default: return code;
    }
}

}  // namespace bm
