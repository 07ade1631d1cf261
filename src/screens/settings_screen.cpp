/*
 * Shows setting entries that each cycle through named values, applying a change at once through
 * the entry's change callback. draw first lets each entry refresh itself, then paints names,
 * values or the reason an entry is unavailable, and a note line. logic reads the pointer and keys:
 * a click, Left, Right or Enter steps the selected value, up and down move the selection, Escape
 * closes. problem_ holds a failed change's reason until the next step or selection move, and takes
 * the note line's place while set.
 */
#include "screens/settings_screen.h"

#include <memory>
#include <utility>

#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/menu_look.h"

namespace bm {

namespace {

constexpr int32_t LINE_END = 76;  // the highlight runs to here

// Cuts text longer than width; shorter text is returned unchanged.
std::string fitted(std::string text, size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

}  // namespace

SettingsScreen::SettingsScreen(ScreenContext& context, std::vector<SettingEntry> entries_, std::string kept_in)
    : entries(std::move(entries_)), context_(context), kept_in_(std::move(kept_in)) {}

void SettingsScreen::draw() {
    ScreenBuffer& screen = context_.screen;
    // Refreshing first lets values changed elsewhere show this frame.
    for (SettingEntry& entry : entries)
        if (entry.refresh) entry.refresh(entry);
    screen.clear_screen();
    screen.print_centred_title("  Settings  ");
    for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
        const SettingEntry& entry = entries[i];
        const bool lit = i == selection;
        const int32_t row = entry_row(i);
        // The highlighted entry in the menus' look, lit across the whole line
        // so the value reads as part of it.
        const MenuEntryLook look = menu_look(lit);
        if (lit) {
            print_menu_marker(screen, row, NAME_COLUMN - 2, look);
            set_menu_entry_colour(screen, look);
            screen.move_cursor(row, NAME_COLUMN - 1);
            // Spaces from just before the name to LINE_END paint the highlight across the line.
            for (int32_t column = NAME_COLUMN - 1; column < LINE_END; ++column) screen.put_char(' ');
        } else {
            set_menu_entry_colour(screen, look);
        }
        screen.move_cursor(row, NAME_COLUMN);
        screen.print(fitted(entry.name, VALUE_COLUMN - NAME_COLUMN - 1));
        screen.move_cursor(row, VALUE_COLUMN);
        if (!entry.unavailable.empty()) {
            // An unavailable reason is dimmed, except on the lit line, which keeps the highlight.
            if (!lit) screen.set_colour(0, 0, 1);
            screen.print(fitted(entry.unavailable, LINE_END - VALUE_COLUMN));
        } else if (entry.current >= 0 && entry.current < static_cast<int32_t>(entry.values.size())) {
            screen.print(fitted("< " + entry.values[entry.current] + " >", LINE_END - VALUE_COLUMN));
        }
    }

    screen.set_colour(7, 0, 0);
    std::string note;
    // A problem outranks the selected entry's note, which outranks the default line.
    if (!problem_.empty()) note = problem_;
    else if (selection < static_cast<int32_t>(entries.size()) && !entries[selection].note.empty())
        note = entries[selection].note;
    else note = "Changes apply at once and are kept in " + kept_in_ + ".";
    note = fitted(note, 80);
    // Centred in 80 columns: a 60-character note starts at column 10.
    screen.move_cursor(NOTE_ROW, (80 - static_cast<int32_t>(note.size())) / 2);
    screen.print(note);
    screen.set_colour(0, 0, 1);
    const std::string help = "Up/down: choose   Left/right or Enter: change   Escape: back";
    screen.move_cursor(24, (80 - static_cast<int32_t>(help.size())) / 2);
    screen.print(help);
    screen.present();
}

void SettingsScreen::step_value(int32_t step) {
    if (selection < 0 || selection >= static_cast<int32_t>(entries.size())) return;
    SettingEntry& entry = entries[selection];
    const auto count = static_cast<int32_t>(entry.values.size());
    // An unavailable entry, or one with fewer than two values, has nothing to step to.
    if (!entry.unavailable.empty() || count < 2) return;
    // C++ % keeps the dividend's sign, hence adding count: current 0, step -1, count 3 gives ((-1
    // % 3) + 3) % 3 = 2.
    entry.current = ((entry.current + step) % count + count) % count;
    problem_.clear();
    context_.request_sound(SOUND_CLICK);
    // A change refused without a reason still gets a message.
    if (entry.change && !entry.change(entry.current, problem_) && problem_.empty())
        problem_ = "The change could not be kept.";
}

void SettingsScreen::logic() {
    Interface& interface = context_.interface;
    const auto count = static_cast<int32_t>(entries.size());
    const PointerCell pointer = interface.pointer_cell();
    int32_t under = -1;
    // Hit test over the marker column to LINE_END on each entry's row; the last match wins.
    for (int32_t i = 0; i < count; ++i)
        if (pointer.row == entry_row(i) && pointer.column >= NAME_COLUMN - 2 && pointer.column < LINE_END) under = i;
    // A new window size moves the cells under a resting pointer: that is no
    // pointing, so the selection stays where the keys left it.
    const InputRecord& input = interface.input();
    // Compared with the size seen on the previous frame.
    const bool resized = input.viewport_width != viewport_[0] || input.viewport_height != viewport_[1];
    viewport_ = {input.viewport_width, input.viewport_height};
    // A resize passes -1 as the entry under the pointer and forces on_entry false, so neither
    // hovering nor clicking acts this frame.
    const bool on_entry = hover_.follow(pointer.row, resized ? -1 : under, selection) && !resized;
    draw();

    if (on_entry && interface.pointer_clicked()) {
        // The "<" steps back; anywhere else on the line steps on.
        step_value(pointer.column == VALUE_COLUMN ? -1 : 1);
        return;
    }
    if (interface.command_fired(SELECT) || interface.command_fired(STANDARDSCROLL_RIGHT)) {
        // The key is consumed before the step so nothing else reads it.
        interface.consume_key_event();
        step_value(1);
        return;
    }
    if (interface.command_fired(STANDARDSCROLL_LEFT)) {
        interface.consume_key_event();
        step_value(-1);
        return;
    }
    // Guarding on count keeps an empty list from getting the range 0 to -1. The page step is the
    // whole list, and moving clears a shown problem.
    if (count > 0 && interface.menu_move(selection, 0, count - 1, count, false)) problem_.clear();
    if (interface.command_fired(LEAVESCREEN)) {
        interface.consume_key_event();
        state = Close;
    }
}

void open_settings_screen(ScreenContext& context, std::vector<SettingEntry> entries, std::string kept_in,
                          ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<SettingsScreen>(context, std::move(entries), std::move(kept_in)),
                                   placement, anchor);
}

}  // namespace bm
