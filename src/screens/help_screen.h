#pragma once
// The guided interface's help: every command with the key bound to it now,
// and what the glyphs of the cave mean.

#include "interface/screen_context.h"
#include "interface/view_screen.h"

namespace bm {

class HelpScreen final : public ViewScreen {
public:
    explicit HelpScreen(ScreenContext& context) : context_(context) {}
    void logic() override;

private:
    ScreenContext& context_;
};

void open_help_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
