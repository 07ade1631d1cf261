#include "content/word_list.h"

#include <algorithm>
#include <cstring>

#include "content/text.h"
#include "core/random.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm {

namespace {

// Lists whose kept text (plus a little for each line) stays under this are
// served from memory; a larger file is read again at every pick, as the game
// did originally, so no file can make us hold more than this.
constexpr size_t MAX_CACHED_BYTES = size_t{1} << 20;
constexpr size_t CACHED_LINE_OVERHEAD = sizeof(std::string);

// Reads a file line by line in blocks. Lines end at a line feed, with a
// carriage return just before it dropped; only the first
// MAX_WORD_ENTRY_LENGTH bytes of a line are kept, however long it is.
class LineReader {
public:
    explicit LineReader(platform::InputFile& file) : file_(file) {}

    // False when the file has no further line. `kept` (when given) receives
    // the line's start; `empty` tells whether the whole line was empty.
    bool next(std::string* kept, bool& empty) {
        if (kept) kept->clear();
        size_t length = 0;
        bool last_was_return = false;
        bool any = false;
        for (;;) {
            if (at_ == end_ && !refill()) {
                if (!any) return false;
                empty = length == 0;
                return true;
            }
            any = true;
            const char* start = buffer_ + at_;
            const char* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
            size_t take = static_cast<size_t>((feed ? feed : buffer_ + end_) - start);
            if (take > 0) {
                if (kept && kept->size() < MAX_WORD_ENTRY_LENGTH) {
                    kept->append(start, std::min(take, MAX_WORD_ENTRY_LENGTH - kept->size()));
                }
                length += take;
                last_was_return = start[take - 1] == '\r';
            }
            at_ += take;
            if (feed) {
                ++at_;
                if (last_was_return) {
                    --length;
                    if (kept && kept->size() > length) kept->resize(length);
                }
                empty = length == 0;
                return true;
            }
        }
    }

private:
    bool refill() {
        at_ = 0;
        end_ = file_.read(buffer_, sizeof buffer_);
        return end_ > 0;
    }

    platform::InputFile& file_;
    char buffer_[16384];
    size_t at_ = 0;
    size_t end_ = 0;
};

}  // namespace

WordList::WordList(std::string path, int32_t id, char separator)
    : id_(id), path_(std::move(path)), separator_(separator) {}

void WordList::count_lines() {
    line_count_ = 0;
    cached_ = false;
    lines_.clear();
    // Only plain files: a folder or a pipe in place of a list counts as a
    // file that cannot be read.
    platform::InputFile file;
    if (!file.open(path_)) {
        log_error("Error Initializing Text: " + path_);
        return;
    }
    LineReader reader(file);
    std::vector<std::string> lines;
    bool caching = true;
    size_t cached_bytes = 0;
    std::string line;
    bool empty = true;
    while (reader.next(caching ? &line : nullptr, empty)) {
        if (!empty && line_count_ < INT32_MAX) ++line_count_;
        if (!caching) continue;
        cached_bytes += line.size() + CACHED_LINE_OVERHEAD;
        lines.push_back(std::move(line));
        if (cached_bytes > MAX_CACHED_BYTES) {
            caching = false;
            lines.clear();
            lines.shrink_to_fit();
        }
    }
    if (caching) {
        // Picks choose among the first line_count lines only, empty ones
        // included, so the rest is never needed.
        lines.resize(static_cast<size_t>(line_count_));
        lines_ = std::move(lines);
        cached_ = true;
    }
}

bool WordList::read_line_from_file(uint32_t index, std::string& line) const {
    platform::InputFile file;
    if (!file.open(path_)) return false;
    LineReader reader(file);
    bool empty = true;
    bool found = true;
    for (uint32_t skipped = 0; found && skipped < index; ++skipped) found = reader.next(nullptr, empty);
    if (found) found = reader.next(&line, empty);
    return found;
}

void WordList::pick_line(WordPieces& pieces, RandomGenerator& random) const {
    pieces.clear();
    if (line_count_ <= 0) return;
    uint32_t index = random.random_below(static_cast<uint32_t>(line_count_));
    if (cached_) {
        split_line(lines_[index], separator_, pieces);
        return;
    }
    std::string line;
    if (read_line_from_file(index, line)) split_line(line, separator_, pieces);
}

void create_word_lists(WordLists& lists) {
    lists.clear();
    for (int32_t id = 0; id < WORD_LIST_COUNT; ++id) {
        lists.push_back(std::make_unique<WordList>(platform::read_path(WORD_LIST_PATHS[id]), id, WORD_SEPARATOR));
    }
    for (int32_t id = WORD_LIST_COUNT - 1; id >= 0; --id) lists[id]->count_lines();
}

void split_line(const std::string& line, char separator, WordPieces& pieces) {
    pieces.clear();
    std::string gathered;
    bool number_mode = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        bool last = i + 1 == line.size();
        if (c != separator && !last) {
            gathered.push_back(c);
            continue;
        }
        if (c != separator) gathered.push_back(c);
        if (gathered.empty()) {
            number_mode = true;
            continue;
        }
        if (number_mode) {
            pieces.push_back(std::make_unique<NumberPiece>(text_to_int(gathered)));
            number_mode = false;
        } else {
            pieces.push_back(std::make_unique<TextPiece>(gathered));
        }
        gathered.clear();
    }
}

void pick_from(const WordLists& lists, int32_t id, WordPieces& pieces, RandomGenerator& random) {
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        if (*it && (*it)->id() == id) {
            (*it)->pick_line(pieces, random);
            return;
        }
    }
}

std::string piece_text(const WordPieces& pieces, size_t index) {
    if (index >= pieces.size() || !pieces[index]) return {};
    return pieces[index]->text();
}

void make_adventurer_name(std::string& name, const WordLists& lists, RandomGenerator& random) {
    WordPieces pieces;
    auto append = [&](int32_t id) {
        pick_from(lists, id, pieces, random);
        name += piece_text(pieces, 0);
    };
    name.clear();
    if (random.random_below(3) != 0) append(ADVNAME_OPENING);
    append(ADVNAME_MIDDLE_VOWEL);
    uint32_t b = random.random_below(5);
    uint32_t c = random.random_below(3);
    int repetitions = c == 0 ? 2 : (b != 0 ? 1 : 0);
    for (int i = 0; i < repetitions; ++i) {
        append(ADVNAME_MIDDLE_CONS);
        append(ADVNAME_MIDDLE_VOWEL);
    }
    if (random.random_below(3) != 0) append(ADVNAME_ENDING);
    capitalize_first(name);
}

}  // namespace bm
