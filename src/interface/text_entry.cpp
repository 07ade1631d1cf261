/*
 * Turns the string commands fired by the current key event into edits of a bounded text. A letter
 * or space is appended, or replaces the last allowed character once the text is full, and
 * backspace removes the last character; either way the event is consumed so nothing else acts on
 * it.
 */
#include "interface/text_entry.h"

#include <algorithm>

#include "interface/interface.h"

namespace bm {

bool enter_text(Interface& interface, std::string& text, int32_t max_length) {
    char typed = 0;
    // When one event fires several string commands the highest-numbered wins.
    for (int16_t command = STRING_A; command <= STRING_SPACE; ++command) {
        if (!interface.command_fired(command)) continue;
        if (command < STRING_A_CAP) typed = static_cast<char>('a' + (command - STRING_A));
        else if (command < STRING_SPACE) typed = static_cast<char>('A' + (command - STRING_A_CAP));
        else typed = ' ';
    }
    // Backspace is checked before the typed character, so it wins when both fire in one event.
    if (interface.command_fired(STRING_BACKSPACE)) {
        if (!text.empty()) text.pop_back();
        interface.consume_key_event();
        return true;
    }
    if (typed == 0) return false;

    const int64_t length = static_cast<int64_t>(text.size());
    // With max_length 8 and eight characters already typed, position is 7, so a new letter
    // overwrites the eighth instead of growing the text.
    const int64_t position = std::max<int64_t>(0, length < max_length ? length : int64_t{max_length} - 1);
    if (position >= length) text.push_back(typed);
    else text[static_cast<size_t>(position)] = typed;
    interface.consume_key_event();
    return true;
}

}  // namespace bm
