#pragma once
// The main menu and the bottom of the screen stack for the whole run: the
// title picture, the version line and three items worked with the mouse.

#include <cstdint>
#include <functional>

#include "interface/display_controls.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

// The screens the menu's items open.
struct TitleChoices {
    std::function<void()> play;
    std::function<void()> high_scores;
    std::function<void()> settings;  // the guided title's Settings entry
};

class TitleScreen final : public ViewScreen {
public:
    static constexpr int32_t PLAY_ROW = 18;
    static constexpr int32_t HIGH_SCORES_ROW = 20;
    static constexpr int32_t QUIT_ROW = 22;

    TitleScreen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices);
    void logic() override;

private:
    ScreenContext& context_;
    DisplayControls& display_;
    int32_t picture_;
    TitleChoices choices_;
};

void open_title_screen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                       ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
