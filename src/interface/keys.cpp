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
        case HELP: return {KEY_F1, 0};
        case HELP_ALTERNATE: return {KEY_SLASH, 1};
        case MESSAGE_HISTORY: return {'M', 0};
        default: return {KEY_F10, 1};
    }
}

bool is_supported_key(int c) {
    return c == 8 || c == 9 || c == 12 || c == 13 || c == 19 || c == 21 || (c >= 23 && c <= 25) ||
           (c >= 27 && c <= 57) || (c >= 65 && c <= 90) || (c >= 96 && c <= 135) ||
           (c >= 144 && c <= 150) || (c >= 186 && c <= 192) || (c >= 219 && c <= 223) ||
           (c >= 225 && c <= 228) || (c >= 233 && c <= 239) || (c >= 241 && c <= 245);
}

uint8_t fold_key(uint8_t code) {
    switch (code) {
        case 96: return 48;
        case 35: case 97: return 49;
        case 40: case 98: return 50;
        case 34: case 99: return 51;
        case 37: case 100: return 52;
        case 12: case 101: return 53;
        case 39: case 102: return 54;
        case 36: case 103: return 55;
        case 38: case 104: return 56;
        case 33: case 105: return 57;
        default: return code;
    }
}

}  // namespace bm
