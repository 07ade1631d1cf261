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

const std::array<KeyName, 256>& key_names() {
    static const std::array<KeyName, 256> table = [] {
        std::array<KeyName, 256> t;
        auto set = [&](int code, const char* display, const char* token) { t[code] = {display, token}; };
        set(8, "Backspace", "BACKSPACE");
        set(9, "Tab", "TAB");
        set(12, "Clear", "CLEAR");
        set(13, "Enter", "ENTER");
        set(19, "Pause", "PAUSE");
        set(21, "Key Hangul/Kana", "KEYHANGULKANA");
        set(23, "Key Junja", "KEYJUNJA");
        set(24, "Key Final", "KEYFINAL");
        set(25, "Key Hanja/Kanji", "KEYHANJAKANJI");
        set(27, "Escape", "ESCAPE");
        set(28, "Key Convert", "KEYCONVERT");
        set(29, "Key Nonconvert", "KEYNONCONVERT");
        set(30, "Key Accept", "KEYACCEPT");
        set(31, "Key Mode Change", "KEYMODECHANGE");
        set(32, "Space", "SPACE");
        set(33, "Page Up", "PAGEUP");
        set(34, "Page Down", "PAGEDOWN");
        set(35, "End", "END");
        set(36, "Home", "HOME");
        set(37, "Left", "LEFT");
        set(38, "Up", "UP");
        set(39, "Right", "RIGHT");
        set(40, "Down", "DOWN");
        set(41, "Select", "SELECT");
        set(42, "Print", "PRINT");
        set(43, "Execute", "EXECUTE");
        set(44, "Print Screen", "PRINTSCREEN");
        set(45, "Insert", "INSERT");
        set(46, "Delete", "DELETE");
        set(47, "Help", "HELP");
        for (int c = '0'; c <= '9'; ++c) t[c] = {std::string(1, static_cast<char>(c)), ""};
        for (int c = 'A'; c <= 'Z'; ++c) t[c] = {std::string(1, static_cast<char>(c - 'A' + 'a')), ""};
        for (int i = 0; i <= 9; ++i) t[96 + i] = {"Numpad " + std::to_string(i), "NUMPAD" + std::to_string(i)};
        set(106, "Multiply", "MULTIPLY");
        set(107, "Add", "ADD");
        set(108, "Separator", "SEPARATOR");
        set(109, "Subtract", "SUBTRACT");
        set(110, "Decimal", "DECIMAL");
        set(111, "Divide", "DIVIDE");
        for (int i = 1; i <= 24; ++i) t[111 + i] = {"F" + std::to_string(i), "F" + std::to_string(i)};
        set(144, "Numlock", "NUMLOCK");
        set(145, "Scroll", "SCROLL");
        set(187, "Plus", "PLUS");
        set(188, "Comma", "COMMA");
        set(189, "Minus", "MINUS");
        set(190, "Period", "PERIOD");
        // The rest of the supported keys are named by their code.
        for (int c = 0; c < 256; ++c) {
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
    {"SHIFT", 16}, {"CTRL", 17},   {"ALT", 18},    {"CAPS", 20},   {"LSHIFT", 160},
    {"RSHIFT", 161}, {"LCTRL", 162}, {"RCTRL", 163}, {"LMENU", 164}, {"RMENU", 165},
};

// The code of a written token (base or unsupported), or -1. Looked up in a
// table built once: an interface file may hold millions of tokens.
int code_of_token(const std::string& token) {
    static const std::unordered_map<std::string, int> codes = [] {
        std::unordered_map<std::string, int> map;
        const auto& table = key_names();
        // The first code with a token keeps it, as a search from 0 would find.
        for (int c = 0; c < 256; ++c)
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
        if (c == '+' && kept >= MARK.size() && std::string_view(text.data() + kept - MARK.size(), MARK.size()) == MARK) {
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
    key = 27;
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
    if (code < 0 && rest.size() == 1 &&
        ((rest[0] >= '0' && rest[0] <= '9') || (rest[0] >= 'A' && rest[0] <= 'Z')))
        code = rest[0];
    if (code < 0) return false;
    key = code;
    return true;
}

}  // namespace bm
