/*
 * Draws the main menu each frame and acts on it: a version line, three items that light when the
 * pointer is on their row, and the title picture. A press of the pointer on an item's row plays a
 * sound and opens the game or high-score screen or ends the program, and LEAVESCREEN also ends it.
 */
#include "interface/title_screen.h"

#include <memory>

#include "shell/game.h"

namespace bm {

void TitleScreen::logic() {
    ScreenBuffer& screen = game_.screen;
    AppShell& shell = game_.shell;
    game_.play_song(0);
    screen.clear_screen();

    const PointerCell pointer = game_.interface.pointer_cell();
    // A column of -1 marks the pointer as off the window, so no item lights.
    const bool inside = pointer.column != -1;
    auto item = [&](const char* text, int32_t row, int32_t column) {
        // Only the row is compared, so an item lights with the pointer anywhere along its row.
        const bool lit = inside && pointer.row == row;
        screen.set_colour(7, 0, lit ? 1 : 0);
        screen.move_cursor(row, column);
        screen.print(text);
    };
    screen.set_colour(0, 0, 1);
    screen.move_cursor(24, 0);
    screen.print("Version 1.02");
    item("Play", PLAY_ROW, 38);
    item("View High Scores", HIGH_SCORES_ROW, 32);
    item("Quit", QUIT_ROW, 38);

    // The picture starts 128 left of the viewport's middle.
    shell.display.set_draw_origin(shell.viewport_width / 2 - 128, 0, 0);
    shell.display.draw_picture(shell.title_picture);
    screen.present();

    // An item is chosen while the button is down, not on release.
    if (game_.interface.pointer_pressed()) {
        // The choice also goes by row alone, so a press anywhere on row 18 starts a game.
        if (pointer.row == PLAY_ROW) {
            game_.request_sound(0);
            game_.open_game_screen();
        } else if (pointer.row == HIGH_SCORES_ROW) {
            game_.request_sound(0);
            game_.open_high_score_screen();
        } else if (pointer.row == QUIT_ROW) {
            game_.request_sound(0);
            state = EndProgram;
        }
    }
    if (game_.interface.command_fired(LEAVESCREEN)) {
        game_.request_sound(0);
        state = EndProgram;
    }
}

void open_title_screen(Game& game, int placement, ViewScreen* anchor) {
    game.interface.place_screen(std::make_unique<TitleScreen>(game), placement, anchor);
}

}  // namespace bm
