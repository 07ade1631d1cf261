/*
 * Tests the word lists: counting a file's non-empty lines, splitting a line at a separator into
 * text and number pieces, drawing a random line, creating the sixteen start-up lists, and building
 * adventurer names from four of them. Helpers write files into a temporary directory and call
 * count_lines before any pick. Scripted draws let a chosen index be mapped to a known line.
 * describe flattens pieces to "T:"/"N:" strings for comparison, and error_log_lines shows which
 * files could not be read, in order.
 */
#include "content/word_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/log_lines.h"
#include "content/scripted_random.h"
#include "support/temp_dir.h"

namespace {

using bm::WordList;
using bm::WordLists;
using bm::WordPieces;
using test_support::error_log_lines;
using test_support::scripted_random;
using test_support::seeded_random;
using test_support::TempDir;

using Texts = std::vector<std::string>;

// "T:text" for a text piece, "N:value" for a number piece.
Texts describe(const WordPieces& pieces) {
    // Pieces are told apart by dynamic_cast to NumberPiece; any other piece is reported by its
    // text, and order is kept.
    Texts out;
    for (const auto& piece : pieces) {
        if (dynamic_cast<const bm::NumberPiece*>(piece.get())) {
            out.push_back("N:" + std::to_string(piece->number()));
        } else {
            out.push_back("T:" + piece->text());
        }
    }
    return out;
}

// The file is written, then counted, so line_count and pick_line on the returned list see the
// file's contents.
WordList counted_list(const TempDir& dir, const std::string& path, const std::string& text, int32_t id = 0) {
    dir.write(path, text);
    WordList list(path, id);
    list.count_lines();
    return list;
}

TEST(WordList, CountsNonEmptyLines) {
    TempDir dir;
    struct Case {
        std::string text;
        int32_t count;
    };
    // Blank lines, whether ended by "\n" or "\r\n", are not counted, but a line of one space or of
    // separators alone is. A last line needs no newline: "A\nB" gives 2 like "A\nB\n".
    const std::vector<Case> cases = {
        {"A\n\nB", 2}, {"A\nB\n", 2}, {"A\nB", 2},    {"A\r\nB\r\n", 2}, {"\r\n\r\n\n", 0},
        {"", 0},       {" \n", 1},    {"\n\n\nA", 1}, {"@\n@@\n", 2},
    };
    for (const Case& c : cases) {
        WordList list = counted_list(dir, "list.txt", c.text);
        EXPECT_EQ(list.line_count(), c.count) << c.text;
    }
    // None of the readable files above logs anything; only the two unreadable paths below add
    // error lines, in the order they are counted.
    EXPECT_TRUE(error_log_lines().empty());

    WordList missing("data/text/nothing.txt", 3);
    missing.count_lines();
    EXPECT_EQ(missing.line_count(), 0);
    // Writing inside folder.txt makes that path a directory, which counting treats like a missing
    // file: zero lines and an error line.
    dir.write("data/text/folder.txt/inside.txt", "A\n");
    WordList folder("data/text/folder.txt", 4);
    folder.count_lines();
    EXPECT_EQ(folder.line_count(), 0);
    EXPECT_EQ(error_log_lines(), (Texts{"Error Initializing Text: data/text/nothing.txt",
                                        "Error Initializing Text: data/text/folder.txt"}));
}

TEST(WordList, SplitsLinesAtTheSeparator) {
    struct Case {
        std::string line;
        Texts pieces;
    };
    // Each case fixes how separators split a line. "@12@ bones" yields the number 12 and then the
    // text " bones". A number's non-digit tail is dropped ("@-4x@y" gives -4), and a field with no
    // digits reads as 0 ("@c@" in the last case).
    const std::vector<Case> cases = {
        {"stag beetle", {"T:stag beetle"}},
        {"ab@cd", {"T:ab", "T:cd"}},
        {"@12@ bones", {"N:12", "T: bones"}},
        {"x@@3@", {"T:x", "N:3"}},
        {"a@", {"T:a"}},
        {"@", {}},
        {"", {}},
        {"@@7", {"N:7"}},
        {"@-4x@y", {"N:-4", "T:y"}},
        {"a@b@@c@d", {"T:a", "T:b", "N:0", "T:d"}},
    };
    for (const Case& c : cases) {
        WordPieces pieces;
        bm::split_line(c.line, '@', pieces);
        EXPECT_EQ(describe(pieces), c.pieces) << c.line;
    }
    WordPieces two;
    bm::split_line("a@b", '@', two);
    // piece_text gives the text at an index, and an empty string for an index past the end, such
    // as 5 on two pieces.
    EXPECT_EQ(bm::piece_text(two, 1), "b");
    EXPECT_EQ(bm::piece_text(two, 5), "");
    WordPieces number;
    bm::split_line("@12@", '@', number);
    // A number piece has empty text; its value is read through number().
    EXPECT_EQ(bm::piece_text(number, 0), "");
    EXPECT_EQ(number[0]->number(), 12);
    // A default WordPiece reads as empty text and 0.
    EXPECT_EQ(bm::WordPiece().text(), "");
    EXPECT_EQ(bm::WordPiece().number(), 0);
}

// The line that draw `index` picks, as pieces.
Texts pick_at(const WordList& list, uint32_t index) {
    // One scripted draw of `index` out of line_count, so the pick lands on the line at that
    // position.
    bm::RandomGenerator random = scripted_random({{index, static_cast<uint32_t>(list.line_count())}});
    WordPieces pieces;
    // The pieces start with stale content to show that pick_line replaces them rather than
    // appending.
    bm::split_line("stale@1", '@', pieces);
    list.pick_line(pieces, random);
    // Each pick takes exactly one draw.
    EXPECT_EQ(random.position(), 1);
    return describe(pieces);
}

TEST(WordList, PicksAmongTheFirstLineCountLinesEmptyOnesIncluded) {
    TempDir dir;
    WordList list = counted_list(dir, "list.txt", "A\n\nB\n");
    ASSERT_EQ(list.line_count(), 2);
    EXPECT_EQ(pick_at(list, 0), (Texts{"T:A"}));
    EXPECT_EQ(pick_at(list, 1), (Texts{}));
    bm::RandomGenerator random = seeded_random(77);
    WordPieces pieces;
    for (int i = 0; i < 200; ++i) {
        list.pick_line(pieces, random);
        ASSERT_NE(bm::piece_text(pieces, 0), "B");
    }

    // An empty list empties the pieces without drawing.
    WordList empty = counted_list(dir, "empty.txt", "\n\n");
    // No scripted draws, so position 0 afterwards shows that nothing was drawn.
    bm::RandomGenerator untouched = scripted_random({});
    bm::split_line("stale", '@', pieces);
    empty.pick_line(pieces, untouched);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(untouched.position(), 0);
}

TEST(WordList, LargeFilesArePickedFromDiskWithTheSameResult) {
    TempDir dir;
    // Over a megabyte of lines, with an empty line every thousand and one
    // line far longer than any entry may be.
    std::string text;
    std::vector<std::string> lines;
    for (int i = 0; i < 100000; ++i) {
        // Each line with i % 1000 == 999 is empty, 100 lines in all, so 100000 - 100 = 99900 are
        // counted. The endings alternate between "\n" and "\r\n".
        std::string line = i % 1000 == 999 ? "" : "entry " + std::to_string(i) + "@" + std::to_string(i);
        if (i == 5) line = std::string(1 << 20, 'x');
        lines.push_back(line);
        text += line + (i % 2 ? "\r\n" : "\n");
    }
    WordList big = counted_list(dir, "big.txt", text);
    // The big list is read from disk at each pick and the small one is held in memory, yet picks
    // from both must match the file's lines.
    ASSERT_FALSE(big.cached());
    ASSERT_EQ(big.line_count(), 99900);
    WordList small = counted_list(dir, "small.txt", "zero\n" + std::string(1 << 20, 'y') + "\n\nthree\n");
    ASSERT_TRUE(small.cached());
    ASSERT_EQ(small.line_count(), 3);

    EXPECT_EQ(pick_at(big, 0), (Texts{"T:entry 0", "T:0"}));
    EXPECT_EQ(pick_at(big, 5), (Texts{"T:" + std::string(bm::MAX_WORD_ENTRY_LENGTH, 'x')}));
    // Index 999 is the first empty line, showing that draws index file lines by position with
    // empty lines included.
    EXPECT_EQ(pick_at(big, 999), (Texts{}));
    EXPECT_EQ(pick_at(big, 54321), (Texts{"T:entry 54321", "T:54321"}));
    // Near the last counted line (the generator cannot reach the very top
    // of so large a range).
    EXPECT_EQ(pick_at(big, 99896), (Texts{"T:entry 99896", "T:99896"}));
    EXPECT_EQ(pick_at(small, 1), (Texts{"T:" + std::string(bm::MAX_WORD_ENTRY_LENGTH, 'y')}));
    EXPECT_EQ(pick_at(small, 2), (Texts{}));

    // A file that vanished after counting yields nothing (and still draws).
    std::filesystem::remove("big.txt");
    // pick_at still asserts one draw here, so the draw happens even though the file is gone.
    EXPECT_EQ(pick_at(big, 7), (Texts{}));
}

TEST(WordList, BinaryFilesAreHarmless) {
    TempDir dir;
    std::string bytes;
    uint32_t x = 99;
    for (int i = 0; i < 300000; ++i) {
        // A linear congruential step; its top byte supplies 300000 bytes that include newlines.
        x = x * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    WordList list = counted_list(dir, "binary.txt", bytes);
    EXPECT_GT(list.line_count(), 0);
    bm::RandomGenerator random = seeded_random(5);
    WordPieces pieces;
    for (int i = 0; i < 50; ++i) {
        list.pick_line(pieces, random);
        std::string text = bm::piece_text(pieces, 0);
        // Each pick from binary data stays within the entry limit and holds no newline.
        EXPECT_LE(text.size(), bm::MAX_WORD_ENTRY_LENGTH);
        EXPECT_EQ(text.find('\n'), std::string::npos);
    }
}

TEST(WordList, StartUpCreatesSixteenListsAndCountsThemBackwards) {
    TempDir dir;
    dir.write("data/text/critter_adj.txt", "giant\n");
    WordLists lists;
    bm::create_word_lists(lists);
    ASSERT_EQ(lists.size(), 16u);
    for (int32_t id = 0; id < 16; ++id) {
        EXPECT_EQ(lists[id]->id(), id);
        EXPECT_EQ(lists[id]->path(), bm::WORD_LIST_PATHS[id]);
        EXPECT_EQ(lists[id]->separator(), '@');
    }
    EXPECT_EQ(lists[bm::CRITTER_ADJ]->line_count(), 1);
    Texts expected;
    // Error lines run from id 15 down to 0, so create_word_lists counts its lists in reverse id
    // order.
    for (int32_t id = 15; id >= 0; --id) {
        if (id == bm::CRITTER_ADJ) continue;
        expected.push_back(std::string("Error Initializing Text: ") + bm::WORD_LIST_PATHS[id]);
    }
    EXPECT_EQ(error_log_lines(), expected);

    // pick_from finds the list by id, the last one holding it.
    lists.push_back(std::make_unique<WordList>("data/text/critter_adj.txt", 0));
    lists.back()->count_lines();
    WordPieces pieces;
    bm::RandomGenerator random = scripted_random({});
    bm::pick_from(lists, 0, pieces, random);
    EXPECT_EQ(bm::piece_text(pieces, 0), "giant");
    bm::split_line("kept", '@', pieces);
    // No list has id 99, so the pieces are left as they were.
    bm::pick_from(lists, 99, pieces, random);
    EXPECT_EQ(describe(pieces), (Texts{"T:kept"}));
}

// The four name lists from `texts` (one file each), ids 0 to 3.
WordLists name_lists(const TempDir& dir, const std::vector<std::string>& texts) {
    WordLists lists;
    for (int32_t id = 0; id < 4; ++id) {
        if (!texts[id].empty()) dir.write(bm::WORD_LIST_PATHS[id], texts[id]);
        lists.push_back(std::make_unique<WordList>(bm::WORD_LIST_PATHS[id], id));
    }
    // Counted backwards, as create_word_lists does, so expected error lines keep the same order.
    for (int32_t id = 3; id >= 0; --id) lists[id]->count_lines();
    return lists;
}

TEST(AdventurerName, OneLinePerListGivesTwelvePossibleNames) {
    TempDir dir;
    WordLists lists = name_lists(dir, {"Ka\n", "a\n", "r\n", "th\n"});
    std::set<std::string> names;
    bm::RandomGenerator random = seeded_random(1234);
    // "old" checks that each call overwrites the name.
    std::string name = "old";
    for (int i = 0; i < 3000; ++i) {
        bm::make_adventurer_name(name, lists, random);
        names.insert(name);
    }
    // Twelve names come from 2 choices of opening ("Ka" or none) × 3 repetition counts of "ra"
    // (none, one, two) × 2 choices of ending ("th" or none). Each name starts with a capital.
    EXPECT_EQ(names, (std::set<std::string>{"A", "Ara", "Arara", "Ath", "Arath", "Ararath", "Kaa", "Kaara", "Kaarara",
                                            "Kaath", "Kaarath", "Kaararath"}));
}

TEST(AdventurerName, DrawsInTheFixedOrder) {
    TempDir dir;
    WordLists lists = name_lists(dir, {"br\nk\n", "a\ne\ni\n", "l\nn\n", "ric\ndor\n"});
    struct Case {
        std::vector<test_support::Draw> draws;
        std::string name;
        int draw_count;
    };
    // A draw is {value, range}. Single-line lists take no draw, matching random_below, which draws
    // nothing below 2.
    const std::vector<Case> cases = {
        // opening taken, "k", "i", b = 3, c = 1 (one repetition), "n", "a",
        // ending taken, "dor"
        {{{1, 3}, {1, 2}, {2, 3}, {3, 5}, {1, 3}, {1, 2}, {0, 3}, {2, 3}, {1, 2}}, "Kinador", 9},
        // no opening, "a", b = 0 and c = 2 (no repetition), no ending
        {{{0, 3}, {0, 3}, {0, 5}, {2, 3}, {0, 3}}, "A", 5},
        // c = 0 gives two repetitions whatever b is
        {{{0, 3}, {1, 3}, {4, 5}, {0, 3}, {0, 2}, {2, 3}, {1, 2}, {0, 3}, {0, 3}}, "Elina", 9},
        // b = 0, c = 1: no repetition; ending "ric"
        {{{2, 3}, {0, 2}, {1, 3}, {0, 5}, {1, 3}, {1, 3}, {0, 2}}, "Breric", 7},
    };
    for (const Case& c : cases) {
        bm::RandomGenerator random = scripted_random(c.draws);
        std::string name;
        bm::make_adventurer_name(name, lists, random);
        EXPECT_EQ(name, c.name);
        // The draw count is checked too, so an added or skipped draw fails even when the name
        // matches.
        EXPECT_EQ(random.position(), c.draw_count) << c.name;
    }
}

TEST(AdventurerName, MissingOrNumberOnlyPartsContributeNothing) {
    TempDir dir;
    // The middle-vowel file is missing. The ending's first piece is the number 5, and the name
    // gets nothing from it, not even the "ric" text after it.
    WordLists lists = name_lists(dir, {"br\n", "", "n\n", "@5@ric\n"});
    EXPECT_EQ(error_log_lines(), (Texts{"Error Initializing Text: data/text/advname_middle_vowel.txt"}));
    // opening, (no vowel draw), b = 1, c = 1, "n", (no vowel draw), ending
    bm::RandomGenerator random = scripted_random({{1, 3}, {1, 5}, {1, 3}, {1, 3}});
    std::string name;
    bm::make_adventurer_name(name, lists, random);
    EXPECT_EQ(name, "Brn");
    EXPECT_EQ(random.position(), 4);

    // Leading spaces and quotes in an opening are kept and skipped over.
    WordLists quoted = name_lists(dir, {"\" o\n", "a\n", "r\n", "th\n"});
    bm::RandomGenerator take_opening = scripted_random({{1, 3}, {0, 5}, {1, 3}, {0, 3}});
    bm::make_adventurer_name(name, quoted, take_opening);
    EXPECT_EQ(name, "\" Oa");
}

}  // namespace
