#pragma once
// The options menu that OPTIONS brings up over any screen, and the
// key-binding screen it opens.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class OptionsScreen final : public ViewScreen {
public:
    // `save_and_quit` stores a game in progress and ends it.
    // `open_settings`, when set, adds the guided interface's Settings entry.
    OptionsScreen(ScreenContext& context, std::function<void()> save_and_quit,
                  std::function<void()> open_settings = nullptr)
        : context_(context), save_and_quit_(std::move(save_and_quit)), open_settings_(std::move(open_settings)) {}
    void logic() override;
    uint8_t kind() const override { return 1; }

    int32_t selection = 0;
    MenuHover hover;

private:
    ScreenContext& context_;
    std::function<void()> save_and_quit_;
    std::function<void()> open_settings_;
};

class KeyBindingScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 21;

    explicit KeyBindingScreen(ScreenContext& context);
    void logic() override;

    std::vector<int32_t> commands;
    int32_t selection = 0;
    bool awaiting_key = false;
    MenuHover hover;

private:
    void draw();
    // Exports interface.txt; a failure is told and logged.
    void export_bindings();
    ScreenContext& context_;
};

void open_options_screen(ScreenContext& context, std::function<void()> save_and_quit, ScreenPlacement placement,
                         ViewScreen* anchor, std::function<void()> open_settings = nullptr);
void open_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);
// Prints the key bound to command k in green, keeping the current colour.
void print_command_key(ScreenContext& context, int16_t command);

}  // namespace bm
