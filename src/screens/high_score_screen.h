#pragma once
// The roll of adventurers, ranked by score, that "View High Scores" opens:
// a list of ten to a page, and for the chosen adventurer the history of its
// kills, twenty to a page. The classic screen is worked with the keys; the
// guided one marks the chosen entry and follows the mouse as well.

#include <cstdint>
#include <functional>
#include <vector>

#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "world/units.h"

namespace bm {

// Fills the list with the roll, in file order; empty when there is none.
using RollReader = std::function<void(AdventurerList& roll)>;

// What both screens share: the roll, its ranking, the list and the detail.
class HighScoreScreen : public ViewScreen {
public:
    static constexpr int32_t PAGE = 10;
    static constexpr int32_t KILL_PAGE = 20;

    // Reads the roll into a list of the screen's own; the
    // game's world is never touched, so nothing shown here can be retired or
    // written back.
    HighScoreScreen(ScreenContext& context, const RollReader& read_roll);
    void logic() override;

    // Highest score first; equal scores keep the roll's order.
    std::vector<const Adventurer*> ranking;
    int32_t cursor = 0;
    int32_t selected = -1;  // -1: the list; otherwise the ranking index shown in detail
    int32_t kill_scroll = 0;

protected:
    // The list's entries start at `indent`; an indent leaves column 0 to the
    // chosen entry's marker.
    void draw_list(int32_t indent);
    void draw_detail(const Adventurer& adventurer);
    // The list's keys; `clicked` chooses the entry under the cursor as Enter does.
    void list_commands(bool clicked);
    // The detail's keys; `back` returns to the list as Escape does.
    void detail_commands(const Adventurer& adventurer, bool back);
    bool showing_detail() const { return selected >= 0 && selected < static_cast<int32_t>(ranking.size()); }

    ScreenContext& context_;

private:
    AdventurerList roll_;
};

class GuidedHighScoreScreen final : public HighScoreScreen {
public:
    using HighScoreScreen::HighScoreScreen;
    void logic() override;

    MenuHover hover;
};

void open_high_score_screen(ScreenContext& context, const RollReader& read_roll, ScreenPlacement placement,
                            ViewScreen* anchor);
void open_guided_high_score_screen(ScreenContext& context, const RollReader& read_roll, ScreenPlacement placement,
                                   ViewScreen* anchor);

}  // namespace bm
