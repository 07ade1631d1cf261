#pragma once
// The screen the game is played on: the cave cell for cell on rows 0 to 22
// and two status lines below. It reads the world, lets the player act and
// runs a turn when the action took time.

#include <cstdint>
#include <memory>
#include <string>

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class Adventurer;
class GameStore;
class World;

class GameScreen;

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

// A layer over the one game screen (the guided interface): drawn after it,
// told of each frame's commands and turn, and given the end of the game.
class GameOverlay {
public:
    virtual ~GameOverlay() = default;
    // The game is over; true when the overlay ends it its own way.
    virtual bool end_game(GameScreen& screen) = 0;
    // Drawn over the game screen; true when it took the frame (it opened a
    // screen of its own), and the player's commands wait.
    virtual bool draw_over(GameScreen& screen) = 0;
    virtual void before_commands() = 0;
    // After the commands and the turn they cost, if any.
    virtual void after_commands(bool turn_ran) = 0;
};

class GameScreen final : public ViewScreen {
public:
    // Opens a game in the world: the saved one, or a new cave.
    GameScreen(ScreenContext& context, World& world, GameStore& store);
    ~GameScreen() override;
    void logic() override;
    void draw_game_screen();
    // The status as the classic lines show it (not while naming the cave).
    GameStatus status() const;

    // Made once the game is open, since an overlay reads the opened world.
    void set_overlay(std::unique_ptr<GameOverlay> overlay) { overlay_ = std::move(overlay); }
    GameOverlay* overlay() const { return overlay_.get(); }

private:
    void draw_cells();
    void draw_units(int32_t throw_target);
    int32_t draw_throw_line();
    void draw_status();
    GameStatus look_status() const;
    void draw_description();

    ScreenContext& context_;
    World& world_;
    GameStore& store_;
    std::unique_ptr<GameOverlay> overlay_;
};

void open_game_screen(ScreenContext& context, World& world, GameStore& store, ScreenPlacement placement,
                      ViewScreen* anchor);


}  // namespace bm
