#pragma once
// Small text helpers shared by every reader and writer of the game's text
// files, and the two append-only logs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bm {

inline constexpr const char* ERROR_LOG_PATH = "errorlog.txt";
inline constexpr const char* GAME_LOG_PATH = "gamelog.txt";

// Appends one line to errorlog.txt; a null or empty message writes nothing.
void log_error(const char* message);
void log_error(const std::string& message);
// Appends one line to gamelog.txt; an empty message writes nothing.
void log_game(const std::string& message);

// While one lives, nothing is appended to either log: a replay is a game
// from someone's recording, and what it would log is that game's, not
// this player's (a shared file could grow the logs without bound).
class QuietLogs {
public:
    QuietLogs();
    ~QuietLogs();
    QuietLogs(const QuietLogs&) = delete;
    QuietLogs& operator=(const QuietLogs&) = delete;
};

// `text` fit for one line of a log: control characters, the byte 127 and
// bytes past ASCII written as \xNN, a backslash as \\, and no more than
// `limit` characters of the text taken ("..." marks a cut).
std::string log_safe(const std::string& text, size_t limit = 512);

// Copies characters of `line` from `position` into `out` until `separator`,
// `]` or the end of the line; `position` ends on the stopping character.
void read_token_field(std::string& out, const std::string& line, size_t& position, char separator);

// atoi's rules, saturating at the 32-bit limits instead of overflowing.
int32_t text_to_int(const std::string& text);
std::string int_to_text(int32_t value);

// Upper-cases the first letter of every word (code page 437 aware).
void capitalize_words(std::string& text);
// Upper-cases the first character after leading spaces and double quotes.
void capitalize_first(std::string& text);

// Calls `visit` for every line of a text file, empty ones included, with the
// line end removed (a carriage return before a line feed too), until it
// answers false. A hostile file is read no further than 16 MiB. Answers false
// when the file cannot be opened.
bool for_each_line(const std::string& path, const std::function<bool(std::string&)>& visit);

// Reads the non-empty lines of a text file, at most 10,000 lines looked at.
void read_lines(const std::string& path, std::vector<std::string>& lines);

}  // namespace bm
