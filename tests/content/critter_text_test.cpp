/*
 * Checks the critter name and description makers and the line wrapper. Word-list tests write list
 * files into a fresh TempDir, build the lists from them and script the random draws, so both the
 * picked entries and the number of draws can be checked. Wrapping tests compare wrap_text with
 * reference_wrap, a slow copy of the same rule, on hand-made, random, huge and degenerate inputs.
 */
#include "content/critter_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scripted_random.h"
#include "support/temp_dir.h"

namespace {

using bm::WordLists;
using test_support::scripted_random;
using test_support::seeded_random;
using test_support::TempDir;

using Texts = std::vector<std::string>;

// All sixteen lists, list k holding `texts[k]` (a missing entry: no file).
WordLists lists_with(const TempDir& dir, const std::vector<std::string>& texts) {
    // An empty entry writes no file, which is how a test leaves a list missing.
    for (size_t id = 0; id < texts.size(); ++id) {
        if (!texts[id].empty()) dir.write(bm::WORD_LIST_PATHS[id], texts[id]);
    }
    WordLists lists;
    bm::create_word_lists(lists);
    return lists;
}

// Lines are glued without separators because each line keeps its break's space, real or inserted,
// at its end.
std::string joined(const Texts& lines) {
    std::string all;
    for (const std::string& line : lines) all += line;
    return all;
}

TEST(CritterText, EveryListHoldingXGivesTheKnownDescription) {
    TempDir dir;
    // Every entry is the single word x, so each part has one choice; the name's words are
    // capitalised, the other parts stay lower case.
    WordLists lists = lists_with(dir, std::vector<std::string>(16, "x\n"));
    bm::RandomGenerator random = scripted_random({});
    std::string name;
    bm::make_critter_name(name, lists, random);
    EXPECT_EQ(name, "X X");
    Texts lines = {"left over"};
    // The "left over" line is gone afterwards: the description replaces the vector's contents. The
    // 61-character text breaks after the space at index 55, so the first line is 56 characters and
    // keeps that space.
    bm::make_critter_description(name, lines, lists, random);
    const std::string expected = "The X X x and x. From x x a x x. x, but x that the X X, x, x.";
    ASSERT_EQ(expected.size(), 61u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], expected.substr(0, 56));
    EXPECT_TRUE(lines[0].ends_with("X X, ")) << lines[0];
    EXPECT_EQ(lines[1], "x, x.");
}

TEST(CritterText, NameWordsAreCapitalised) {
    TempDir dir;
    std::vector<std::string> texts(16);
    texts[bm::CRITTER_ADJ] = "giant\n";
    texts[bm::CRITTER_NOUN] = "stag beetle\n";
    WordLists lists = lists_with(dir, texts);
    bm::RandomGenerator random = scripted_random({});
    // The old name is replaced, and each word of a two-word entry is capitalised.
    std::string name = "old";
    bm::make_critter_name(name, lists, random);
    EXPECT_EQ(name, "Giant Stag Beetle");
}

TEST(CritterText, PartsArePickedLeftToRightAndMissingListsLeaveGaps) {
    TempDir dir;
    std::vector<std::string> texts(16);
    for (int id = bm::CRITTER_ADJ; id <= bm::DESC_ORIGIN2; ++id) {
        texts[id] = "p" + std::to_string(id) + "a\np" + std::to_string(id) + "b\n";
    }
    // Nothing is written for this list, so it loads as missing: its part comes out empty ("p6b and
    // .") and takes no draw.
    texts[bm::DESC_FORM2] = "";
    WordLists lists = lists_with(dir, texts);
    // Name: adjective b, noun a. Description: lists 6, 8..15 alternate b, a.
    bm::RandomGenerator random =
        scripted_random({{1, 2}, {0, 2}, {1, 2}, {0, 2}, {1, 2}, {0, 2}, {1, 2}, {0, 2}, {1, 2}, {0, 2}, {1, 2}});
    std::string name;
    bm::make_critter_name(name, lists, random);
    EXPECT_EQ(name, "P4b P5a");
    Texts lines;
    bm::make_critter_description(name, lines, lists, random);
    // Two draws for the name and nine for the description make 11; drawing for the missing list
    // would have made 12.
    EXPECT_EQ(random.position(), 11);
    EXPECT_EQ(joined(lines),
              "The P4b P5a p6b and . From p8a p9b a p10a p11b. p12a, but p13b that the P4b P5a, p14a, p15b.");
}

// The wrapping rule in its plainest form, to check the real one against: a
// copy of the text that receives inserted spaces, rescanned from the line's
// start after a break.
Texts reference_wrap(const std::string& text, size_t width, std::string* final_text = nullptr) {
    std::string t = text;
    Texts lines;
    std::string line;
    for (size_t i = 0; i < t.size(); ++i) {
        line.push_back(t[i]);
        if (line.size() <= width) continue;
        // j stays 0 when no space lies before i. On the first line that makes k = i, one less than
        // the line's size, so the else branch keeps only the first character: "abcdefgh" at width
        // 4 gives "a".
        size_t j = 0;
        for (size_t down = i; down-- > 0;) {
            if (t[down] == ' ') {
                j = down;
                break;
            }
        }
        size_t k = i - j;
        // k equals the line's size only when the space found lies just before the line's start, so
        // the line holds no space of its own. A space then goes in at i - 1, and the line's first
        // width - 1 characters plus that space fill it: "bcde" at width 4 becomes "bcd ".
        if (k == line.size()) {
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(i - 1), ' ');
        } else {
            lines.push_back(line.substr(0, line.size() - k));
        }
        line.clear();
        // After ++i, scanning resumes at j + 1, which after an insertion is the line's own start,
        // now meeting the inserted space.
        i = j;
    }
    if (!line.empty()) lines.push_back(line);
    if (final_text) *final_text = t;
    return lines;
}

TEST(WrapText, KnownCases) {
    const std::string word(100, 'w');
    Texts lines;
    // The 100-letter word cannot follow "The " on a 58-wide line, so it splits as 57 letters plus
    // an inserted space, then 43.
    bm::wrap_text("The " + word, 58, lines);
    EXPECT_EQ(lines, (Texts{"The ", std::string(57, 'w') + " ", std::string(43, 'w')}));

    // Unlike the description maker, wrap_text appends to the vector; 58 characters exactly fit and
    // stay whole.
    lines = {"kept"};
    bm::wrap_text(std::string(58, 'a'), 58, lines);
    EXPECT_EQ(lines, (Texts{"kept", std::string(58, 'a')}));

    std::string one_space(59, 'b');
    one_space[30] = ' ';
    lines.clear();
    bm::wrap_text(one_space, 58, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 31u);
    EXPECT_EQ(lines[1].size(), 28u);

    // A text that opens with an over-long word loses its first character to
    // a line of its own.
    lines.clear();
    bm::wrap_text("abcdefgh", 4, lines);
    EXPECT_EQ(lines, reference_wrap("abcdefgh", 4));
    EXPECT_EQ(lines, (Texts{"a", "bcd ", "efgh"}));

    lines.clear();
    bm::wrap_text("", 58, lines);
    EXPECT_TRUE(lines.empty());
}

TEST(WrapText, MatchesTheInsertingRuleOnRandomTexts) {
    uint32_t x = 2024;
    auto next = [&x](uint32_t n) {
        x = x * 1664525u + 1013904223u;
        return (x >> 8) % n;
    };
    // Widths run 2 to 13 and lengths 0 to 79; space_odds of 1 makes every character a space.
    for (int round = 0; round < 3000; ++round) {
        size_t width = 2 + next(12);
        std::string text;
        size_t length = next(80);
        uint32_t space_odds = 1 + next(12);
        for (size_t i = 0; i < length; ++i)
            text.push_back(next(space_odds) == 0 ? ' ' : static_cast<char>('a' + next(26)));
        std::string final_text;
        Texts expected = reference_wrap(text, width, &final_text);
        Texts lines;
        bm::wrap_text(text, static_cast<int32_t>(width), lines);
        ASSERT_EQ(lines, expected) << '"' << text << "\" width " << width;
        EXPECT_EQ(joined(lines), final_text);
        for (const std::string& line : lines) EXPECT_LE(line.size(), width);
    }
}

TEST(WrapText, HugeTextsAndTinyWidths) {
    // A megabyte without spaces: every line but the last is width - 1
    // characters and an inserted space.
    std::string word(1 << 20, 'z');
    Texts lines;
    bm::wrap_text("The " + word, 58, lines);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The ");
    size_t letters = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (i + 1 < lines.size()) {
            ASSERT_EQ(lines[i], std::string(57, 'z') + " ") << i;
        }
        // Every line but the last carries one inserted space; the letter total matching the word's
        // size shows none lost or doubled.
        letters += lines[i].size() - (i + 1 < lines.size() ? 1 : 0);
    }
    EXPECT_EQ(letters, word.size());

    // Narrower widths than 2 would insert spaces for ever; they wrap as 2.
    for (int32_t width : {-5, 0, 1}) {
        lines.clear();
        bm::wrap_text("ab cd", width, lines);
        EXPECT_EQ(lines, reference_wrap("ab cd", 2)) << width;
    }
}

}  // namespace
