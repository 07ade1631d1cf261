#include "interface/key_names.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "interface/keys.h"

namespace bm {

namespace {

struct KeyName {
    std::string display;
    std::string token;  // empty for the single-character keys
};

const std::array<KeyName, core::VKEY_COUNT>& key_names() {
    static const std::array<KeyName, core::VKEY_COUNT> table = [] {
        std::array<KeyName, core::VKEY_COUNT> t;
        using namespace core;
        auto set = [&](int code, const char* display, const char* token) { t[code] = {display, token}; };
        set(VKEY_BACK, "Backspace", "BACKSPACE");
        set(VKEY_TAB, "Tab", "TAB");
        set(VKEY_CLEAR, "Clear", "CLEAR");
        set(VKEY_RETURN, "Enter", "ENTER");
        set(VKEY_PAUSE, "Pause", "PAUSE");
        set(VKEY_KANA, "Key Hangul/Kana", "KEYHANGULKANA");
        set(VKEY_JUNJA, "Key Junja", "KEYJUNJA");
        set(VKEY_FINAL, "Key Final", "KEYFINAL");
        set(VKEY_KANJI, "Key Hanja/Kanji", "KEYHANJAKANJI");
        set(VKEY_ESCAPE, "Escape", "ESCAPE");
        set(VKEY_CONVERT, "Key Convert", "KEYCONVERT");
        set(VKEY_NONCONVERT, "Key Nonconvert", "KEYNONCONVERT");
        set(VKEY_ACCEPT, "Key Accept", "KEYACCEPT");
        set(VKEY_MODECHANGE, "Key Mode Change", "KEYMODECHANGE");
        set(VKEY_SPACE, "Space", "SPACE");
        set(VKEY_PRIOR, "Page Up", "PAGEUP");
        set(VKEY_NEXT, "Page Down", "PAGEDOWN");
        set(VKEY_END, "End", "END");
        set(VKEY_HOME, "Home", "HOME");
        set(VKEY_LEFT, "Left", "LEFT");
        set(VKEY_UP, "Up", "UP");
        set(VKEY_RIGHT, "Right", "RIGHT");
        set(VKEY_DOWN, "Down", "DOWN");
        set(VKEY_SELECT, "Select", "SELECT");
        set(VKEY_PRINT, "Print", "PRINT");
        set(VKEY_EXECUTE, "Execute", "EXECUTE");
        set(VKEY_SNAPSHOT, "Print Screen", "PRINTSCREEN");
        set(VKEY_INSERT, "Insert", "INSERT");
        set(VKEY_DELETE, "Delete", "DELETE");
        set(VKEY_HELP, "Help", "HELP");
        for (int c = VKEY_0; c <= VKEY_9; ++c) t[c] = {std::string(1, static_cast<char>(c)), ""};
        for (int c = VKEY_A; c <= VKEY_Z; ++c) t[c] = {std::string(1, static_cast<char>(c - VKEY_A + 'a')), ""};
        for (int i = 0; i <= 9; ++i)
            t[VKEY_NUMPAD0 + i] = {"Numpad " + std::to_string(i), "NUMPAD" + std::to_string(i)};
        set(VKEY_MULTIPLY, "Multiply", "MULTIPLY");
        set(VKEY_ADD, "Add", "ADD");
        set(VKEY_SEPARATOR, "Separator", "SEPARATOR");
        set(VKEY_SUBTRACT, "Subtract", "SUBTRACT");
        set(VKEY_DECIMAL, "Decimal", "DECIMAL");
        set(VKEY_DIVIDE, "Divide", "DIVIDE");
        for (int i = 1; i <= 24; ++i) t[VKEY_F1 - 1 + i] = {"F" + std::to_string(i), "F" + std::to_string(i)};
        set(VKEY_NUMLOCK, "Numlock", "NUMLOCK");
        set(VKEY_SCROLL, "Scroll", "SCROLL");
        set(VKEY_PLUS, "Plus", "PLUS");
        set(VKEY_COMMA, "Comma", "COMMA");
        set(VKEY_MINUS, "Minus", "MINUS");
        set(VKEY_PERIOD, "Period", "PERIOD");
        // The rest of the supported keys are named by their code.
        for (int c = 0; c < VKEY_COUNT; ++c) {
            if (!is_supported_key(c) || !t[c].display.empty()) continue;
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", c);
            t[c] = {std::string("Key ") + hex, std::string("KEY") + hex};
        }
        return t;
    }();
    return table;
}

struct UnsupportedToken {
    const char* token;
    uint8_t code;
};
constexpr UnsupportedToken UNSUPPORTED_TOKENS[] = {
    {"SHIFT", core::VKEY_SHIFT},    {"CTRL", core::VKEY_CONTROL},   {"ALT", core::VKEY_MENU},
    {"CAPS", core::VKEY_CAPITAL},   {"LSHIFT", core::VKEY_LSHIFT},  {"RSHIFT", core::VKEY_RSHIFT},
    {"LCTRL", core::VKEY_LCONTROL}, {"RCTRL", core::VKEY_RCONTROL}, {"LMENU", core::VKEY_LMENU},
    {"RMENU", core::VKEY_RMENU},
};

// The code of a written token (base or unsupported), or -1. Looked up in a
// table built once: an interface file may hold millions of tokens.
int code_of_token(const std::string& token) {
    static const std::unordered_map<std::string, int> codes = [] {
        std::unordered_map<std::string, int> map;
        const auto& table = key_names();
        // The first code with a token keeps it, as a search from 0 would find.
        for (int c = 0; c < core::VKEY_COUNT; ++c)
            if (!table[c].token.empty()) map.emplace(table[c].token, c);
        for (const auto& entry : UNSUPPORTED_TOKENS) map.emplace(entry.token, entry.code);
        return map;
    }();
    auto found = codes.find(token);
    return found == codes.end() ? -1 : found->second;
}

// Removes every "SHIFT+", also those that only form once an inner one is
// gone, and answers whether there was one. One pass over the text: a token
// in an interface file may be megabytes long. (No two "SHIFT+" can overlap,
// so removing each as it completes at the end of what is kept removes them
// all, whatever their order.)
bool strip_shift(std::string& text) {
    static constexpr std::string_view MARK = "SHIFT+";
    bool shift = false;
    size_t kept = 0;
    for (char c : text) {
        text[kept++] = c;
        if (c == '+' && kept >= MARK.size() &&
            std::string_view(text.data() + kept - MARK.size(), MARK.size()) == MARK) {
            kept -= MARK.size();
            shift = true;
        }
    }
    text.resize(kept);
    return shift;
}

}  // namespace

std::string key_display_name(const KeyDisplayOverrides& overrides, uint8_t key, uint8_t shift) {
    if (!is_supported_key(key)) return "Not Supported";
    if (shift <= 1 && !overrides.text[key][shift].empty()) return overrides.text[key][shift];
    return (shift == 1 ? "Shift + " : "") + key_names()[key].display;
}

std::string key_token(uint8_t key, uint8_t shift) {
    if (!is_supported_key(key)) return "NOT_SUPPORTED";
    const KeyName& name = key_names()[key];
    // Digits and letters are written as themselves, letters in capitals.
    std::string base = name.token.empty() ? std::string(1, static_cast<char>(key)) : name.token;
    return (shift == 1 ? "SHIFT+" : "") + base;
}

void parse_key_token(const std::string& text, uint8_t& key, uint8_t& shift) {
    if (text.empty()) return;
    key = core::VKEY_ESCAPE;
    shift = 0;
    std::string rest = text;
    if (strip_shift(rest)) shift = 1;
    int code = code_of_token(rest);
    if (code >= 0) {
        key = static_cast<uint8_t>(code);
        return;
    }
    if (rest == "NONE" || rest == "NOT_SUPPORTED" || rest.empty()) return;
    char first = rest[0];
    if ((first >= '0' && first <= '9') || (first >= 'A' && first <= 'Z')) key = static_cast<uint8_t>(first);
}

bool resolve_script_key_token(const std::string& token, int& key, bool& shift) {
    std::string rest = token;
    shift = strip_shift(rest);
    int code = code_of_token(rest);
    if (code < 0 && rest.size() == 1 && ((rest[0] >= '0' && rest[0] <= '9') || (rest[0] >= 'A' && rest[0] <= 'Z')))
        code = rest[0];
    if (code < 0) return false;
    key = code;
    return true;
}

}  // namespace bm
