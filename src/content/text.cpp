#include "content/text.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "system/files.h"
#include "system/paths.h"

namespace bm {

namespace {

// The logs are opened and closed for every line so that whatever was written
// before a crash is already on disk.
int quiet_logs = 0;

void append_line(const char* name, const std::string& message) {
    if (message.empty() || quiet_logs > 0) return;
    const std::string path = platform::log_path(name);
    if (path.empty()) return;
    FILE* file = platform::open_log_file(path);
    if (!file) return;
    std::fwrite(message.data(), 1, message.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

// Upper-case forms of the letters the font knows; 0 where there is none.
// Only these eight accented letters of code page 437 have a capital in it.
constexpr unsigned char upper_case_of(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x81: return 0x9A;  // u diaeresis
        case 0x82: return 0x90;  // e acute
        case 0x84: return 0x8E;  // a diaeresis
        case 0x86: return 0x8F;  // a ring
        case 0x87: return 0x80;  // c cedilla
        case 0x91: return 0x92;  // ae
        case 0x94: return 0x99;  // o diaeresis
        case 0xA4: return 0xA5;  // n tilde
        default: return 0;
    }
}

void capitalize_at(std::string& text, size_t index) {
    unsigned char upper = upper_case_of(static_cast<unsigned char>(text[index]));
    if (upper != 0) text[index] = static_cast<char>(upper);
}

// White space as the C locale's isspace sees it; the game never sets a
// locale, so this is what atoi would skip.
constexpr bool is_c_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

constexpr size_t MAX_LINES_LOOKED_AT = 10000;
// A hostile file could be one endless line; keep at most this much text in
// all (far more than any real data file) and ignore the rest of the file.
constexpr size_t MAX_TEXT_BYTES = size_t{16} << 20;

}  // namespace

void log_error(const char* message) {
    if (!message) return;
    append_line(ERROR_LOG_PATH, std::string(message));
}

void log_error(const std::string& message) { append_line(ERROR_LOG_PATH, message); }

void log_game(const std::string& message) { append_line(GAME_LOG_PATH, message); }

QuietLogs::QuietLogs() { ++quiet_logs; }
QuietLogs::~QuietLogs() { --quiet_logs; }

std::string log_safe(const std::string& text, size_t limit) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

void read_token_field(std::string& out, const std::string& line, size_t& position, char separator) {
    out.clear();
    if (position >= line.size()) return;
    size_t end = position;
    while (end < line.size() && line[end] != separator && line[end] != ']') ++end;
    out.assign(line, position, end - position);
    position = end;
}

int32_t text_to_int(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Magnitudes are gathered in 64 bits and pinned just past the 32-bit
    // range, so any run of digits saturates instead of overflowing.
    constexpr int64_t limit = int64_t{INT32_MAX} + 1;
    int64_t magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) magnitude = limit;
        ++i;
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(magnitude > INT32_MAX ? INT32_MAX : magnitude);
}

std::string int_to_text(int32_t value) {
    // Digits are taken from the magnitude in 64 bits so INT32_MIN needs no
    // special case.
    int64_t magnitude = value < 0 ? -int64_t{value} : int64_t{value};
    char digits[12];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    if (value < 0) text.push_back('-');
    while (count > 0) text.push_back(digits[--count]);
    return text;
}

void capitalize_words(std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || text[i - 1] == ' ') capitalize_at(text, i);
    }
}

void capitalize_first(std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '"')) ++i;
    if (i < text.size()) capitalize_at(text, i);
}

bool for_each_line(const std::string& path, const std::function<bool(std::string&)>& visit) {
    platform::InputFile file;
    if (!file.open(path)) return false;

    // Read in blocks rather than whole lines so a line of any length, or a
    // binary file without line feeds, costs no more than MAX_TEXT_BYTES.
    char block[65536];
    std::string current;
    size_t used_bytes = 0;
    bool done = false;
    // Ends the line at hand: a carriage return before the line feed belongs
    // to the line end (files written on Windows).
    auto finish_line = [&](bool ended_by_line_feed) {
        if (ended_by_line_feed && !current.empty() && current.back() == '\r') current.pop_back();
        used_bytes += current.size();
        if (!visit(current) || used_bytes >= MAX_TEXT_BYTES) done = true;
        current.clear();
    };

    size_t got;
    while (!done && (got = file.read(block, sizeof block)) > 0) {
        const char* at = block;
        const char* end = block + got;
        while (!done && at < end) {
            const char* feed = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* stop = feed ? feed : end;
            size_t room = MAX_TEXT_BYTES - used_bytes - current.size();
            size_t take = static_cast<size_t>(stop - at);
            if (take > room) {
                // The budget runs out inside this line: keep what fits and
                // look at nothing after it.
                current.append(at, room);
                finish_line(false);
                done = true;
                break;
            }
            current.append(at, take);
            if (!feed) break;
            finish_line(true);
            at = feed + 1;
        }
    }
    // A last line without a line feed still counts.
    if (!done && !current.empty()) finish_line(false);
    return true;
}

void read_lines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    size_t looked_at = 0;
    for_each_line(path, [&](std::string& line) {
        if (!line.empty()) lines.push_back(std::move(line));
        return ++looked_at < MAX_LINES_LOOKED_AT;
    });
}

}  // namespace bm
