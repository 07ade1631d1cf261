#pragma once
// The sixteen word lists under data/text/ and the adventurer name generator.
// Each list counts its file's lines once at start-up; a pick then takes one
// random line among the first line_count lines of the file (empty lines
// included) and splits it at '@' into pieces.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bm {

class RandomGenerator;

enum WordListId : int32_t {
    ADVNAME_OPENING = 0,
    ADVNAME_MIDDLE_VOWEL = 1,
    ADVNAME_MIDDLE_CONS = 2,
    ADVNAME_ENDING = 3,
    CRITTER_ADJ = 4,
    CRITTER_NOUN = 5,
    DESC_FORM1 = 6,
    DESC_FORM2 = 7,
    DESC_DELIVERY = 8,
    DESC_POISON1 = 9,
    DESC_POISON2 = 10,
    DESC_POISON3 = 11,
    DESC_DEBATE1 = 12,
    DESC_DEBATE2 = 13,
    DESC_ORIGIN1 = 14,
    DESC_ORIGIN2 = 15,
};

inline constexpr int WORD_LIST_COUNT = 16;
inline constexpr char WORD_SEPARATOR = '@';

// File of each list, indexed by its id.
inline constexpr std::array<const char*, WORD_LIST_COUNT> WORD_LIST_PATHS = {
    "data/text/advname_opening.txt", "data/text/advname_middle_vowel.txt", "data/text/advname_middle_cons.txt",
    "data/text/advname_ending.txt",  "data/text/critter_adj.txt",          "data/text/critter_noun.txt",
    "data/text/desc_form1.txt",      "data/text/desc_form2.txt",           "data/text/desc_delivery.txt",
    "data/text/desc_poison1.txt",    "data/text/desc_poison2.txt",         "data/text/desc_poison3.txt",
    "data/text/desc_debate1.txt",    "data/text/desc_debate2.txt",         "data/text/desc_origin1.txt",
    "data/text/desc_origin2.txt",
};

// Longest entry kept from a list file; anything beyond is cut off so that a
// hostile file cannot blow up names, descriptions or saved games.
inline constexpr size_t MAX_WORD_ENTRY_LENGTH = 4096;

class WordPiece {
public:
    virtual std::string text() const { return {}; }
    virtual int32_t number() const { return 0; }
    virtual ~WordPiece() = default;
};

class TextPiece : public WordPiece {
public:
    explicit TextPiece(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }

private:
    std::string text_;
};

class NumberPiece : public WordPiece {
public:
    explicit NumberPiece(int32_t value) : value_(value) {}
    int32_t number() const override { return value_; }

private:
    int32_t value_;
};

using WordPieces = std::vector<std::unique_ptr<WordPiece>>;

class WordList {
public:
    WordList(std::string path, int32_t id, char separator = WORD_SEPARATOR);

    // Counts the non-empty lines of the file and keeps its first line_count
    // lines in memory when they are small enough. A file that cannot be
    // opened is reported once in errorlog.txt and counts 0 lines.
    void count_lines();
    // Empties `pieces`, then fills them from one random line. Draws exactly
    // one number when line_count is above 0, none otherwise.
    void pick_line(WordPieces& pieces, RandomGenerator& random) const;

    int32_t id() const { return id_; }
    const std::string& path() const { return path_; }
    char separator() const { return separator_; }
    int32_t line_count() const { return line_count_; }
    // Whether picks are served from memory rather than by reading the file.
    bool cached() const { return cached_; }

private:
    // Reads line `index` (0-based, empty lines counted) of the file; false
    // when the file cannot be opened or ends before it.
    bool read_line_from_file(uint32_t index, std::string& line) const;

    int32_t id_;
    std::string path_;
    char separator_;
    int32_t line_count_ = 0;
    bool cached_ = false;
    std::vector<std::string> lines_;
};

using WordLists = std::vector<std::unique_ptr<WordList>>;

// Creates the sixteen lists in id order and counts them from id 15 down to 0,
// so missing files are reported in descending id order. Replaces `lists`.
void create_word_lists(WordLists& lists);

// Replaces `pieces` with one picked line split at the separator: text before a separator is a text
// piece; a separator at the start or right after another one makes the next
// stretch a number piece; an empty line gives no pieces.
void split_line(const std::string& line, char separator, WordPieces& pieces);

// pick_line on the list with that id (the last one with it); nothing happens
// when no list has it.
void pick_from(const WordLists& lists, int32_t id, WordPieces& pieces, RandomGenerator& random);
// Text of the piece at `index`; empty outside the list.
std::string piece_text(const WordPieces& pieces, size_t index);

// opening? + vowel + (consonant + vowel) x 0..2 + ending?, first letter
// upper-cased.
void make_adventurer_name(std::string& name, const WordLists& lists, RandomGenerator& random);

}  // namespace bm
