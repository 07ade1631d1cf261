#pragma once
// The guided game's two rows below the cave: the status folded into one
// row, and the message line. Pure layout: texts in, columns out.

#include <cstdint>
#include <string>
#include <vector>

namespace bm {

// One text of the folded status row, with the forms it may be shortened to,
// longest first.
struct StatusPiece {
    std::vector<std::string> forms;
    int16_t fg = 7, bg = 0;
    uint8_t bright = 1;
    bool at_right = false;  // at the row's right end, the others from its left
};

struct PlacedText {
    int32_t column = 0;
    std::string text;
    int16_t fg = 7, bg = 0;
    uint8_t bright = 1;
};

// The pieces laid out in a row of `width`, two columns apart. `pieces` come
// in priority order: while the row is too long the last ones are shortened
// first, then left out; the first is cut at a word last of all.
std::vector<PlacedText> fold_status_row(const std::vector<StatusPiece>& pieces, int32_t width);

// The message line: whole messages in order, two columns apart, as many as
// fit. `more` is the marker's text before the history key ("+3 more: "),
// empty when all were shown; a first message longer than the row is cut at
// a word and marked. `unlisted` messages count towards the marker only.
struct MessageRow {
    std::string text;
    std::string more;
};
MessageRow lay_out_messages(const std::vector<std::string>& messages, int32_t unlisted, int32_t width,
                            int32_t key_width);

// The text up to the last word that ends within `width` (a single word
// longer than that is cut at `width`).
std::string cut_at_word(const std::string& text, size_t width);

}  // namespace bm
