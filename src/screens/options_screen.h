#pragma once
// The classic options menu that OPTIONS brings up over any screen, and the
// classic key-binding screen it opens (their guided counterparts are in
// guided_options_screen.h). Also how every screen shows a command's key.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

struct KeyBinding;
struct KeyEvent;

class OptionsScreen final : public ViewScreen {
public:
    // `save_and_quit` stores a game in progress and ends it.
    OptionsScreen(ScreenContext& context, std::function<void()> save_and_quit)
        : context_(context), save_and_quit_(std::move(save_and_quit)) {}
    void logic() override;
    uint8_t kind() const override { return 1; }

    int32_t selection = 0;

private:
    ScreenContext& context_;
    std::function<void()> save_and_quit_;
};

class KeyBindingScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 21;

    explicit KeyBindingScreen(ScreenContext& context);
    void logic() override;

    // The commands listed, in their order (the 83 classic ones); `selection` indexes it.
    std::vector<int32_t> commands;
    int32_t selection = 0;
    bool awaiting_key = false;

private:
    void draw();
    ScreenContext& context_;
};

void open_options_screen(ScreenContext& context, std::function<void()> save_and_quit, ScreenPlacement placement,
                         ViewScreen* anchor);
void open_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);

// "Save/Quit" on either options menu: a game in progress is stored and
// ended, and every screen but the title goes.
void save_and_quit_to_title(ViewScreen& options, ScreenContext& context, const std::function<void()>& save_and_quit);
// A binding made from the key event that ends a wait for a new key: one
// made with Caps Lock on acts as the same key without it.
void bind_to_key_event(KeyBinding& binding, const KeyEvent& event);

// Prints the key bound to command k in green, keeping the current colour.
void print_command_key(ScreenContext& context, int16_t command);
// The name of the key a command is bound to, as the screens show it.
std::string command_key_name(const Interface& interface, int16_t command);

}  // namespace bm
