#pragma once
// A critter's generated name and its three-sentence description, both built
// from the word lists when a new critter is made.

#include <cstdint>
#include <string>
#include <vector>

#include "content/word_list.h"

namespace bm {

class RandomGenerator;

// Width of the description box's text.
inline constexpr int32_t CRITTER_DESCRIPTION_WIDTH = 58;

// Adjective and noun, every word capitalised: "Giant Stag Beetle".
void make_critter_name(std::string& name, const WordLists& lists, RandomGenerator& random);

// Replaces `lines` with the wrapped description of a critter called `name`.
void make_critter_description(const std::string& name, std::vector<std::string>& lines, const WordLists& lists,
                              RandomGenerator& random);

// Appends `text` to `lines` broken at spaces into lines of at most `width`
// characters; every line but the last keeps the space it was broken at. A
// word longer than width - 1 characters is split, a space being inserted
// after its first width - 1 characters. Widths below 2 count as 2 (the
// splitting rule needs room for one character and the inserted space).
void wrap_text(const std::string& text, int32_t width, std::vector<std::string>& lines);

}  // namespace bm
