#pragma once
// The roll of adventurers, ranked by score, that "View High Scores" opens:
// a list of ten to a page, and for the chosen adventurer the history of its
// kills, twenty to a page.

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

class HighScoreScreen final : public ViewScreen {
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
    MenuHover hover;

private:
    void draw_list();
    void draw_detail(const Adventurer& adventurer);
    void list_commands();
    void detail_commands(const Adventurer& adventurer);

    ScreenContext& context_;
    AdventurerList roll_;
};

void open_high_score_screen(ScreenContext& context, const RollReader& read_roll, ScreenPlacement placement,
                            ViewScreen* anchor);

}  // namespace bm
