#include "platform/terminal/key_decoder.h"

#include <algorithm>

#include "core/virtual_keys.h"

namespace platform {

using namespace core;

namespace {

constexpr char ESC = '\x1b';
// A sequence longer than this is nothing a terminal sends: it is dropped
// rather than kept waiting.
constexpr size_t LONGEST_SEQUENCE = 32;

TerminalInput key(int code, bool shift = false) {
    TerminalInput input;
    input.key = code;
    input.shift = shift;
    return input;
}

// One byte typed as itself: the key a US keyboard makes it with, and whether
// Shift was needed. Caps Lock has already been applied by the terminal, so a
// capital letter is a shifted letter either way. Control bytes other than the
// named keys have no binding and give nothing.
bool key_from_byte(unsigned char byte, TerminalInput& out) {
    if (byte >= 'a' && byte <= 'z') return out = key(VKEY_A + (byte - 'a')), true;
    if (byte >= 'A' && byte <= 'Z') return out = key(VKEY_A + (byte - 'A'), true), true;
    if (byte >= '0' && byte <= '9') return out = key(VKEY_0 + (byte - '0')), true;
    switch (byte) {
        // clang-format off
        case '\r': case '\n': out = key(VKEY_RETURN); return true;
        case '\t': out = key(VKEY_TAB); return true;
        case 0x7F: case 0x08: out = key(VKEY_BACK); return true;
        case ' ': out = key(VKEY_SPACE); return true;
        default: break;
            // clang-format on
    }
    // The US layout's punctuation: unshifted and shifted forms of each key.
    // clang-format off
    static constexpr struct { char plain, shifted; int code; } PUNCTUATION[] = {
        {';', ':', VKEY_SEMICOLON},     {'=', '+', VKEY_PLUS},         {',', '<', VKEY_COMMA},
        {'-', '_', VKEY_MINUS},         {'.', '>', VKEY_PERIOD},       {'/', '?', VKEY_SLASH},
        {'`', '~', VKEY_GRAVE},         {'[', '{', VKEY_LEFT_BRACKET}, {'\\', '|', VKEY_BACKSLASH},
        {']', '}', VKEY_RIGHT_BRACKET}, {'\'', '"', VKEY_APOSTROPHE},  {'1', '!', VKEY_0 + 1},
        {'2', '@', VKEY_0 + 2},         {'3', '#', VKEY_0 + 3},        {'4', '$', VKEY_0 + 4},
        {'5', '%', VKEY_0 + 5},         {'6', '^', VKEY_0 + 6},        {'7', '&', VKEY_0 + 7},
        {'8', '*', VKEY_0 + 8},         {'9', '(', VKEY_0 + 9},        {'0', ')', VKEY_0},
    };
    // clang-format on
    for (const auto& entry : PUNCTUATION) {
        if (byte == static_cast<unsigned char>(entry.plain)) return out = key(entry.code), true;
        if (byte == static_cast<unsigned char>(entry.shifted)) return out = key(entry.code, true), true;
    }
    return false;
}

// Numbers of a parameter list such as "1;2"; an empty one counts as 0.
std::vector<int> parameters(const std::string& text) {
    std::vector<int> numbers(1, 0);
    for (char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
        }
    }
    return numbers;
}

// Shift from an xterm modifier parameter (1 + the sum of Shift 1, Alt 2, Ctrl 4).
bool shifted(const std::vector<int>& numbers, size_t index) {
    return index < numbers.size() && numbers[index] >= 2 && ((numbers[index] - 1) & 1);
}

// The key of a final letter shared by CSI and SS3 forms (arrows, Home, End,
// F1 to F4, the keypad's middle key).
int key_from_letter(char letter) {
    switch (letter) {
        case 'A': return VKEY_UP;
        case 'B': return VKEY_DOWN;
        case 'C': return VKEY_RIGHT;
        case 'D': return VKEY_LEFT;
        case 'E': return VKEY_CLEAR;
        case 'H': return VKEY_HOME;
        case 'F': return VKEY_END;
        case 'P': return VKEY_F1;
        case 'Q': return VKEY_F1 + 1;
        case 'R': return VKEY_F1 + 2;
        case 'S': return VKEY_F1 + 3;
        default: return 0;
    }
}

// The key of "CSI n ~".
int key_from_tilde(int number) {
    switch (number) {
        case 1:
        case 7: return VKEY_HOME;
        case 2: return VKEY_INSERT;
        case 3: return VKEY_DELETE;
        case 4:
        case 8: return VKEY_END;
        case 5: return VKEY_PRIOR;
        case 6: return VKEY_NEXT;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return VKEY_F1 + (number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21: return VKEY_F1 + 5 + (number - 17);
        case 23:
        case 24: return VKEY_F1 + 10 + (number - 23);
        default: return 0;
    }
}

// A mouse report: button code `code` (xterm's: low bits the button, 32
// motion, 64 wheel), at the 1-based cell (x, y), pressed or released.
void mouse_report(int code, int x, int y, bool press, std::vector<TerminalInput>& out) {
    TerminalInput move;
    move.kind = TerminalInput::Kind::PointerMove;
    move.column = std::max(x - 1, 0);
    move.row = std::max(y - 1, 0);
    out.push_back(move);
    if (code & (32 | 64)) return;  // motion, or the wheel: only the position counts
    const int button = code & 3;
    TerminalInput click = move;
    if (button == 3) {
        // The old form says only that a button went up: release both.
        click.kind = TerminalInput::Kind::ButtonUp;
        out.push_back(click);
        click.left = false;
        out.push_back(click);
        return;
    }
    if (button == 1) return;  // the middle button has no use
    click.kind = press ? TerminalInput::Kind::ButtonDown : TerminalInput::Kind::ButtonUp;
    click.left = button == 0;
    out.push_back(click);
}

void decode_csi(const std::string& params, char final, std::vector<TerminalInput>& out) {
    if (!params.empty() && params[0] == '<') {
        if (final != 'M' && final != 'm') return;
        const std::vector<int> numbers = parameters(params.substr(1));
        if (numbers.size() == 3) mouse_report(numbers[0], numbers[1], numbers[2], final == 'M', out);
        return;
    }
    const std::vector<int> numbers = parameters(params);
    if (final == '~') {
        if (int code = key_from_tilde(numbers[0])) out.push_back(key(code, shifted(numbers, 1)));
        return;
    }
    if (final == 'Z') {
        out.push_back(key(VKEY_TAB, true));
        return;
    }
    // rxvt's shifted arrows.
    if (final >= 'a' && final <= 'd' && params.empty()) {
        out.push_back(key(key_from_letter(static_cast<char>(final - 'a' + 'A')), true));
        return;
    }
    if (int code = key_from_letter(final)) out.push_back(key(code, shifted(numbers, 1)));
}

void decode_ss3(const std::string& params, char final, std::vector<TerminalInput>& out) {
    // Some terminals put the modifier straight after the O.
    const bool shift = !params.empty() && shifted(parameters(params), 0);
    if (int code = key_from_letter(final)) {
        out.push_back(key(code, shift));
        return;
    }
    // The keypad in application mode.
    if (final >= 'p' && final <= 'y') {
        out.push_back(key(VKEY_NUMPAD0 + (final - 'p'), shift));
        return;
    }
    switch (final) {
        case 'M': out.push_back(key(VKEY_RETURN, shift)); break;
        case 'j': out.push_back(key(VKEY_MULTIPLY, shift)); break;
        case 'k': out.push_back(key(VKEY_ADD, shift)); break;
        case 'm': out.push_back(key(VKEY_SUBTRACT, shift)); break;
        case 'n': out.push_back(key(VKEY_DECIMAL, shift)); break;
        case 'o': out.push_back(key(VKEY_DIVIDE, shift)); break;
        default: break;
    }
}

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

bool KeyDecoder::decode_one(std::vector<TerminalInput>& out, bool force) {
    const unsigned char first = static_cast<unsigned char>(pending_[0]);
    if (first != ESC) {
        if (first >= 0x80) {
            // Characters beyond ASCII have no key of their own.
            const size_t length = utf8_length(first);
            if (pending_.size() < length && !force) return false;
            pending_.erase(0, std::min(length, pending_.size()));
            return true;
        }
        TerminalInput input;
        if (key_from_byte(first, input)) out.push_back(input);
        pending_.erase(0, 1);
        return true;
    }

    // Escape: the key itself, or the start of a sequence.
    auto lone_escape = [&] {
        out.push_back(key(VKEY_ESCAPE));
        pending_.erase(0, 1);
        return true;
    };
    if (pending_.size() == 1) return force ? lone_escape() : false;
    const char second = pending_[1];
    if (second == ESC) return lone_escape();
    if (second != '[' && second != 'O') {
        // Alt with a key: the game has no use for Alt, so the key alone.
        pending_.erase(0, 1);
        return true;
    }

    size_t end = 2;
    if (second == '[' && pending_.size() > 2 && pending_[2] == 'M') {
        // The old mouse report: three bytes after "CSI M", each 32 more than its value.
        if (pending_.size() < 6) return force ? lone_escape() : false;
        const auto value = [&](size_t i) { return static_cast<unsigned char>(pending_[i]) - 32; };
        mouse_report(value(3), value(4), value(5), (value(3) & 3) != 3, out);
        pending_.erase(0, 6);
        return true;
    }
    if (second == '[' && pending_.size() > 2 && pending_[2] == '[') {
        // The Linux console's F1 to F5: "CSI [ A" to "CSI [ E".
        if (pending_.size() < 4) return force ? lone_escape() : false;
        const char letter = pending_[3];
        if (letter >= 'A' && letter <= 'E') out.push_back(key(VKEY_F1 + (letter - 'A')));
        pending_.erase(0, 4);
        return true;
    }
    // Parameter and intermediate bytes, then the final byte.
    while (end < pending_.size() && static_cast<unsigned char>(pending_[end]) >= 0x20 &&
           static_cast<unsigned char>(pending_[end]) <= 0x3F && end < LONGEST_SEQUENCE)
        ++end;
    if (end >= LONGEST_SEQUENCE) {
        pending_.erase(0, end);
        return true;
    }
    if (end == pending_.size()) return force ? lone_escape() : false;
    const unsigned char final = static_cast<unsigned char>(pending_[end]);
    if (final < 0x40 || final > 0x7E) {
        // Not a sequence after all (a control byte cut it short): drop what
        // came before and read on from there.
        pending_.erase(0, end);
        return true;
    }
    const std::string params = pending_.substr(2, end - 2);
    if (second == '[') decode_csi(params, static_cast<char>(final), out);
    else decode_ss3(params, static_cast<char>(final), out);
    pending_.erase(0, end + 1);
    return true;
}

void KeyDecoder::feed(const char* bytes, size_t count, uint32_t now_ms, std::vector<TerminalInput>& out) {
    if (count == 0) return;
    if (pending_.empty()) pending_since_ = now_ms;
    pending_.append(bytes, count);
    const size_t before = pending_.size();
    while (!pending_.empty() && decode_one(out, false)) {
    }
    // What is left is an unfinished sequence: its wait starts with the bytes
    // that began it, or now if the earlier ones were used up.
    if (!pending_.empty() && pending_.size() != before) pending_since_ = now_ms;
}

void KeyDecoder::expire(uint32_t now_ms, std::vector<TerminalInput>& out) {
    if (pending_.empty() || now_ms - pending_since_ < ESCAPE_WAIT_MS) return;
    while (!pending_.empty()) decode_one(out, true);
}

int KeyDecoder::wait_ms(uint32_t now_ms) const {
    if (pending_.empty()) return -1;
    const uint32_t waited = now_ms - pending_since_;
    return waited >= ESCAPE_WAIT_MS ? 0 : static_cast<int>(ESCAPE_WAIT_MS - waited);
}

}  // namespace platform
