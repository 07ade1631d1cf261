/*
 * Draws the main menu anew each frame: it clears the screen, prints the version line and the three
 * items, lights the item whose row the pointer is on, draws the title picture and presents it. A
 * press on an item's row plays a click, then runs the caller's choice or, for Quit, ends the
 * program. The LEAVESCREEN command also ends the program. open_title_screen builds the screen and
 * hands it to the interface to place.
 */
#include "screens/title_screen.h"

#include <memory>
#include <string>
#include <utility>

#include "core/game_version.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"

namespace bm {

TitleScreen::TitleScreen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices)
    : context_(context), display_(display), picture_(picture), choices_(std::move(choices)) {}

void TitleScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    context_.play_song(0);
    screen.clear_screen();

    const PointerCell pointer = interface.pointer_cell();
    // A column of -1 means the pointer is on no cell; then no item is lit.
    const bool inside = pointer.column != -1;
    auto item = [&](const char* text, int32_t row, int32_t column) {
        // Lighting goes by row alone, so any column on an item's row lights it.
        const bool lit = inside && pointer.row == row;
        screen.set_colour(7, 0, lit ? 1 : 0);
        screen.move_cursor(row, column);
        screen.print(text);
    };
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 0);
    screen.print(std::string("Version ") + core::GAME_VERSION);
    item("Play", PLAY_ROW, 38);
    item("View High Scores", HIGH_SCORES_ROW, 32);
    item("Quit", QUIT_ROW, 38);

    // The left edge is 128 pixels left of the viewport's centre; with a viewport 640 pixels wide,
    // x is 192.
    display_.draw_picture(picture_, interface.input().viewport_width / 2 - 128, 0);
    screen.present();

    // An item is chosen while the button is down, not on release.
    if (interface.pointer_pressed()) {
        if (pointer.row == PLAY_ROW) {
            context_.request_sound(SOUND_CLICK);
            // An unset choice still clicks but opens nothing.
            if (choices_.play) choices_.play();
        } else if (pointer.row == HIGH_SCORES_ROW) {
            context_.request_sound(SOUND_CLICK);
            if (choices_.high_scores) choices_.high_scores();
        } else if (pointer.row == QUIT_ROW) {
            context_.request_sound(SOUND_CLICK);
            state = EndProgram;
        }
    }
    if (interface.command_fired(LEAVESCREEN)) {
        context_.request_sound(SOUND_CLICK);
        state = EndProgram;
    }
}

void open_title_screen(ScreenContext& context, DisplayControls& display, int32_t picture, TitleChoices choices,
                       ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<TitleScreen>(context, display, picture, std::move(choices)),
                                   placement, anchor);
}

}  // namespace bm
