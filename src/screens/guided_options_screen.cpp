/*
 * The guided interface's options menu and its key-binding screen. The menu redraws its entries
 * from ENTRIES every frame, lets a hovering pointer or the menu keys move the selection, and hands
 * a click or SELECT to choose(), which closes it, puts the key-binding screen on top, saves and
 * quits, or calls the settings callback. The key-binding screen lays every command out once, in
 * its constructor, as pages of lines that hold indices into `entries`. Its logic() then runs on
 * `waiting`: Nothing, then NewKey or ResetOrCancel, with SwapOrCancel when a new key clashes. Each
 * accepted change is written to the interface file at once.
 */
#include "screens/guided_options_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/interface_file.h"
#include "render/screen_buffer.h"
#include "screens/menu_look.h"
#include "screens/options_screen.h"

namespace bm {

namespace {

// The menu's entries, top to bottom; a new entry is one more line here, one
// more action and its case in choose().
struct OptionsEntry {
    const char* text;
    GuidedOptionsScreen::Action action;
};
// Array order is selection order: `selection` indexes this table directly, and entry i is drawn on
// row OPTIONS_FIRST_ROW + i.
constexpr OptionsEntry ENTRIES[] = {
    {"Return to Game", GuidedOptionsScreen::Action::ReturnToGame},
    {"Key Bindings", GuidedOptionsScreen::Action::KeyBindings},
    {"Save/Quit", GuidedOptionsScreen::Action::SaveQuit},
    // Last, so the keys that reach Save/Quit stay as they were.
    {"Settings", GuidedOptionsScreen::Action::Settings},
};
// Counted from the array, so one more line in ENTRIES widens the pointer test, the drawing and the
// menu_move bounds together.
constexpr int32_t ENTRY_COUNT = static_cast<int32_t>(sizeof ENTRIES / sizeof ENTRIES[0]);
constexpr int32_t OPTIONS_FIRST_ROW = 2;
constexpr int32_t OPTIONS_COLUMN = 30;

// Only lengthens and never cuts; "Settings" padded to 14 gains 6 spaces.
std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Cuts to width and never pads; the key-binding screen uses cut and then padded to get an exact
// field width.
std::string cut(const std::string& text, size_t width) { return text.size() > width ? text.substr(0, width) : text; }

}  // namespace

void GuidedOptionsScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.stop_song();
    // The mouse: the entry under a moving pointer lights up, a click chooses it.
    const PointerCell pointer = interface.pointer_cell();
    // Pointer row 4 gives entry 2, Save/Quit; any row outside 2..5 falls outside 0..ENTRY_COUNT-1
    // and reaches the hover as -1.
    const int32_t entry = pointer.row - OPTIONS_FIRST_ROW;
    const bool on_entry = entry >= 0 && entry < ENTRY_COUNT;
    // A click away from the entries chooses nothing.
    const bool clicked = interface.pointer_clicked() && on_entry;
    hover.follow(pointer.row, pointer.column, on_entry ? entry : -1, selection, clicked);

    screen.print_centred_title("  Options  ");
    size_t width = 0;
    // The longest text, "Return to Game" at 14, sets one width so every lit entry spans the same
    // columns.
    for (const OptionsEntry& option : ENTRIES) width = std::max(width, std::string(option.text).size());
    for (int32_t i = 0; i < ENTRY_COUNT; ++i)
        print_menu_entry(screen, OPTIONS_FIRST_ROW + i, OPTIONS_COLUMN, padded(ENTRIES[i].text, width),
                         menu_look(i == selection));
    // Drawn and presented before the keys are read, so this frame shows the selection as it was
    // when the frame began.
    screen.present();

    // The event is consumed before choose() runs, and the return skips menu_move and LEAVESCREEN
    // for this frame.
    if (interface.command_fired(SELECT) || clicked) {
        interface.consume_key_event();
        choose(ENTRIES[selection].action);
        return;
    }
    // The selection stays within 0..ENTRY_COUNT-1, which is what keeps the ENTRIES[selection] read
    // above in range.
    interface.menu_move(selection, 0, ENTRY_COUNT - 1, 21, false);
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void GuidedOptionsScreen::choose(Action action) {
    switch (action) {
        case Action::ReturnToGame: state = Close; break;
        case Action::KeyBindings: open_guided_key_binding_screen(context_, OnTop, nullptr); break;
        case Action::SaveQuit: save_and_quit_to_title(*this, context_, save_and_quit_); break;
        case Action::Settings:
            // An empty callback makes Settings do nothing.
            if (open_settings_) open_settings_();
            break;
    }
}

namespace {

constexpr int32_t LIST_ROW = 2;
constexpr int32_t KEY_COLUMN = 40;
// The right-hand help panel starts here; entry_at treats columns from here on as outside the list.
constexpr int32_t PANEL_COLUMN = 55;
constexpr int32_t STATUS_ROW = 24;
constexpr int32_t PAGE_ROW = 12;
// A typing key's cell: its letter, then its key.
constexpr int32_t TYPING_CELL = 17;
constexpr int32_t TYPING_LABEL = 6;

// The last word on the file, on the bottom row, or the two bottom rows
// broken at a space when it is longer; a path longer still keeps its end,
// where the file's name is.
void print_status(ScreenBuffer& screen, const std::string& text) {
    constexpr size_t WIDTH = 80;
    std::string first, second = text;
    // Text of 80 or fewer characters goes whole on the bottom row, with an empty string printed on
    // the row above; for a 100-character text whose last space at or before 80 sits at 75,
    // characters 0-74 go on top and 76-99 below.
    if (text.size() > WIDTH) {
        size_t split = text.rfind(' ', WIDTH);
        // No usable space (none, or only a leading one) cuts hard at 80 rather than leave the top
        // row empty.
        if (split == std::string::npos || split == 0) split = WIDTH;
        first = text.substr(0, split);
        second = text.substr(split == WIDTH ? split : split + 1);
        // A second half still too long keeps its last 77 characters behind "...".
        if (second.size() > WIDTH) second = "..." + second.substr(second.size() - (WIDTH - 3));
    }
    screen.move_cursor(STATUS_ROW - 1, 0);
    screen.print(first);
    screen.move_cursor(STATUS_ROW, 0);
    screen.print(second);
}

// A typing key's short label: "a", "A", "space", "erase".
std::string typing_label(int16_t command) {
    if (command == STRING_SPACE) return "space";
    if (command == STRING_BACKSPACE) return "erase";
    const std::string& name = command_guided_name(command);
    // rfind at position 0 is a starts-with test: "Type a" becomes "a", and a name without the
    // prefix is shown whole.
    return name.rfind("Type ", 0) == 0 ? name.substr(5) : name;
}

}  // namespace

GuidedKeyBindingScreen::GuidedKeyBindingScreen(ScreenContext& context) : context_(context) {
    // Every command, under its group's heading, in the table's order.
    struct Heading {
        const char* text;
        CommandGroup first, last;
        int32_t columns;
    };
    // The middle heading takes every group from Everywhere to Menus, so it depends on
    // CommandGroup's order placing those groups next to each other.
    static constexpr Heading HEADINGS[] = {
        {"Playing", CommandGroup::Playing, CommandGroup::Playing, 1},
        {"Menus, lists and the window", CommandGroup::Everywhere, CommandGroup::Menus, 1},
        {"Typing a name", CommandGroup::Typing, CommandGroup::Typing, TYPING_COLUMNS},
    };
    const int16_t count = command_count();
    const int16_t* order = commands_in_table_order();
    for (const Heading& heading : HEADINGS) {
        std::vector<int32_t> group;
        for (int16_t at = 0; at < count; ++at) {
            const CommandGroup of = command_row(order[at]).group;
            if (of >= heading.first && of <= heading.last) group.push_back(order[at]);
        }
        add_group(heading.text, group, heading.columns);
    }
    // The reset line goes last, without a heading, as an entry of its own; `entries` then holds
    // RESET_ENTRY where other slots hold command numbers.
    add_group(nullptr, {RESET_ENTRY}, 1);
}

void GuidedKeyBindingScreen::add_group(const char* heading, const std::vector<int32_t>& group, int32_t columns) {
    // Rounded up: 10 entries in 3 columns need 4 rows.
    const int32_t rows = (static_cast<int32_t>(group.size()) + columns - 1) / columns;
    const int32_t needed = rows + (heading ? 1 : 0);
    // A group that fits a page starts on a fresh one rather than break.
    const int32_t used = static_cast<int32_t>(lines.size()) % PAGE;
    // Blank filler lines push the group onto the next page; a group longer than a page gets no
    // filler and breaks anyway.
    if (used != 0 && used + needed > PAGE && needed <= PAGE) lines.resize(lines.size() + (PAGE - used));
    if (heading) {
        Line title;
        title.heading = heading;
        lines.push_back(title);
    }
    // Lines store positions in `entries`, not command numbers; the selection, hover and drawing
    // all use these positions.
    const int32_t first_entry = static_cast<int32_t>(entries.size());
    entries.insert(entries.end(), group.begin(), group.end());
    // Column by column, so the selection steps down one and on to the next.
    for (int32_t row = 0; row < rows; ++row) {
        Line line;
        for (int32_t column = 0; column < columns; ++column) {
            // Column-major: with 10 entries in 4 rows, row 0 holds 0, 4 and 8, and row 3 holds 3
            // and 7, with its third cell left empty.
            const int32_t at = column * rows + row;
            if (at < static_cast<int32_t>(group.size())) line.entry[column] = first_entry + at;
        }
        lines.push_back(line);
    }
}

int32_t GuidedKeyBindingScreen::line_of(int32_t entry) const {
    for (int32_t line = 0; line < static_cast<int32_t>(lines.size()); ++line)
        for (int32_t shown : lines[line].entry)
            if (shown == entry) return line;
    return 0;
}

// Paging follows only the selection: the page shown is the one that holds the selected entry.
int32_t GuidedKeyBindingScreen::first_line() const { return (line_of(selection) / PAGE) * PAGE; }

int32_t GuidedKeyBindingScreen::entry_at(int16_t row, int16_t column) const {
    const int32_t line = first_line() + row - LIST_ROW;
    if (row < LIST_ROW || row >= LIST_ROW + PAGE || column < 0 || column >= PANEL_COLUMN ||
        line >= static_cast<int32_t>(lines.size()))
        return -1;
    const Line& shown = lines[line];
    // A line with no second entry is a one-column line, so any column left of the panel picks its
    // entry.
    if (shown.entry[1] < 0) return shown.entry[0];
    // Column 30 gives (30 - 1) / 17 = 1, the second cell; columns past the last cell clamp to it,
    // and the result can still be -1 where that cell is empty.
    const int32_t cell = std::min<int32_t>((column - 1) / TYPING_CELL, TYPING_COLUMNS - 1);
    return shown.entry[std::max(cell, 0)];
}

void GuidedKeyBindingScreen::save_bindings(const std::string& what_changed) {
    const InterfaceSave result = save_interface_file(context_.interface);
    saved = result.saved;
    // `saved` and `status` carry the result to the bottom rows, whose colour depends on `saved`; a
    // failure is also reported through context_.tell.
    status = saved ? what_changed + "Saved to " + result.path
                   : "Not saved (" + result.reason + "); the last file is unchanged: " + result.path;
    if (!saved) context_.tell("Not saved", result.problem);
}

void GuidedKeyBindingScreen::draw() {
    ScreenBuffer& screen = context_.screen;
    const Interface& interface = context_.interface;
    screen.print_centred_title("  Options: Key Bindings  ");
    const int32_t first = first_line();
    const int32_t total = static_cast<int32_t>(lines.size());
    auto look_of = [&](int32_t entry) {
        if (entry != selection) return MenuEntryLook::Plain;
        // The selected entry changes look while a prompt is open, so the player can see which line
        // the next key goes to.
        return waiting == Waiting::Nothing ? MenuEntryLook::Highlighted : MenuEntryLook::Waiting;
    };
    for (int32_t line = first; line < total && line < first + PAGE; ++line) {
        const int32_t row = line - first + LIST_ROW;
        const Line& shown = lines[line];
        if (shown.heading) {
            screen.set_colour(6, 0, 1);
            screen.move_cursor(row, 1);
            screen.print(shown.heading);
            continue;
        }
        // Filler lines from add_group hold no entry and stay blank.
        if (shown.entry[0] < 0) continue;
        if (shown.entry[1] < 0) {
            const int32_t entry = entries[shown.entry[0]];
            const std::string text = entry == RESET_ENTRY
                                         ? padded("Reset to defaults", KEY_COLUMN - 2 + 12)
                                         : padded(command_guided_name(static_cast<int16_t>(entry)), KEY_COLUMN - 2) +
                                               padded(command_key_name(interface, static_cast<int16_t>(entry)), 12);
            print_menu_entry(screen, row, 2, text, look_of(shown.entry[0]));
            continue;
        }
        for (int32_t column = 0; column < TYPING_COLUMNS; ++column) {
            if (shown.entry[column] < 0) continue;
            const int16_t command = static_cast<int16_t>(entries[shown.entry[column]]);
            const std::string text = padded(typing_label(command), TYPING_LABEL) +
                                     padded(cut(command_key_name(interface, command), TYPING_CELL - TYPING_LABEL - 1),
                                            TYPING_CELL - TYPING_LABEL - 1);
            print_menu_entry(screen, row, 2 + column * TYPING_CELL, text, look_of(shown.entry[column]));
        }
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(2, PANEL_COLUMN);
    print_command_key(context_, CHANGE_BINDINGS);
    screen.print(" or a click,");
    static constexpr const char* PANEL[] = {"then a key: the lit line", "takes that key.", "",
                                            "Every change is saved",    "at once to your", "interface.txt."};
    int32_t panel_row = 3;
    for (const char* text : PANEL) {
        screen.move_cursor(panel_row++, PANEL_COLUMN);
        screen.print(text);
    }
    screen.move_cursor(10, PANEL_COLUMN);
    print_command_key(context_, LEAVESCREEN);
    screen.print(": back");
    screen.move_cursor(PAGE_ROW, PANEL_COLUMN);
    // The page count rounds up, so a final part-filled page is counted.
    screen.print("Page " + std::to_string(first / PAGE + 1) + " of " + std::to_string((total + PAGE - 1) / PAGE));

    std::string bottom = status;
    const int32_t entry = entries[selection];
    const std::string select_key = command_key_name(interface, SELECT);
    const std::string leave_key = command_key_name(interface, LEAVESCREEN);
    if (waiting == Waiting::NewKey) {
        bottom = "Press the new key for \"" + command_guided_name(static_cast<int16_t>(entry)) + "\".";
    } else if (waiting == Waiting::SwapOrCancel) {
        const std::string key = key_display_name(interface.key_display_overrides, offered_.key, offered_.shift);
        bottom = key + " is the key of \"" + command_guided_name(holder_) + "\". " + select_key + ": swap (it gets " +
                 command_key_name(interface, static_cast<int16_t>(entry)) + "). " + leave_key + ": cancel.";
    } else if (waiting == Waiting::ResetOrCancel) {
        bottom = "Every key back to its default? " + select_key + ": reset. " + leave_key + ": keep them.";
    }
    // Cyan while a prompt waits, green after a save or an untouched cancel, red after a failed
    // save.
    screen.set_colour(waiting != Waiting::Nothing ? 3 : saved ? 2 : 4, 0, 1);
    print_status(screen, bottom);
    screen.present();
}

void GuidedKeyBindingScreen::choose_selected() {
    waiting = entries[selection] == RESET_ENTRY ? Waiting::ResetOrCancel : Waiting::NewKey;
}

void GuidedKeyBindingScreen::take_new_key() {
    Interface& interface = context_.interface;
    const int16_t command = static_cast<int16_t>(entries[selection]);
    // Starts from the command's current binding, so only what bind_to_key_event sets from the key
    // event changes.
    KeyBinding wanted = interface.bindings[command];
    bind_to_key_event(wanted, interface.current);
    interface.consume_key_event();
    // A key another command answers to where this one fires is not taken
    // without the player's word.
    for (int16_t other = 0; other < command_count(); ++other) {
        const KeyBinding& held = interface.bindings[other];
        if (other == command || held.key != wanted.key || held.shift != wanted.shift || !commands_meet(command, other))
            continue;
        holder_ = other;
        offered_ = wanted;
        waiting = Waiting::SwapOrCancel;
        return;
    }
    waiting = Waiting::Nothing;
    // Only key and shift are copied into the binding; its other fields stay as they were.
    interface.bindings[command].key = wanted.key;
    interface.bindings[command].shift = wanted.shift;
    save_bindings("");
}

// Any key other than SELECT or LEAVESCREEN is consumed and leaves the prompt open.
void GuidedKeyBindingScreen::answer_offer(const std::function<std::string()>& accept) {
    Interface& interface = context_.interface;
    if (interface.command_fired(SELECT)) {
        waiting = Waiting::Nothing;
        save_bindings(accept());
    } else if (interface.command_fired(LEAVESCREEN)) {
        waiting = Waiting::Nothing;
        // Nothing was written, but `saved` is set so the message shows in green rather than as a
        // failure.
        saved = true;
        status = "Nothing changed.";
    }
    interface.consume_key_event();
}

std::string GuidedKeyBindingScreen::swap_keys() {
    KeyBinding& mine = context_.interface.bindings[entries[selection]];
    KeyBinding& theirs = context_.interface.bindings[holder_];
    // Order matters: the holder takes this command's old key before that key is overwritten with
    // the offered one.
    theirs.key = mine.key;
    theirs.shift = mine.shift;
    mine.key = offered_.key;
    mine.shift = offered_.shift;
    return "Swapped with \"" + command_guided_name(holder_) + "\". ";
}

std::string GuidedKeyBindingScreen::reset_keys() {
    apply_default_bindings(context_.interface);
    return "Every key is back to its default. ";
}

void GuidedKeyBindingScreen::logic() {
    Interface& interface = context_.interface;
    context_.stop_song();
    bool clicked = false;
    // The pointer can move the selection only when no prompt is open, so the line a key is waiting
    // for cannot slip.
    if (waiting == Waiting::Nothing) {
        // The mouse: the line under a moving pointer lights up; a click on
        // it chooses it.
        const PointerCell pointer = interface.pointer_cell();
        const int32_t entry = entry_at(pointer.row, pointer.column);
        clicked = interface.pointer_clicked() && entry >= 0;
        hover.follow(pointer.row, pointer.column, entry, selection, clicked);
    }
    draw();

    if (waiting == Waiting::NewKey) {
        // NewKey waits for a real key event; a frame without one leaves the prompt open, and a
        // click alone never binds.
        if (interface.current.key != 0) take_new_key();
        return;
    }
    if (waiting == Waiting::SwapOrCancel) {
        answer_offer([this] { return swap_keys(); });
        return;
    }
    if (waiting == Waiting::ResetOrCancel) {
        answer_offer([this] { return reset_keys(); });
        return;
    }
    if (interface.command_fired(CHANGE_BINDINGS) || clicked) {
        choose_selected();
        interface.consume_key_event();
        return;
    }
    const int32_t last = static_cast<int32_t>(entries.size()) - 1;
    // Up and down step through entries in order, a page at a time with the page keys, within 0 and
    // the reset entry.
    interface.menu_move(selection, 0, last, PAGE, false);
    // Across the columns of typing keys: the neighbour on the same line.
    const int32_t across = interface.command_fired(STANDARDSCROLL_RIGHT)  ? 1
                           : interface.command_fired(STANDARDSCROLL_LEFT) ? -1
                                                                          : 0;
    const Line& here = lines[line_of(selection)];
    // Left and right only move between cells of a typing line; on a one-column line the neighbour
    // is empty and the selection stays.
    for (int32_t column = 0; column < TYPING_COLUMNS && across != 0; ++column) {
        if (here.entry[column] != selection) continue;
        const int32_t to = column + across;
        if (to >= 0 && to < TYPING_COLUMNS && here.entry[to] >= 0) selection = here.entry[to];
        break;
    }
    // Saving is also offered without a change, for instance after a failed write.
    if (interface.command_fired(SAVE_BINDINGS)) {
        save_bindings("");
        interface.consume_key_event();
    }
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void open_guided_options_screen(ScreenContext& context, std::function<void()> save_and_quit,
                                std::function<void()> open_settings, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(
        std::make_unique<GuidedOptionsScreen>(context, std::move(save_and_quit), std::move(open_settings)), placement,
        anchor);
}

void open_guided_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<GuidedKeyBindingScreen>(context), placement, anchor);
}

}  // namespace bm
