#pragma once
// How every guided menu shows its entries, so the lit one reads the same in
// the window and the terminal: black on light grey (no brightness, which a
// terminal may not show), with a right-pointing triangle in the column
// before it. An entry that waits for something (a new key) is black on cyan.

#include <cstdint>
#include <string>

#include "render/screen_buffer.h"

namespace bm {

inline constexpr uint8_t MENU_MARKER_GLYPH = 16;

enum class MenuEntryLook : uint8_t { Plain, Highlighted, Waiting };

// Sets the colour of an entry's text in that look.
void set_menu_entry_colour(ScreenBuffer& screen, MenuEntryLook look);
// Writes the marker (or a blank, for a plain entry) at (row, column).
void print_menu_marker(ScreenBuffer& screen, int32_t row, int32_t column, MenuEntryLook look);
// One entry: the marker at column - 1 (when there is one), the text from
// `column`. Leaves the colour plain.
void print_menu_entry(ScreenBuffer& screen, int32_t row, int32_t column, const std::string& text, MenuEntryLook look);
inline MenuEntryLook menu_look(bool highlighted) {
    return highlighted ? MenuEntryLook::Highlighted : MenuEntryLook::Plain;
}

}  // namespace bm
