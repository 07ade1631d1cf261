#pragma once
// The main menu and the bottom of the screen stack for the whole run: the
// title picture, the version line and three items worked with the mouse.

#include "interface/view_screen.h"

namespace bm {

class Game;

class TitleScreen final : public ViewScreen {
public:
    static constexpr int32_t PLAY_ROW = 18;
    static constexpr int32_t HIGH_SCORES_ROW = 20;
    static constexpr int32_t QUIT_ROW = 22;

    explicit TitleScreen(Game& game) : game_(game) {}
    void logic() override;

private:
    Game& game_;
};

void open_title_screen(Game& game, int placement, ViewScreen* anchor);

}  // namespace bm
