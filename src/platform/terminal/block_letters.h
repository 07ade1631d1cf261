#pragma once
// Large letters built of whole cells, for a name a terminal cannot read out
// of a picture's half blocks.

#include <string>
#include <vector>

namespace platform {

inline constexpr int BLOCK_LETTER_ROWS = 5;

// `text` in letters BLOCK_LETTER_ROWS cells high, one string a row: '#' where
// a cell is inked, ' ' where not; a column apart between letters. Lower case
// is set as upper case. Empty when `text` is empty or holds a character the
// letters do not have.
std::vector<std::string> block_letters(const std::string& text);

}  // namespace platform
