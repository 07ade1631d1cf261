/*
 * Turns text into rows of '#' and ' ' cells by looking up each character in a fixed table of
 * five-row glyphs and joining their rows side by side. find_letter folds lower case to upper and
 * searches the table in order. block_letters gives up at the first character the table lacks, so a
 * caller never gets part of a name.
 */
#include "platform/terminal/block_letters.h"

#include <cstring>

namespace platform {

namespace {

// All rows of one letter must have the same width, or the rows joined by block_letters would come
// out ragged.
struct Letter {
    char character;
    const char* rows[BLOCK_LETTER_ROWS];
};

// Drawn here, five rows high; most letters five columns wide, a few narrower.
constexpr Letter LETTERS[] = {
    {'A', {" ### ", "#   #", "#####", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#### ", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#### ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#### ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#  ##", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#####", "#   #", "#   #"}},
    {'I', {"###", " # ", " # ", " # ", "###"}},
    {'J', {"  ###", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "###  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#### ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", " ### ", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", " # # ", "  #  ", " # # ", "#   #"}},
    {'Y', {"#   #", " # # ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "   # ", "  #  ", " #   ", "#####"}},
    {'0', {" ### ", "#  ##", "# # #", "##  #", " ### "}},
    {'1', {" # ", "## ", " # ", " # ", "###"}},
    {'2', {" ### ", "#   #", "  ## ", " #   ", "#####"}},
    {'3', {"#### ", "    #", " ### ", "    #", "#### "}},
    {'4', {"#   #", "#   #", "#####", "    #", "    #"}},
    {'5', {"#####", "#    ", "#### ", "    #", "#### "}},
    {'6', {" ### ", "#    ", "#### ", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", " ### ", "#   #", " ### "}},
    {'9', {" ### ", "#   #", " ####", "    #", " ### "}},
    {' ', {"  ", "  ", "  ", "  ", "  "}},
    {'-', {"    ", "    ", "####", "    ", "    "}},
    {'.', {" ", " ", " ", " ", "#"}},
    {'!', {"#", "#", "#", " ", "#"}},
    {'\'', {"#", "#", " ", " ", " "}},
};

const Letter* find_letter(char c) {
    // Only ASCII lower case is folded; any other byte, a UTF-8 one included, is searched as it
    // stands and finds nothing.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Letter& letter : LETTERS)
        if (letter.character == c) return &letter;
    return nullptr;
}

}  // namespace

std::vector<std::string> block_letters(const std::string& text) {
    std::vector<std::string> rows;
    // Empty text gives no rows at all rather than five empty strings.
    if (text.empty()) return rows;
    rows.assign(BLOCK_LETTER_ROWS, std::string());
    for (size_t i = 0; i < text.size(); ++i) {
        const Letter* letter = find_letter(text[i]);
        // An unknown character throws away the rows built so far.
        if (!letter) return {};
        for (int row = 0; row < BLOCK_LETTER_ROWS; ++row) {
            // The spacer column goes before every letter but the first, so for "HI" the first row
            // is "#   #" + " " + "###", which is "#   # ###", 9 cells.
            if (i > 0) rows[static_cast<size_t>(row)] += ' ';
            rows[static_cast<size_t>(row)] += letter->rows[row];
        }
    }
    return rows;
}

}  // namespace platform
