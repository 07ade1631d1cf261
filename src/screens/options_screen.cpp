/*
 * Runs the classic options menu and key-binding screen: each logic call redraws, then reads the
 * frame's commands and acts on at most one choice. The options menu closes itself, places a
 * key-binding screen on top, or runs the save-and-quit callback and sends the screens back to the
 * bottom. The key-binding screen lists the classic commands a page at a time. Its change command
 * arms awaiting_key, and the next key event with a nonzero key is bound to the selected command.
 * print_command_key and command_key_name show a command's bound key for any screen.
 */
#include "screens/options_screen.h"

#include <memory>
#include <string>

#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/interface_file.h"
#include "render/screen_buffer.h"

namespace bm {

namespace {

// Indexed by selection, 0 to 2.
constexpr const char* OPTION_ITEMS[3] = {"Return to Game", "Key Bindings", "Save/Quit"};

}  // namespace

void OptionsScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.stop_song();
    screen.print_centred_title("  Options  ");
    for (int32_t i = 0; i < 3; ++i) {
        // The selected entry is the bright one.
        screen.set_colour(7, 0, i == selection ? 1 : 0);
        screen.move_cursor(i + 2, 30);
        screen.print(OPTION_ITEMS[i]);
    }
    screen.present();

    // SELECT is handled before menu_move, so the choice acted on is the one just drawn.
    if (interface.command_fired(SELECT)) {
        if (selection == 0) state = Close;
        else if (selection == 1) open_key_binding_screen(context_, OnTop, nullptr);
        else save_and_quit_to_title(*this, context_, save_and_quit_);
        return;
    }
    interface.menu_move(selection, 0, 2, 21, false);
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void save_and_quit_to_title(ViewScreen& options, ScreenContext& context, const std::function<void()>& save_and_quit) {
    // An empty callback means there is nothing to store; the screens still go back to the bottom.
    if (save_and_quit) save_and_quit();
    options.state = BackToBottom;
    // Consuming the key keeps it from reaching the screen left showing.
    context.interface.consume_key_event();
}

KeyBindingScreen::KeyBindingScreen(ScreenContext& context) : context_(context) {
    // One row per classic command, by command number.
    for (int32_t k = 0; k < CLASSIC_KEY_COUNT; ++k) commands.push_back(k);
}

void KeyBindingScreen::draw() {
    ScreenBuffer& screen = context_.screen;
    const Interface& interface = context_.interface;
    screen.print_centred_title("  Options: Key Bindings  ");
    const int32_t count = static_cast<int32_t>(commands.size());
    // First row of the selection's page: selection 25 with PAGE 21 starts at 21.
    const int32_t first = (selection / PAGE) * PAGE;
    for (int32_t i = first; i < count && i < first + PAGE; ++i) {
        const int16_t command = static_cast<int16_t>(commands[i]);
        const bool selected = i == selection;
        // Colour 3 marks the row waiting for its new key.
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

void KeyBindingScreen::logic() {
    Interface& interface = context_.interface;
    context_.stop_song();
    draw();

    // While waiting, any nonzero key is bound, LEAVESCREEN's too. Returning at once keeps that key
    // from also moving, exporting or closing.
    if (awaiting_key && interface.current.key != 0) {
        bind_to_key_event(interface.bindings[commands[selection]], interface.current);
        awaiting_key = false;
        interface.consume_key_event();
        return;
    }
    // Arms the wait; the binding itself happens on a later key event.
    if (interface.command_fired(CHANGE_BINDINGS)) awaiting_key = true;
    interface.menu_move(selection, 0, static_cast<int32_t>(commands.size()) - 1, PAGE, false);
    if (interface.command_fired(SAVE_BINDINGS)) {
        std::string problem;
        // A failed export shows the reason export_interface_file gave.
        if (!export_interface_file(interface, INTERFACE_FILE_PATH, &problem)) context_.tell("Not saved", problem);
        interface.consume_key_event();
    }
    if (interface.command_fired(LEAVESCREEN)) state = Close;
}

void bind_to_key_event(KeyBinding& binding, const KeyEvent& event) {
    binding.key = event.key;
    // For A to Z with Caps Lock on, the stored shift is the opposite of the one held: caps without
    // shift stores shift 1.
    if (event.key >= core::VKEY_A && event.key <= core::VKEY_Z && event.caps != 0) binding.shift = 1 - event.shift;
    else binding.shift = event.shift;
}

void open_options_screen(ScreenContext& context, std::function<void()> save_and_quit, ScreenPlacement placement,
                         ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<OptionsScreen>(context, std::move(save_and_quit)), placement,
                                   anchor);
}

void open_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<KeyBindingScreen>(context), placement, anchor);
}

void print_command_key(ScreenContext& context, int16_t command) {
    ScreenBuffer& screen = context.screen;
    // The colour is saved so the key's green does not carry into later text.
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
