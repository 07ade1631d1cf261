#pragma once
// The guided options menu and its key-binding screen: mouse and keys, every
// command listed in its group, a key another command holds refused unless
// the two are swapped, a reset to the defaults, and every change saved at
// once into the player's interface.txt.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/keys.h"
#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class GuidedOptionsScreen final : public ViewScreen {
public:
    enum class Action : uint8_t { ReturnToGame, KeyBindings, SaveQuit, Settings };

    // `save_and_quit` stores a game in progress and ends it; `open_settings`
    // opens the Settings screen.
    GuidedOptionsScreen(ScreenContext& context, std::function<void()> save_and_quit,
                        std::function<void()> open_settings)
        : context_(context), save_and_quit_(std::move(save_and_quit)), open_settings_(std::move(open_settings)) {}
    void logic() override;
    uint8_t kind() const override { return 1; }

    int32_t selection = 0;
    MenuHover hover;

private:
    void choose(Action action);
    ScreenContext& context_;
    std::function<void()> save_and_quit_;
    std::function<void()> open_settings_;
};

class GuidedKeyBindingScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 21;
    // The entry that sets every command back to its default key.
    static constexpr int32_t RESET_ENTRY = -2;
    // The keys of typing share lines, this many to a line, so they fill one page.
    static constexpr int32_t TYPING_COLUMNS = 3;

    explicit GuidedKeyBindingScreen(ScreenContext& context);
    void logic() override;

    // What the screen is waiting for after the player chose something.
    enum class Waiting : uint8_t { Nothing, NewKey, SwapOrCancel, ResetOrCancel };

    // The entries in the order the selection steps through them: a command
    // or RESET_ENTRY; `selection` indexes it.
    std::vector<int32_t> entries;
    // The lines shown: a group's heading, a blank that starts a group on a
    // page of its own, or up to TYPING_COLUMNS entries (-1: none).
    struct Line {
        const char* heading = nullptr;
        int32_t entry[TYPING_COLUMNS] = {-1, -1, -1};
    };
    std::vector<Line> lines;
    int32_t selection = 0;
    Waiting waiting = Waiting::Nothing;
    MenuHover hover;
    // The last word on the file: "Saved to ..." or why not.
    std::string status;
    bool saved = true;

private:
    void add_group(const char* heading, const std::vector<int32_t>& group, int32_t columns);
    void draw();
    int32_t line_of(int32_t entry) const;
    int32_t first_line() const;
    int32_t entry_at(int16_t row, int16_t column) const;
    void choose_selected();
    void take_new_key();
    // The player's word on a swap or a reset: SELECT does it (`accept`
    // answers what to say before where it was saved), LEAVESCREEN does not.
    void answer_offer(const std::function<std::string()>& accept);
    std::string swap_keys();
    std::string reset_keys();
    void save_bindings(const std::string& what_changed);
    ScreenContext& context_;
    // While a swap is offered: the command that holds the key, and the key.
    int16_t holder_ = -1;
    KeyBinding offered_{};
};

void open_guided_options_screen(ScreenContext& context, std::function<void()> save_and_quit,
                                std::function<void()> open_settings, ScreenPlacement placement, ViewScreen* anchor);
void open_guided_key_binding_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
