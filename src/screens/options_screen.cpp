#include "screens/options_screen.h"

#include <memory>

#include "interface/interface.h"
#include "interface/interface_file.h"
#include "render/screen_buffer.h"

namespace bm {

namespace {

constexpr const char* OPTION_ITEMS[4] = {"Return to Game", "Key Bindings", "Save/Quit", "Settings"};

}  // namespace

void OptionsScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.stop_song();
    bool clicked = false;
    // The guided interface adds Settings after the classic three.
    const int32_t items = interface.guided && open_settings_ ? 4 : 3;
    if (interface.guided) {
        // The mouse: the item under the pointer lights up, a click chooses it.
        const PointerCell pointer = interface.pointer_cell();
        const int32_t item = pointer.row >= 2 && pointer.row < 2 + items ? pointer.row - 2 : -1;
        const bool on_item = hover.follow(pointer.row, item, selection);
        clicked = on_item && interface.pointer_clicked();
    }
    screen.print_centred_title("  Options  ");
    for (int32_t i = 0; i < items; ++i) {
        screen.set_colour(7, 0, i == selection ? 1 : 0);
        screen.move_cursor(i + 2, 30);
        screen.print(OPTION_ITEMS[i]);
    }
    screen.present();

    if (interface.command_fired(SELECT) || clicked) {
        if (selection == 0) {
            state = Close;
        } else if (selection == 1) {
            open_key_binding_screen(context_, OnTop, nullptr);
        } else if (selection == 2) {
            if (save_and_quit_) save_and_quit_();
            state = BackToBottom;
            interface.consume_key_event();
        } else if (selection == 3) {
            interface.consume_key_event();
            open_settings_();
        }
        return;
    }
    interface.menu_move(selection, 0, items - 1, 21, false);
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

KeyBindingScreen::KeyBindingScreen(ScreenContext& context) : context_(context) {
    // The guided interface's own commands are listed only when it is on.
    const int32_t count = context.interface.guided ? INTERFACE_KEY_COUNT : CLASSIC_KEY_COUNT;
    for (int32_t k = 0; k < count; ++k) commands.push_back(k);
}

void KeyBindingScreen::export_bindings() {
    std::string problem;
    if (!export_interface_file(context_.interface, INTERFACE_FILE_PATH, &problem)) context_.tell("Not saved", problem);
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
        const KeyBinding& binding = interface.bindings[command];
        screen.print(key_display_name(interface.key_display_overrides, binding.key, binding.shift));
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

void KeyBindingScreen::logic() {
    Interface& interface = context_.interface;
    context_.stop_song();
    bool clicked = false;
    if (interface.guided && !awaiting_key) {
        // The mouse: the line under the pointer lights up; a click on it
        // waits for the new key, a click on the export line exports.
        const PointerCell pointer = interface.pointer_cell();
        const int32_t first = (selection / PAGE) * PAGE;
        const int32_t line = first + pointer.row - 2;
        const bool on_line = pointer.row >= 2 && pointer.row < 2 + PAGE && pointer.column >= 0 && pointer.column < 55 &&
                             line < static_cast<int32_t>(commands.size());
        hover.follow(pointer.row, on_line ? line : -1, selection);
        if (interface.pointer_clicked() && on_line) clicked = true;
        if (interface.pointer_clicked() && pointer.row == 2 && pointer.column >= 55) export_bindings();
    }
    draw();

    if (awaiting_key && interface.current.key != 0) {
        KeyBinding& binding = interface.bindings[commands[selection]];
        const KeyEvent& event = interface.current;
        binding.key = event.key;
        // A binding made with Caps Lock on acts as the same key without it.
        if (event.key >= core::VKEY_A && event.key <= core::VKEY_Z && event.caps != 0) binding.shift = 1 - event.shift;
        else binding.shift = event.shift;
        awaiting_key = false;
        interface.consume_key_event();
        return;
    }
    if (interface.command_fired(CHANGE_BINDINGS) || clicked) awaiting_key = true;
    interface.menu_move(selection, 0, static_cast<int32_t>(commands.size()) - 1, PAGE, false);
    if (interface.command_fired(SAVE_BINDINGS)) {
        export_bindings();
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
    const KeyBinding& binding = context.interface.bindings[command];
    screen.print(key_display_name(context.interface.key_display_overrides, binding.key, binding.shift));
    screen.set_colour(fg, bg, bright);
}

}  // namespace bm
