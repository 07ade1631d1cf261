#pragma once
// The title menu of the guided interface: the classic title's picture and
// items, worked with the keys as well as the mouse, a line saying when Play
// resumes a saved game, and one saying when sound could not start.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interface/display_controls.h"
#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/title_screen.h"

namespace bm {

class GuidedTitleScreen final : public ViewScreen {
public:
    static constexpr int32_t RESUME_ROW = 16;
    // Play and View High Scores stand where the classic title has them; the
    // guided menu's own entries follow, Quit last, the sound note above all.
    static constexpr int32_t SOUND_ROW = 17;
    static constexpr int32_t HOW_TO_PLAY_ROW = 19;
    static constexpr int32_t WATCH_ROW = 21;
    static constexpr int32_t SETTINGS_ROW = 22;
    static constexpr int32_t QUIT_ROW = 23;

    // `saved_cave` answers whether a saved game waits, and its cave's name.
    GuidedTitleScreen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                      std::function<bool(std::string&)> saved_cave);
    void logic() override;

    int32_t selection = 0;  // an entry of the menu as shown, top to bottom: Play,
                            // View High Scores, Watch the Last Game (when a
                            // recorded game can be watched), Settings, Quit

private:
    void choose(int32_t item);

    ScreenContext& context_;
    DisplayControls& display_;
    int32_t picture_;
    TitleChoices choices_;
    std::function<bool(std::string&)> saved_cave_;
    uint64_t last_frame_ = 0;
    bool has_save_ = false;
    // The menu's entries shown, by their place in the table.
    std::vector<int32_t> shown_;
    std::string cave_name_;
    MenuHover hover_;
    // Sound could not start: said on the title until the player first leaves it.
    bool sound_checked_ = false;
    bool sound_note_ = false;
};

void open_guided_title_screen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                              std::function<bool(std::string&)> saved_cave, ScreenPlacement placement,
                              ViewScreen* anchor);

}  // namespace bm
