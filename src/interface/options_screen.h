#pragma once
// The options menu that OPTIONS brings up over any screen, and the
// key-binding screen it opens.

#include <cstdint>
#include <vector>

#include "interface/view_screen.h"

namespace bm {

class Game;

class OptionsScreen final : public ViewScreen {
public:
    explicit OptionsScreen(Game& game) : game_(game) {}
    void logic() override;
    uint8_t kind() const override { return 1; }

    int32_t selection = 0;

private:
    Game& game_;
};

class KeyBindingScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 21;

    explicit KeyBindingScreen(Game& game);
    void logic() override;

    std::vector<int32_t> commands;
    int32_t selection = 0;
    bool awaiting_key = false;

private:
    void draw();
    Game& game_;
};

void open_options_screen(Game& game, int placement, ViewScreen* anchor);
void open_key_binding_screen(Game& game, int placement, ViewScreen* anchor);
// Prints the key bound to command k in green, keeping the current colour.
void print_command_key(Game& game, int16_t command);

}  // namespace bm
