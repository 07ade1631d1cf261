/*
 * Checks the text helpers: the token-field reader for bracketed definition lines, an atoi-style
 * parser that saturates, decimal formatting, and word and first-letter capitalisation using a code
 * page 437 table. It then checks the append-only error and game logs and read_lines with its line
 * limit. Each test that touches files makes a TempDir, and logs and files are named by relative
 * paths.
 */
#include "content/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace bm {
namespace {

using test_support::TempDir;

TEST(ReadTokenField, WalksABracketedToken) {
    const std::string line = "[KOBOLD:Grub]";
    std::string out = "stale";
    // Position 1 skips '['. The first read stops on ':' at index 7, the caller steps past it, and
    // the second read stops on ']' at index 12.
    size_t position = 1;
    read_token_field(out, line, position, ':');
    EXPECT_EQ(out, "KOBOLD");
    EXPECT_EQ(position, 7u);
    ++position;
    read_token_field(out, line, position, ':');
    EXPECT_EQ(out, "Grub");
    EXPECT_EQ(position, 12u);
}

TEST(ReadTokenField, StopsAtSeparatorBracketOrEnd) {
    struct Case {
        std::string line;
        size_t start;
        char separator;
        std::string field;
        size_t end;
    };
    const Case cases[] = {
        {"one two", 0, ' ', "one", 3}, {"one two", 4, ' ', "two", 7},
        {"ab]cd", 0, ' ', "ab", 2},                                     // ] ends a field whatever the separator
        {"a:b]", 3, ':', "", 3},                                        // already on the stopping character
        {"[XP]", 1, ':', "XP", 3},     {" pad :", 0, ':', " pad ", 5},  // no trimming
    };
    for (const Case& c : cases) {
        // The "stale" value checks that out is replaced, not appended to.
        std::string out = "stale";
        size_t position = c.start;
        read_token_field(out, c.line, position, c.separator);
        EXPECT_EQ(out, c.field) << c.line << " from " << c.start;
        EXPECT_EQ(position, c.end) << c.line << " from " << c.start;
    }
}

TEST(ReadTokenField, AtOrPastTheEndLeavesPositionAlone) {
    std::string out = "stale";
    // 4 equals the string length and 9 lies past it; both give an empty field without moving
    // position.
    for (size_t start : {size_t{4}, size_t{9}}) {
        size_t position = start;
        read_token_field(out, "abcd", position, ':');
        EXPECT_EQ(out, "");
        EXPECT_EQ(position, start);
    }
}

TEST(TextToInt, FollowsAtoiRules) {
    // Skips the six whitespace characters, takes one optional sign, then reads digits up to the
    // first non-digit. Input with no digits in that place gives 0.
    const std::pair<std::string, int32_t> cases[] = {
        {"  12abc", 12},
        {"x", 0},
        {"", 0},
        {"-3", -3},
        {"+7", 7},
        {"\t\n\v\f\r 5", 5},
        {"--5", 0},
        {"- 5", 0},
        {"5 6", 5},
        {"007", 7},
        {"-0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(text_to_int(text), value) << '"' << text << '"';
}

TEST(TextToInt, SaturatesInsteadOfOverflowing) {
    // Out-of-range values clamp to the int32 limits. 4294967296 is 2^32, and the 5000-digit cases
    // show clamping holds at any length and with trailing junk.
    const std::pair<std::string, int32_t> cases[] = {
        {"2147483648", INT32_MAX},           {"99999999999", INT32_MAX},
        {"-2147483649", INT32_MIN},          {"-99999999999", INT32_MIN},
        {"4294967296", INT32_MAX},  // would wrap to 0 in 32 bits
        {std::string(5000, '9'), INT32_MAX}, {"-" + std::string(5000, '9') + "x", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(text_to_int(text), value) << text.substr(0, 20);
}

TEST(IntToText, PlainDecimal) {
    const std::pair<int32_t, std::string> cases[] = {
        {-45, "-45"}, {0, "0"}, {7, "7"}, {1000000, "1000000"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(int_to_text(value), text);
        // The round trip includes INT32_MIN, whose magnitude has no int32 form.
        EXPECT_EQ(text_to_int(int_to_text(value)), value);
    }
}

TEST(CapitalizeWords, FirstLetterOfEveryWord) {
    // Only a space starts a word, so a hyphen or a tab does not. Leading and doubled spaces are
    // kept. Bytes above 0x7F capitalise through the code page table, and bytes with no capital
    // form stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"the little grub", "The Little Grub"}, {"a-b c", "A-b C"},         {"", ""},
        {"  two  spaces", "  Two  Spaces"},     {"tab\tword", "Tab\tword"},  // only the space character starts a word
        {"\x82pee \x85tre", "\x90pee \x85tre"},                              // e acute has a capital, a grave has none
    };
    for (auto [text, expected] : cases) {
        capitalize_words(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(CapitalizeWords, CodePage437Table) {
    const std::pair<unsigned char, unsigned char> table[] = {
        {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
    };
    // Checks all 256 byte values: ASCII lowercase moves down by 0x20, the eight table bytes map to
    // their pairs, and every other byte is unchanged.
    for (int c = 0; c < 256; ++c) {
        unsigned char expected = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') expected = static_cast<unsigned char>(c - 0x20);
        for (const auto& [lower, upper] : table) {
            if (c == lower) expected = upper;
        }
        std::string text(1, static_cast<char>(c));
        capitalize_words(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), expected) << "character " << c;
    }
}

TEST(CapitalizeFirst, ChangesAtMostOneCharacter) {
    // Skips spaces and double quotes, then capitalises the next character if it has a capital
    // form. A digit or hyphen stops the search, so "9 lives" and "-abc" stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"\"  hello", "\"  Hello"}, {"9 lives", "9 lives"}, {"Bob", "Bob"},   {"bob smith", "Bob smith"}, {"", ""},
        {" \" ", " \" "},           {"\xa4o", "\xa5o"},     {"-abc", "-abc"},
    };
    for (auto [text, expected] : cases) {
        capitalize_first(text);
        EXPECT_EQ(text, expected);
    }
}

TEST(Logs, AppendOneLinePerCall) {
    TempDir dir;
    log_error("first");
    log_error(std::string("second"));
    log_game("*** STARTING NEW GAME ***");
    log_game("Command Line: -x");
    // Each call adds one line. native_lines turns the expected text into the platform's line
    // endings.
    EXPECT_EQ(dir.read(ERROR_LOG_PATH), test_support::native_lines("first\nsecond\n"));
    EXPECT_EQ(dir.read(GAME_LOG_PATH), test_support::native_lines("*** STARTING NEW GAME ***\nCommand Line: -x\n"));
}

TEST(Logs, NeverTruncateAnExistingLog) {
    TempDir dir;
    dir.write(ERROR_LOG_PATH, test_support::native_lines("old run\n"));
    log_error("new run");
    // A second run appends after the existing content.
    EXPECT_EQ(dir.read(ERROR_LOG_PATH), test_support::native_lines("old run\nnew run\n"));
}

TEST(Logs, EmptyOrNullMessagesCreateNoFile) {
    TempDir dir;
    // A null pointer, an empty literal and an empty std::string create no file, and neither does
    // an empty game message.
    log_error(static_cast<const char*>(nullptr));
    log_error("");
    log_error(std::string());
    log_game("");
    EXPECT_FALSE(std::filesystem::exists(ERROR_LOG_PATH));
    EXPECT_FALSE(std::filesystem::exists(GAME_LOG_PATH));
}

TEST(Logs, UnopenableLogIsSilentlyDropped) {
    TempDir dir;
    // Logging to a path taken by a folder must return quietly and leave the folder as it was.
    std::filesystem::create_directory(ERROR_LOG_PATH);  // a folder cannot be appended to
    log_error("lost");
    EXPECT_TRUE(std::filesystem::is_directory(ERROR_LOG_PATH));
}

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(ReadLines, KeepsNonEmptyLinesInOrder) {
    TempDir dir;
    dir.write("a.txt", "one\n\nthree");
    // CRLF endings lose their '\r' and empty lines are dropped. A '\r' in the middle of a line is
    // kept, and the stale entry is cleared first.
    dir.write("crlf.txt", "one\r\n\r\ntwo\r\nlone\rcr\n");
    std::vector<std::string> lines = {"stale"};
    read_lines("a.txt", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "three"}));
    read_lines("crlf.txt", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "lone\rcr"}));
}

TEST(ReadLines, MissingFileGivesNothing) {
    TempDir dir;
    std::vector<std::string> lines = {"stale"};
    read_lines("absent.txt", lines);
    EXPECT_TRUE(lines.empty());
    std::filesystem::create_directory("folder");
    lines = {"stale"};
    // Neither a missing file nor a folder gives lines or an error log entry.
    read_lines("folder", lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(std::filesystem::exists(ERROR_LOG_PATH));
}

TEST(ReadLines, LooksAtTenThousandLinesAtMost) {
    TempDir dir;
    // 10005 lines are present, but only the first 10000 are read.
    dir.write("long.txt", numbered_lines(10005));
    std::vector<std::string> lines;
    read_lines("long.txt", lines);
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 10000");

    // Empty lines count towards the limit.
    dir.write("gaps.txt", std::string(9998, '\n') + "kept\nkept too\ndropped\n");
    read_lines("gaps.txt", lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"kept", "kept too"}));

    // 9999 numbered lines plus "last" without a final feed make exactly 10000 lines, so the
    // unterminated last line is still kept.
    dir.write("exact.txt", numbered_lines(9999) + "last");
    read_lines("exact.txt", lines);
    ASSERT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.back(), "last");
}

TEST(ReadLines, SurvivesHugeLinesAndBinaryData) {
    TempDir dir;
    const std::string megabyte(1 << 20, 'x');
    dir.write("wide.txt", "short\n" + megabyte + "\nafter\n");
    std::vector<std::string> lines;
    read_lines("wide.txt", lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], megabyte);
    EXPECT_EQ(lines[2], "after");

    // Bytes of every value, NULs included, split only at line feeds.
    std::string binary;
    // Fills 300000 bytes with a mix of all 256 values, giving lines of varied length that contain
    // NULs and stray '\r' bytes.
    for (uint32_t i = 0; i < 300000; ++i) binary.push_back(static_cast<char>((i * 7919u + i / 256) & 0xFF));
    dir.write("binary.dat", binary);
    std::vector<std::string> expected;
    size_t start = 0;
    // Builds the expected result by the same rules: split at line feeds, drop one '\r' only before
    // a feed, and skip empty lines.
    while (start <= binary.size()) {  // about 1,200 lines, well under the limit
        size_t feed = binary.find('\n', start);
        bool has_feed = feed != std::string::npos;
        std::string line = binary.substr(start, (has_feed ? feed : binary.size()) - start);
        if (has_feed && !line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) expected.push_back(line);
        if (!has_feed) break;
        start = feed + 1;
    }
    read_lines("binary.dat", lines);
    EXPECT_EQ(lines, expected);
}

TEST(ReadLines, EndlessLineIsCutRatherThanReadWhole) {
    TempDir dir;
    {
        std::ofstream big("endless.txt", std::ios::binary);
        const std::string chunk(1 << 20, 'z');
        // A 20 MiB line with no feed is followed by a second line.
        for (int i = 0; i < 20; ++i) big << chunk;
        big << "\nnever seen\n";
    }
    std::vector<std::string> lines;
    read_lines("endless.txt", lines);
    // Only one line comes back, cut to between 1 MiB and 20 MiB, and the text after it is never
    // read.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GE(lines[0].size(), size_t{1} << 20);
    EXPECT_LT(lines[0].size(), size_t{20} << 20);
}

}  // namespace
}  // namespace bm
