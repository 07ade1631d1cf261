#pragma once
// The base of every screen. Screens sit in a stack; only the top one runs, and
// a screen ends itself by setting its state for the frame driver to act on.

#include <cstdint>

namespace bm {

enum ScreenState : int8_t {
    Active = 0,
    EndProgram = 1,
    Close = 2,
    BackToBottom = 3,
};

// Where place_screen puts a new screen relative to its anchor.
enum ScreenPlacement : int {
    BelowAnchor = 0,
    AboveAnchor = 1,
    OnTop = 2,
    AtBottom = 3,
};

class ViewScreen {
public:
    virtual ~ViewScreen() = default;
    // The per-frame work: read commands, change data, print and present.
    virtual void logic() {}
    // 1 for the options screen, which OPTIONS looks for; 0 for every other.
    virtual uint8_t kind() const { return 0; }

    ViewScreen* above = nullptr;
    ViewScreen* below = nullptr;
    ScreenState state = Active;
};

}  // namespace bm
