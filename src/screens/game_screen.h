#pragma once
// The screen the game is played on: the cave cell for cell on rows 0 to 22
// and two status lines below. It reads the world, lets the player act and
// runs a turn when the action took time.

#include <cstdint>
#include <string>

#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/cave_view.h"

namespace bm {

class GameStore;
class World;

// One text of the status lines, in the colours it is drawn in; empty when
// there is nothing to say.
struct StatusText {
    std::string text;
    int16_t fg = 7, bg = 0;
    uint8_t bright = 1;
};

// What the status lines say in play: who is looked at (or the throw's
// target), what it carries, the pit under it and the critters there.
struct GameStatus {
    StatusText who;
    StatusText carrying;
    StatusText pit;
    StatusText ground;
};

// The status lines' words for the facts.
GameStatus status_words(const World& world, const StatusFacts& facts);

class GameScreen final : public ViewScreen {
public:
    // Opens a game in the world: the saved one, or a new cave.
    GameScreen(ScreenContext& context, World& world, GameStore& store);
    void logic() override;
    // The cave and the status lines, presented.
    void draw_game_screen();

private:
    void draw_status();

    ScreenContext& context_;
    World& world_;
};

void open_game_screen(ScreenContext& context, World& world, GameStore& store, ScreenPlacement placement,
                      ViewScreen* anchor);

}  // namespace bm
