#include "content/critter_text.h"

#include "content/text.h"
#include "core/random.h"

namespace bm {

void make_critter_name(std::string& name, const WordLists& lists, RandomGenerator& random) {
    WordPieces pieces;
    name.clear();
    pick_from(lists, CRITTER_ADJ, pieces, random);
    name += piece_text(pieces, 0);
    name += ' ';
    pick_from(lists, CRITTER_NOUN, pieces, random);
    name += piece_text(pieces, 0);
    capitalize_words(name);
}

void make_critter_description(const std::string& name, std::vector<std::string>& lines, const WordLists& lists,
                              RandomGenerator& random) {
    lines.clear();
    WordPieces pieces;
    auto pick = [&](int32_t id) {
        pick_from(lists, id, pieces, random);
        return piece_text(pieces, 0);
    };
    // The lists hold each part in the form this template needs; nothing is
    // re-cased here. Picks are made strictly left to right.
    std::string text = "The ";
    text += name;
    text += ' ';
    text += pick(DESC_FORM1);
    text += " and ";
    text += pick(DESC_FORM2);
    text += ". From ";
    text += pick(DESC_DELIVERY);
    text += ' ';
    text += pick(DESC_POISON1);
    text += " a ";
    text += pick(DESC_POISON2);
    text += ' ';
    text += pick(DESC_POISON3);
    text += ". ";
    text += pick(DESC_DEBATE1);
    text += ", but ";
    text += pick(DESC_DEBATE2);
    text += " that the ";
    text += name;
    text += ", ";
    text += pick(DESC_ORIGIN1);
    text += ", ";
    text += pick(DESC_ORIGIN2);
    text += '.';
    wrap_text(text, CRITTER_DESCRIPTION_WIDTH, lines);
}

// The rule, as the game first wrote it, works on a copy of the text into
// which it inserts a space whenever a line holds no space at all, then
// rescans from the line's start. Both the rescan and the insertion only ever
// touch the current line, so this keeps just that line and reproduces the
// three outcomes directly, in time linear in the text.
void wrap_text(const std::string& text, int32_t width_wanted, std::vector<std::string>& lines) {
    const size_t width = static_cast<size_t>(width_wanted < 2 ? 2 : width_wanted);
    std::string line;
    size_t last_space = std::string::npos;  // in `line`
    bool at_text_start = true;              // `line` starts at the text's first character
    for (char c : text) {
        size_t break_at = last_space;  // only spaces before the new character count
        line.push_back(c);
        if (line.size() <= width) {
            if (c == ' ') last_space = line.size() - 1;
            continue;
        }
        if (break_at != std::string::npos) {
            // Break after the last space; the rest starts the next line.
            lines.push_back(line.substr(0, break_at + 1));
            line.erase(0, break_at + 1);
        } else if (at_text_start) {
            // No space anywhere yet: the search falls back to index 0, which
            // cuts off the text's first character as a line of its own.
            lines.push_back(line.substr(0, 1));
            line.erase(0, 1);
        } else {
            // A word too long for a line: its first width - 1 characters and
            // an inserted space make a line; its last two start the next.
            lines.push_back(line.substr(0, line.size() - 2) + ' ');
            line.erase(0, line.size() - 2);
        }
        at_text_start = false;
        last_space = line.rfind(' ');
    }
    if (!line.empty()) lines.push_back(line);
}

}  // namespace bm
