/*
 * Sets the colours and writes the marker for a guided menu entry in one of three looks, and draws
 * whole entries with both.
 */
#include "screens/menu_look.h"

namespace bm {

void set_menu_entry_colour(ScreenBuffer& screen, MenuEntryLook look) {
    if (look == MenuEntryLook::Highlighted) screen.set_colour(0, 7, 0);
    else if (look == MenuEntryLook::Waiting) screen.set_colour(0, 3, 0);
    else screen.set_colour(7, 0, 0);
}

void print_menu_marker(ScreenBuffer& screen, int32_t row, int32_t column, MenuEntryLook look) {
    // A negative column writes nothing, so an entry at column 0 gets no marker.
    if (column < 0) return;
    screen.set_colour(look == MenuEntryLook::Waiting ? 3 : 7, 0, 1);
    screen.move_cursor(row, column);
    // A plain entry gets a blank, overwriting whatever that cell held.
    screen.put_char(look == MenuEntryLook::Plain ? ' ' : MENU_MARKER_GLYPH);
}

void print_menu_entry(ScreenBuffer& screen, int32_t row, int32_t column, const std::string& text, MenuEntryLook look) {
    print_menu_marker(screen, row, column - 1, look);
    set_menu_entry_colour(screen, look);
    screen.move_cursor(row, column);
    screen.print(text);
    // Plain colour is restored so that later text is not drawn in the entry's look.
    set_menu_entry_colour(screen, MenuEntryLook::Plain);
}

}  // namespace bm
