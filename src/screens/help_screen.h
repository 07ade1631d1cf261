#pragma once
// The guided interface's help, two pages: every command with the key bound
// to it now and what the glyphs of the cave mean; and the rules of what
// happens in the cave (covered pits, what kills, promotions).

#include <cstdint>

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class HelpScreen final : public ViewScreen {
public:
    explicit HelpScreen(ScreenContext& context) : context_(context) {}
    void logic() override;

    static constexpr int32_t KEYS_PAGE = 0;
    static constexpr int32_t RULES_PAGE = 1;
    int32_t page = KEYS_PAGE;

private:
    ScreenContext& context_;
};

void open_help_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
