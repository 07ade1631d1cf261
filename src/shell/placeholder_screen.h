#pragma once
// A stand-in first screen until the title screen exists: it shows the game's
// name and ends the program on LEAVESCREEN.

#include "interface/interface.h"
#include "render/screen_buffer.h"

namespace bm {

class PlaceholderScreen final : public ViewScreen {
public:
    PlaceholderScreen(Interface& interface, ScreenBuffer& screen) : interface_(interface), screen_(screen) {}

    void logic() override {
        screen_.clear_screen();
        screen_.move_cursor(10, 35);
        screen_.set_colour(6, 0, 1);
        screen_.print("Burrowmire");
        screen_.present();
        if (interface_.command_fired(LEAVESCREEN)) state = EndProgram;
    }

private:
    Interface& interface_;
    ScreenBuffer& screen_;
};

}  // namespace bm
