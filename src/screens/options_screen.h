#pragma once
// The options menu that OPTIONS brings up over any screen, and the
// key-binding screen it opens.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class OptionsScreen final : public ViewScreen {
public:
    enum class Action : uint8_t { ReturnToGame, KeyBindings, SaveQuit, Settings };

    // `save_and_quit` stores a game in progress and ends it.
    // `open_settings` opens the Settings screen from the guided menu.
    OptionsScreen(ScreenContext& context, std::function<void()> save_and_quit,
                  std::function<void()> open_settings = nullptr)
        : context_(context), save_and_quit_(std::move(save_and_quit)), open_settings_(std::move(open_settings)) {}
    void logic() override;
    uint8_t kind() const override { return 1; }

    int32_t selection = 0;
    MenuHover hover;

private:
    void guided_logic();
    void choose(Action action);
    ScreenContext& context_;
    std::function<void()> save_and_quit_;
    std::function<void()> open_settings_;
};

class KeyBindingScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 21;

    explicit KeyBindingScreen(ScreenContext& context);
    void logic() override;

    // The commands listed, in their order; `selection` indexes it.
    std::vector<int32_t> commands;
    // The guided screen's lines: a command (its index in `commands`) or a
    // group's heading (entry -1). Empty on the classic screen.
    struct Line {
        int32_t entry;
        const char* heading;
    };
    std::vector<Line> lines;
    int32_t selection = 0;
    bool awaiting_key = false;
    MenuHover hover;
    // The guided screen's last word on the file: "Saved to ..." or why not.
    std::string status;
    bool saved = true;

private:
    void draw();
    void draw_guided();
    void guided_logic();
    // The first line of the page that shows the selection.
    int32_t first_line() const;
    // Binds the selected command to the key of this frame.
    void take_key();
    // Exports interface.txt; a failure is told and logged.
    void export_bindings();
    // Saves into the player's interface.txt, keeping what the file holds.
    void save_bindings();
    ScreenContext& context_;
};

void open_options_screen(ScreenContext& context, std::function<void()> save_and_quit, ScreenPlacement placement,
                         ViewScreen* anchor, std::function<void()> open_settings = nullptr);
void open_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);
// Prints the key bound to command k in green, keeping the current colour.
void print_command_key(ScreenContext& context, int16_t command);
// The name of the key a command is bound to, as the screens show it.
std::string command_key_name(const Interface& interface, int16_t command);

}  // namespace bm
