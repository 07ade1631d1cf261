#pragma once
// "How to Play" from the guided title: the goal and the cave's glyphs as
// the game draws them, then the help's page of rules.

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class HowToPlayScreen final : public ViewScreen {
public:
    explicit HowToPlayScreen(ScreenContext& context) : context_(context) {}
    void logic() override;

private:
    ScreenContext& context_;
};

void open_how_to_play_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
