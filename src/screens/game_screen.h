#pragma once
// The screen the game is played on: the cave cell for cell on rows 0 to 22
// and two status lines below. It reads the world, lets the player act and
// runs a turn when the action took time.

#include <cstdint>
#include <string>

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class Adventurer;
class GameStore;
class World;

class GameScreen final : public ViewScreen {
public:
    // Opens a game in the world: the saved one, or a new cave.
    GameScreen(ScreenContext& context, World& world, GameStore& store);
    void logic() override;
    void draw_game_screen();

private:
    void draw_cells();
    void draw_units(int32_t throw_target);
    int32_t draw_throw_line();
    void draw_status();
    void draw_look_lines();
    void draw_description();

    ScreenContext& context_;
    World& world_;
    GameStore& store_;
};

void open_game_screen(ScreenContext& context, World& world, GameStore& store, ScreenPlacement placement,
                      ViewScreen* anchor);


}  // namespace bm
