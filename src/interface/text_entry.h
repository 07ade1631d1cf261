#pragma once
// Typing through the string commands: the game reads no characters from the
// window system, only commands bound to keys.

#include <cstdint>
#include <string>

namespace bm {

class Interface;

// Applies the current key event to `text`; true when the event typed a
// character or a backspace (and was consumed).
bool enter_text(Interface& interface, std::string& text, int32_t max_length);

}  // namespace bm
