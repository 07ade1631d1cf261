#pragma once
// The settings screen of the guided interface: one line a setting, each
// stepped through its values with the keys or the mouse. What a change does
// and where it is kept is the caller's: each line brings its own.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "interface/menu_hover.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

struct SettingEntry {
    std::string name;
    std::vector<std::string> values;
    int32_t current = 0;
    // Why this back end cannot honour it ("not available here"); empty when it can.
    std::string unavailable;
    // When a change shows, when not at once ("from the next start").
    std::string note;
    // Applies value `index` and keeps it; false, with what went wrong, when it
    // could not be kept (it may still apply for this run).
    std::function<bool(int32_t index, std::string& problem)> change;
    // Brings `values` and `current` to what stands now, before each frame is
    // drawn, when something else may change it meanwhile (F11 switching full
    // screen, the player sizing the window, a sound device that did not
    // open); unset: `current` alone.
    std::function<void(SettingEntry&)> refresh;
};

class SettingsScreen final : public ViewScreen {
public:
    static constexpr int32_t FIRST_ROW = 2;
    static constexpr int32_t NAME_COLUMN = 4;
    static constexpr int32_t VALUE_COLUMN = 34;
    static constexpr int32_t NOTE_ROW = 22;

    SettingsScreen(ScreenContext& context, std::vector<SettingEntry> entries, std::string kept_in);
    void logic() override;

    std::vector<SettingEntry> entries;
    int32_t selection = 0;

private:
    void draw();
    // Steps the selected entry by `step` values, wrapping.
    void step_value(int32_t step);
    int32_t entry_row(int32_t entry) const { return FIRST_ROW + entry * 2; }

    ScreenContext& context_;
    std::string kept_in_;
    std::string problem_;
    MenuHover hover_;
    std::array<int32_t, 2> viewport_{-1, -1};
};

void open_settings_screen(ScreenContext& context, std::vector<SettingEntry> entries, std::string kept_in,
                          ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
