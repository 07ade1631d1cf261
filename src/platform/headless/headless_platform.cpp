/*
 * Drives the game from a script, with no window or real clock. peek_message hands out queued
 * messages. Once the queue is empty and no frames are owed, it calls advance_script, which takes
 * lines from the given text, a line source or the file, read block by block. Each line runs
 * through the command table until one queues messages or asks for frames. frame_started counts
 * owed frames down, and wait_for_event moves the counter only while some are owed. present_frame
 * keeps a copy of the grid for the dump commands. A script error sets exit status 2 and ends the
 * script with ScriptEnded.
 */
#include "platform/headless/headless_platform.h"

#include <cstdlib>

#include "system/files.h"
#include "system/numbers.h"

#include "platform/grid_dump.h"

namespace platform {

namespace {

// Splits a text file the same way on every platform: a carriage return before
// a line feed is dropped, and a final line feed does not start another line.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Only a carriage return followed by a line feed is dropped: "a\r\nb\r" gives "a" and
        // "b\r", and "\n\n" gives two empty lines.
        if (end < text.size() && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool parse_count(const std::string& text, long long limit, long long& value) {
    uint64_t whole = 0;
    if (!parse_whole_number(text, static_cast<uint64_t>(limit), whole)) return false;
    value = static_cast<long long>(whole);
    return true;
}

bool parse_signed(const std::string& text, int& value) {
    std::string digits = text;
    // The sign is taken off before the magnitude is parsed, so "-7" gives -7, and the billion
    // limit keeps the magnitude within an int with either sign.
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    long long magnitude = 0;
    if (!parse_count(digits, 1'000'000'000LL, magnitude)) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(std::string script, std::FILE* out, bool owns_out, uint32_t seed,
                                   KeyTokenResolver resolver)
    : lines_(split_lines(script)), out_(out), owns_out_(owns_out), seed_(seed), resolver_(resolver) {}

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<InputFile> script, std::FILE* out, bool owns_out, uint32_t seed,
                                   KeyTokenResolver resolver)
    : script_file_(std::move(script)), out_(out), owns_out_(owns_out), seed_(seed), resolver_(resolver) {}

HeadlessPlatform::~HeadlessPlatform() {
    if (owns_out_ && out_) std::fclose(out_);
}

bool HeadlessPlatform::create_window(const WindowRequest&) {
    window_open_ = true;
    return true;
}

void HeadlessPlatform::destroy_window() { window_open_ = false; }

void HeadlessPlatform::post_message(const Message& message) { queue_.push_back(message); }

bool HeadlessPlatform::peek_message(Message& out) {
    // Script lines are read only after the game has taken every queued message and run every owed
    // frame, so each step sees what the earlier ones did. Once the script ends, one ScriptEnded is
    // queued and no line is read again.
    if (queue_.empty() && frames_wanted_ == 0 && !ended_) {
        if (!advance_script()) {
            ended_ = true;
            Message end;
            end.kind = MessageKind::ScriptEnded;
            queue_.push_back(end);
        }
    }
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

uint16_t HeadlessPlatform::key_state(int key) {
    // Scripted presses are released at once, so no key is ever held; only
    // Caps Lock has a state.
    if (key == core::VKEY_CAPITAL && caps_) return 1;
    return 0;
}

void HeadlessPlatform::wait_for_event(uint32_t timeout_ms) {
    // Waiting for a message takes no time: the script has one or ends.
    if (timeout_ms == WAIT_FOR_MESSAGE) return;
    // Time moves only while the script wants frames, and then far enough that
    // the next check finds a frame due.
    if (frames_wanted_ > 0) now_ += COUNTER_FREQUENCY;
}

void HeadlessPlatform::frame_started() {
    // tick_count answers 10 for each frame started before this one: the third frame (frames_run_
    // 2) reads 20.
    tick_ = static_cast<uint32_t>(frames_run_) * 10u;
    ++frames_run_;
    if (frames_wanted_ > 0) --frames_wanted_;
    // The release a click left pending is queued once its owed frame has run, so the press and the
    // release lie one frame apart.
    if (frames_wanted_ == 0 && release_after_frames_) {
        release_after_frames_ = false;
        Message up;
        up.kind = MessageKind::LeftButtonUp;
        queue_.push_back(up);
    }
}

void HeadlessPlatform::message_box(const std::string& caption, const std::string& text) {
    std::string line = caption + ": " + text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
}

Answer HeadlessPlatform::ask_yes_no(const std::string& caption, const std::string& text) {
    message_box(caption, text);
    return Answer::No;
}

void HeadlessPlatform::present_frame(const Frame& frame) {
    const CellGrid& grid = frame.grid;
    // The cells are copied so the dumps can read them later without the frame's cell pointer. An
    // empty grid records 0 columns and 0 rows, which the dumps show as blank cells.
    cells_.assign(grid.cells, grid.cells + grid.count());
    columns_ = grid.count() > 0 ? grid.columns : 0;
    rows_ = grid.count() > 0 ? grid.rows : 0;
}

int HeadlessPlatform::exit_status(int game_status) { return script_status_ != 0 ? script_status_ : game_status; }

void HeadlessPlatform::fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    script_error_ = message;
    script_status_ = 2;
}

bool HeadlessPlatform::next_script_line(std::string& line, std::string& error) {
    // Text lines come first, and when they run out the line source is asked for more. next_line_
    // indexes lines_ and, for the file as well, counts the lines read, which gives the numbers in
    // error messages.
    if (next_line_ < lines_.size() || (line_source_ && refill())) {
        line = lines_[next_line_++];
        return true;
    }
    if (!script_file_) return false;
    for (;;) {
        const size_t feed = script_buffer_.find('\n', script_at_);
        const size_t end = feed == std::string::npos ? script_buffer_.size() : feed;
        // This is checked even before the line feed is found, so an overlong line is refused
        // without being read whole. The increment makes next_line_ this line's number, counted
        // from 1.
        if (end - script_at_ > MAX_SCRIPT_LINE) {
            ++next_line_;
            error = "line longer than " + std::to_string(MAX_SCRIPT_LINE) + " characters";
            return false;
        }
        // A line feed ends a line, and at the end of the file the unfinished tail is a last line
        // as well. An empty tail gives no line.
        if (feed != std::string::npos || (script_file_ended_ && script_at_ < script_buffer_.size())) {
            line.assign(script_buffer_, script_at_, end - script_at_);
            // The same line ends as a whole script given as text.
            if (feed != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
            script_at_ = feed == std::string::npos ? script_buffer_.size() : feed + 1;
            ++next_line_;
            return true;
        }
        if (script_file_ended_) return false;
        // Consumed lines are dropped before a block is read, so the buffer holds the unfinished
        // line and at most one block more.
        script_buffer_.erase(0, script_at_);
        script_at_ = 0;
        char block[65536];
        const size_t got = script_file_->read(block, sizeof block);
        if (got == 0) script_file_ended_ = true;
        script_buffer_.append(block, got);
    }
}

bool HeadlessPlatform::advance_script() {
    std::string line;
    std::string error;
    while (next_script_line(line, error)) {
        // Blank lines and comment lines starting with '#' are passed over.
        if (line.empty() || line[0] == '#') continue;
        if (!run_line(line, error)) {
            fail("script line " + std::to_string(next_line_) + ": " + error + ": " + line);
            return false;
        }
        // A line that queues nothing and asks for no frames, such as `caps on` or `dump`, does its
        // work at once, and the next line follows in the same call.
        if (!queue_.empty() || frames_wanted_ > 0) return true;
    }
    if (!error.empty()) fail("script line " + std::to_string(next_line_) + ": " + error);
    return false;
}

bool HeadlessPlatform::refill() {
    // An empty answer means no more. Any other text is split as script text is, so even "\n" gives
    // one empty line.
    std::string more = line_source_();
    if (more.empty()) return false;
    for (std::string& line : split_lines(more)) lines_.push_back(std::move(line));
    return next_line_ < lines_.size();
}

void HeadlessPlatform::queue_key(int key, bool shift) {
    // Each press is a KeyDown carrying the shift and Caps Lock states, followed at once by a KeyUp
    // with only the key set.
    Message down;
    down.kind = MessageKind::KeyDown;
    down.key = key;
    down.shift_state = shift ? 1 : 0;
    down.caps_state = caps_ ? 1 : 0;
    queue_.push_back(down);
    Message up;
    up.kind = MessageKind::KeyUp;
    up.key = key;
    queue_.push_back(up);
}

bool HeadlessPlatform::queue_message(MessageKind kind) {
    Message message;
    message.kind = kind;
    queue_.push_back(message);
    return true;
}

bool HeadlessPlatform::queue_pointer(int column, int row) {
    // Only a cell of the grid lies inside the window. The shell puts the
    // pointer at the cell's centre in the viewport's pixels.
    if (column < 0 || column >= GRID_COLUMNS || row < 0 || row >= GRID_ROWS) return false;
    Message move;
    move.kind = MessageKind::PointerCell;
    move.x = column;
    move.y = row;
    queue_.push_back(move);
    return true;
}

// Every command of the script, one row each. Rows of one name are tried in
// order and the first whose shape fits runs; a new command is a new row.
const std::vector<HeadlessPlatform::ScriptCommand>& HeadlessPlatform::script_commands() {
    using Arguments = ScriptArguments;
    using Self = HeadlessPlatform;
    // This is the misfit of rows whose words are fixed, so a wrong word such as `caps maybe` reads
    // as an unknown command.
    static constexpr const char* UNKNOWN = "unknown command";
    // The cell of `pointer` and `click`: two whole numbers, inside the grid.
    static constexpr auto point_at = [](Self& self, const Arguments& a) {
        int column = 0, row = 0;
        // Both words must be whole numbers and the cell must lie inside the grid: with 80 columns,
        // `pointer 80 0` is refused as a bad cell.
        return parse_signed(a.words[0], column) && parse_signed(a.words[1], row) && self.queue_pointer(column, row);
    };
    static const std::vector<ScriptCommand> table = {
        {"key", "TOKEN", "unknown key token", "unknown key token",
         [](Self& self, const Arguments& a) {
             int key = 0;
             bool shift = false;
             if (!self.resolver_ || !self.resolver_(a.words[0], key, shift)) return false;
             self.queue_key(key, shift);
             return true;
         }},
        {"text", "TEXT...", UNKNOWN, "character that cannot be typed",
         [](Self& self, const Arguments& a) {
             // Takes the rest of the line as written, so `text Hi 2` queues a shifted H, then I,
             // space and 2. Any other character, punctuation included, fails the line.
             for (char c : a.text) {
                 if (c >= 'a' && c <= 'z') self.queue_key(core::VKEY_A + (c - 'a'), false);
                 else if (c >= 'A' && c <= 'Z') self.queue_key(core::VKEY_A + (c - 'A'), true);
                 else if (c >= '0' && c <= '9') self.queue_key(core::VKEY_0 + (c - '0'), false);
                 else if (c == ' ') self.queue_key(core::VKEY_SPACE, false);
                 else return false;
             }
             return true;
         }},
        {"caps", "on", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) {
             self.caps_ = true;
             return true;
         }},
        {"caps", "off", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) {
             self.caps_ = false;
             return true;
         }},
        {"pointer", "off", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) { return self.queue_message(MessageKind::MouseLeave); }},
        {"pointer", "COL ROW", UNKNOWN, "bad cell", [](Self& self, const Arguments& a) { return point_at(self, a); }},
        {"click", "COL ROW", UNKNOWN, "bad cell",
         [](Self& self, const Arguments& a) {
             if (!point_at(self, a)) return false;
             self.queue_message(MessageKind::LeftButtonDown);
             self.frames_wanted_ = 1;
             self.release_after_frames_ = true;
             return true;
         }},
        {"press", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) { return self.queue_message(MessageKind::LeftButtonDown); }},
        {"release", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) { return self.queue_message(MessageKind::LeftButtonUp); }},
        {"close", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) { return self.queue_message(MessageKind::Close); }},
        // As the system ending the program would: whatever is still queued
        // waits behind it and is never taken.
        {"end-session", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) { return self.queue_message(MessageKind::EndSession); }},
        {"frames", "N", UNKNOWN, "bad frame count",
         [](Self& self, const Arguments& a) {
             long long count = 0;
             // The count is at most 100,000,000. `frames 0` owes none, so the next line runs at
             // once.
             if (!parse_count(a.words[0], 100'000'000LL, count)) return false;
             self.frames_wanted_ = static_cast<int>(count);
             return true;
         }},
        {"dump", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) {
             self.dump_glyphs();
             return true;
         }},
        {"dump-attrs", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) {
             self.dump_attrs();
             return true;
         }},
        {"sounds", "", UNKNOWN, nullptr,
         [](Self& self, const Arguments&) {
             self.dump_sounds();
             return true;
         }},
    };
    return table;
}

bool HeadlessPlatform::arguments_fit(const char* shape, const std::vector<std::string>& words) {
    size_t at = 0;
    // Walks the shape word by word against the words: "COL ROW" fits `3 4`, "off" fits only `off`,
    // an empty shape fits only no words, and "TEXT..." fits whatever is left, even nothing.
    for (const char* part = shape; *part;) {
        const char* end = part;
        while (*end && *end != ' ') ++end;
        const std::string expected(part, end);
        if (expected == "TEXT...") return true;
        if (at == words.size()) return false;
        // A word of the shape is a placeholder when it starts with a capital letter, and a
        // placeholder takes any word.
        const bool placeholder = expected[0] >= 'A' && expected[0] <= 'Z';
        if (!placeholder && words[at] != expected) return false;
        ++at;
        part = *end ? end + 1 : end;
    }
    return at == words.size();
}

bool HeadlessPlatform::run_line(const std::string& line, std::string& error) {
    // The command is everything before the first space and the text everything after it. Words
    // split on each space with empty pieces dropped, so `pointer  3 4` gives the words 3 and 4.
    const size_t space = line.find(' ');
    const std::string command = line.substr(0, space);
    ScriptArguments arguments;
    if (space != std::string::npos) arguments.text = line.substr(space + 1);
    const std::string& rest = arguments.text;
    for (size_t i = 0; i < rest.size();) {
        size_t j = rest.find(' ', i);
        if (j == std::string::npos) j = rest.size();
        if (j > i) arguments.words.push_back(rest.substr(i, j - i));
        i = j + 1;
    }

    // A wrong shape reports the misfit of the last row of that name tried. The first row that fits
    // decides, and its refusal is final even if a later row would fit.
    const char* misfit = "unknown command";
    for (const ScriptCommand& row : script_commands()) {
        if (command != row.name) continue;
        if (!arguments_fit(row.arguments, arguments.words)) {
            misfit = row.misfit;
            continue;
        }
        if (row.run(*this, arguments)) return true;
        error = row.refused;
        return false;
    }
    error = misfit;
    return false;
}

void HeadlessPlatform::dump_glyphs() {
    // The heading's number is frames_run_, the frames started so far. Before any frame the grid
    // has no cells, so every cell is blank.
    write_dump(out_, glyph_dump(CellGrid{cells_.data(), columns_, rows_}, frames_run_));
}

void HeadlessPlatform::dump_attrs() {
    write_dump(out_, attrs_dump(CellGrid{cells_.data(), columns_, rows_}, frames_run_));
}

void HeadlessPlatform::dump_sounds() {
    std::string text = "=== sounds " + std::to_string(frames_run_) + " ===\n";
    for (const std::string& line : audio_.take_started()) text += line + "\n";
    write_dump(out_, text);
}

}  // namespace platform
