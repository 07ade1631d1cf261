/*
 * Draws the end-of-game summary every frame and leaves on the player's choice: the high scores,
 * the title, or a replay of the game just ended when one is on offer.
 */
#include "screens/game_over_screen.h"

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/options_screen.h"

namespace bm {

void GameOverScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    // Asked once, as the summary first shows: the game just ended is what it would play.
    if (!offer_asked_) {
        offer_asked_ = true;
        can_watch_ = context_.offers_last_game();
    }
    screen.print_centred_title("  The Last Kobold Has Fallen  ");
    int32_t row = 3;
    // Prints one line at the next row in the given brightness, cut to 74 characters.
    auto line = [&](const std::string& text, uint8_t bright) {
        screen.set_colour(7, 0, bright);
        screen.move_cursor(row++, 4);
        screen.print(text.size() > 74 ? text.substr(0, 74) : text);
    };
    line("My kobolds lived in " + (summary_.cave_name.empty() ? std::string("a nameless cave") : summary_.cave_name) +
             ".",
         1);
    // Only a count of exactly 1 takes the singular.
    line("It held out " + int_to_text(summary_.turns) + (summary_.turns == 1 ? " turn" : " turns") +
             (summary_.resumed ? " since the game was resumed." : "."),
         0);
    ++row;
    line("Adventurers slain by thrown critters: " + int_to_text(summary_.slain_by_critters), 0);
    line("Adventurers slain in pits:            " + int_to_text(summary_.slain_by_pits), 0);
    line("Kobold promotions:                    " + int_to_text(summary_.promotions), 0);
    ++row;
    if (summary_.kobold_killers.empty()) {
        line("No adventurer was seen to kill a kobold.", 0);
    } else {
        line("Adventurers who killed kobolds:", 1);
        // Stops before row 22, so the list never reaches the command row at 23.
        for (size_t i = 0; i < summary_.kobold_killers.size() && row < 22; ++i)
            line("  " + summary_.kobold_killers[i], 0);
    }
    screen.set_colour(7, 0, 1);
    screen.move_cursor(23, 4);
    print_command_key(context_, SELECT);
    screen.print(" or a click: the high scores.  ");
    print_command_key(context_, LEAVESCREEN);
    screen.print(": the title.");
    if (can_watch_) {
        screen.print("  ");
        print_command_key(context_, WATCH_AGAIN);
        screen.print(": watch it again.");
    }
    screen.present();

    // Checked in this order, so select or a click wins over the other commands in the same frame.
    if (interface.command_fired(SELECT) || interface.pointer_clicked()) {
        interface.consume_key_event();
        context_.request_sound(SOUND_CLICK);
        // The roll takes this screen's place, over the title.
        if (high_scores_) high_scores_(this);
        state = Close;
    } else if (interface.command_fired(LEAVESCREEN)) {
        interface.consume_key_event();
        context_.request_sound(SOUND_CLICK);
        state = Close;
    } else if (interface.command_fired(WATCH_AGAIN) && can_watch_) {
        // Watched in the viewer; leaving it comes back to the title.
        interface.consume_key_event();
        context_.watch_last_game();
        state = Close;
    }
}

}  // namespace bm
