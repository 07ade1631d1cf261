#include "screens/options_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/interface_file.h"
#include "render/screen_buffer.h"
#include "screens/menu_look.h"

namespace bm {

namespace {

constexpr const char* OPTION_ITEMS[3] = {"Return to Game", "Key Bindings", "Save/Quit"};

// The guided menu's entries, top to bottom; a new entry is one more line
// here, one more action and its case in choose().
struct OptionsEntry {
    const char* text;
    OptionsScreen::Action action;
};
constexpr OptionsEntry GUIDED_OPTIONS[] = {
    {"Return to Game", OptionsScreen::Action::ReturnToGame},
    {"Key Bindings", OptionsScreen::Action::KeyBindings},
    {"Save/Quit", OptionsScreen::Action::SaveQuit},
    // Last, so the keys that reach Save/Quit stay as they were.
    {"Settings", OptionsScreen::Action::Settings},
};
constexpr int32_t GUIDED_OPTION_COUNT = static_cast<int32_t>(sizeof GUIDED_OPTIONS / sizeof GUIDED_OPTIONS[0]);
constexpr int32_t OPTIONS_FIRST_ROW = 2;
constexpr int32_t OPTIONS_COLUMN = 30;

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

void OptionsScreen::logic() {
    if (context_.interface.guided) {
        guided_logic();
        return;
    }
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.stop_song();
    screen.print_centred_title("  Options  ");
    for (int32_t i = 0; i < 3; ++i) {
        screen.set_colour(7, 0, i == selection ? 1 : 0);
        screen.move_cursor(i + 2, 30);
        screen.print(OPTION_ITEMS[i]);
    }
    screen.present();

    if (interface.command_fired(SELECT)) {
        // The classic items stand in the actions' order.
        choose(static_cast<Action>(selection));
        return;
    }
    interface.menu_move(selection, 0, 2, 21, false);
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void OptionsScreen::guided_logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.stop_song();
    // The mouse: the entry under a moving pointer lights up, a click chooses it.
    const PointerCell pointer = interface.pointer_cell();
    const int32_t entry = pointer.row - OPTIONS_FIRST_ROW;
    const bool on_entry = entry >= 0 && entry < GUIDED_OPTION_COUNT;
    const bool clicked = interface.pointer_clicked() && on_entry;
    hover.follow(pointer.row, pointer.column, on_entry ? entry : -1, selection, clicked);

    screen.print_centred_title("  Options  ");
    size_t width = 0;
    for (const OptionsEntry& option : GUIDED_OPTIONS) width = std::max(width, std::string(option.text).size());
    for (int32_t i = 0; i < GUIDED_OPTION_COUNT; ++i)
        print_menu_entry(screen, OPTIONS_FIRST_ROW + i, OPTIONS_COLUMN, padded(GUIDED_OPTIONS[i].text, width),
                         menu_look(i == selection));
    screen.present();

    if (interface.command_fired(SELECT) || clicked) {
        interface.consume_key_event();
        choose(GUIDED_OPTIONS[selection].action);
        return;
    }
    interface.menu_move(selection, 0, GUIDED_OPTION_COUNT - 1, 21, false);
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void OptionsScreen::choose(Action action) {
    switch (action) {
    case Action::ReturnToGame:
        state = Close;
        break;
    case Action::KeyBindings:
        open_key_binding_screen(context_, OnTop, nullptr);
        break;
    case Action::SaveQuit:
        if (save_and_quit_) save_and_quit_();
        state = BackToBottom;
        context_.interface.consume_key_event();
        break;
    case Action::Settings:
        if (open_settings_) open_settings_();
        break;
    }
}

namespace {

constexpr int32_t KEY_COLUMN = 40;
constexpr int32_t PANEL_COLUMN = 55;
constexpr int32_t SAVE_ROW = 9;
constexpr int32_t STATUS_ROW = 24;

// The last word on the file, on the bottom row, or the two bottom rows
// broken at a space when it is longer; a path longer still keeps its end,
// where the file's name is.
void print_status(ScreenBuffer& screen, const std::string& text) {
    constexpr size_t WIDTH = 80;
    std::string first, second = text;
    if (text.size() > WIDTH) {
        size_t cut = text.rfind(' ', WIDTH);
        if (cut == std::string::npos || cut == 0) cut = WIDTH;
        first = text.substr(0, cut);
        second = text.substr(cut == WIDTH ? cut : cut + 1);
        if (second.size() > WIDTH) second = "..." + second.substr(second.size() - (WIDTH - 3));
    }
    screen.move_cursor(STATUS_ROW - 1, 0);
    screen.print(first);
    screen.move_cursor(STATUS_ROW, 0);
    screen.print(second);
}

}  // namespace

KeyBindingScreen::KeyBindingScreen(ScreenContext& context) : context_(context) {
    if (!context.interface.guided) {
        for (int32_t k = 0; k < CLASSIC_KEY_COUNT; ++k) commands.push_back(k);
        return;
    }
    // Every command, under its group's heading, in the table's order.
    struct Heading {
        const char* text;
        CommandGroup first, last;
    };
    static constexpr Heading HEADINGS[] = {
        {"Playing", CommandGroup::Playing, CommandGroup::Playing},
        {"Menus, lists and the window", CommandGroup::Everywhere, CommandGroup::Menus},
        {"Typing a name", CommandGroup::Typing, CommandGroup::Typing},
    };
    const int16_t count = command_count();
    const int16_t* order = commands_in_table_order();
    for (const Heading& heading : HEADINGS) {
        lines.push_back({-1, heading.text});
        for (int16_t at = 0; at < count; ++at) {
            const CommandGroup group = command_row(order[at]).group;
            if (group < heading.first || group > heading.last) continue;
            lines.push_back({static_cast<int32_t>(commands.size()), nullptr});
            commands.push_back(order[at]);
        }
    }
}

void KeyBindingScreen::export_bindings() {
    std::string problem;
    if (!export_interface_file(context_.interface, INTERFACE_FILE_PATH, &problem)) context_.tell("Not saved", problem);
}

void KeyBindingScreen::save_bindings() {
    const InterfaceSave result = save_interface_file(context_.interface);
    saved = result.saved;
    status = saved ? "Saved to " + result.path
                   : "Not saved (" + result.reason + "); the last file is unchanged: " + result.path;
    if (!saved) context_.tell("Not saved", result.problem);
}

int32_t KeyBindingScreen::first_line() const {
    if (lines.empty()) return (selection / PAGE) * PAGE;
    for (int32_t line = 0; line < static_cast<int32_t>(lines.size()); ++line)
        if (lines[line].entry == selection) return (line / PAGE) * PAGE;
    return 0;
}

void KeyBindingScreen::draw() {
    ScreenBuffer& screen = context_.screen;
    const Interface& interface = context_.interface;
    screen.print_centred_title("  Options: Key Bindings  ");
    const int32_t count = static_cast<int32_t>(commands.size());
    const int32_t first = (selection / PAGE) * PAGE;
    for (int32_t i = first; i < count && i < first + PAGE; ++i) {
        const int16_t command = static_cast<int16_t>(commands[i]);
        const bool selected = i == selection;
        screen.set_colour(selected && awaiting_key ? 3 : 7, 0, selected ? 1 : 0);
        screen.move_cursor(i - first + 2, 2);
        screen.print(command_display_name(command));
        screen.move_cursor(i - first + 2, 40);
        screen.print(command_key_name(interface, command));
    }
    screen.set_colour(7, 0, 1);
    screen.move_cursor(2, 55);
    print_command_key(context_, SAVE_BINDINGS);
    screen.print(" - Export to txt");
    screen.move_cursor(4, 55);
    screen.print("Press ");
    print_command_key(context_, CHANGE_BINDINGS);
    screen.print(" and a key");
    screen.move_cursor(5, 55);
    screen.print("to change a key binding.");
    screen.present();
}

void KeyBindingScreen::draw_guided() {
    ScreenBuffer& screen = context_.screen;
    const Interface& interface = context_.interface;
    screen.print_centred_title("  Options: Key Bindings  ");
    const int32_t first = first_line();
    const int32_t total = static_cast<int32_t>(lines.size());
    for (int32_t line = first; line < total && line < first + PAGE; ++line) {
        const int32_t row = line - first + 2;
        const Line& shown = lines[line];
        if (shown.entry < 0) {
            screen.set_colour(6, 0, 1);
            screen.move_cursor(row, 1);
            screen.print(shown.heading);
            continue;
        }
        const int16_t command = static_cast<int16_t>(commands[shown.entry]);
        const MenuEntryLook look = shown.entry != selection ? MenuEntryLook::Plain
                                   : awaiting_key           ? MenuEntryLook::Waiting
                                                            : MenuEntryLook::Highlighted;
        const std::string key = command_key_name(interface, command);
        print_menu_entry(screen, row, 2, padded(command_guided_name(command), KEY_COLUMN - 2) + padded(key, 12), look);
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(2, PANEL_COLUMN);
    screen.print("Press ");
    print_command_key(context_, CHANGE_BINDINGS);
    screen.print(", then a key,");
    screen.move_cursor(3, PANEL_COLUMN);
    screen.print("to change the lit line.");
    screen.move_cursor(5, PANEL_COLUMN);
    screen.print("A change is saved at once");
    screen.move_cursor(6, PANEL_COLUMN);
    screen.print("in your interface.txt.");
    screen.move_cursor(8, PANEL_COLUMN);
    print_command_key(context_, LEAVESCREEN);
    screen.print(": back");
    screen.move_cursor(SAVE_ROW, PANEL_COLUMN);
    print_command_key(context_, SAVE_BINDINGS);
    screen.print(": save now");
    screen.move_cursor(11, PANEL_COLUMN);
    screen.print("Page " + std::to_string(first / PAGE + 1) + " of " + std::to_string((total + PAGE - 1) / PAGE));

    std::string bottom = status;
    if (awaiting_key) bottom = "Press the new key for \"" + command_guided_name(static_cast<int16_t>(commands[selection])) + "\".";
    screen.set_colour(awaiting_key ? 3 : saved ? 2 : 4, 0, 1);
    print_status(screen, bottom);
    screen.present();
}

void KeyBindingScreen::logic() {
    if (context_.interface.guided) {
        guided_logic();
        return;
    }
    Interface& interface = context_.interface;
    context_.stop_song();
    draw();

    if (awaiting_key && interface.current.key != 0) {
        take_key();
        return;
    }
    if (interface.command_fired(CHANGE_BINDINGS)) awaiting_key = true;
    interface.menu_move(selection, 0, static_cast<int32_t>(commands.size()) - 1, PAGE, false);
    if (interface.command_fired(SAVE_BINDINGS)) {
        export_bindings();
        interface.consume_key_event();
    }
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void KeyBindingScreen::take_key() {
    Interface& interface = context_.interface;
    KeyBinding& binding = interface.bindings[commands[selection]];
    const KeyEvent& event = interface.current;
    binding.key = event.key;
    // A binding made with Caps Lock on acts as the same key without it.
    if (event.key >= core::VKEY_A && event.key <= core::VKEY_Z && event.caps != 0) binding.shift = 1 - event.shift;
    else binding.shift = event.shift;
    awaiting_key = false;
    interface.consume_key_event();
}

void KeyBindingScreen::guided_logic() {
    Interface& interface = context_.interface;
    context_.stop_song();
    bool clicked = false;
    if (!awaiting_key) {
        // The mouse: the line under a moving pointer lights up; a click on
        // it waits for the new key, a click on the save line saves.
        const PointerCell pointer = interface.pointer_cell();
        const int32_t line = first_line() + pointer.row - 2;
        int32_t entry = -1;
        if (pointer.row >= 2 && pointer.row < 2 + PAGE && pointer.column >= 0 && pointer.column < PANEL_COLUMN &&
            line < static_cast<int32_t>(lines.size()))
            entry = lines[line].entry;
        clicked = interface.pointer_clicked() && entry >= 0;
        hover.follow(pointer.row, pointer.column, entry, selection, clicked);
        if (interface.pointer_clicked() && pointer.row == SAVE_ROW && pointer.column >= PANEL_COLUMN) save_bindings();
    }
    draw_guided();

    if (awaiting_key && interface.current.key != 0) {
        take_key();
        save_bindings();
        return;
    }
    if (interface.command_fired(CHANGE_BINDINGS) || clicked) {
        awaiting_key = true;
        interface.consume_key_event();
        return;
    }
    interface.menu_move(selection, 0, static_cast<int32_t>(commands.size()) - 1, PAGE, false);
    if (interface.command_fired(SAVE_BINDINGS)) {
        save_bindings();
        interface.consume_key_event();
    }
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void open_options_screen(ScreenContext& context, std::function<void()> save_and_quit, ScreenPlacement placement,
                         ViewScreen* anchor, std::function<void()> open_settings) {
    context.interface.place_screen(
        std::make_unique<OptionsScreen>(context, std::move(save_and_quit), std::move(open_settings)), placement,
        anchor);
}

void open_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<KeyBindingScreen>(context), placement, anchor);
}

void print_command_key(ScreenContext& context, int16_t command) {
    ScreenBuffer& screen = context.screen;
    const int16_t fg = screen.fg, bg = screen.bg;
    const uint8_t bright = screen.bright;
    screen.set_colour(2, 0, bright);
    screen.print(command_key_name(context.interface, command));
    screen.set_colour(fg, bg, bright);
}

std::string command_key_name(const Interface& interface, int16_t command) {
    const KeyBinding& binding = interface.bindings[command];
    return key_display_name(interface.key_display_overrides, binding.key, binding.shift);
}

}  // namespace bm
