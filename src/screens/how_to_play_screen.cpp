/*
 * Draws the How to Play page from the LEGEND table and a few fixed lines, then acts on the
 * commands. Choosing opens the help screen at its rules page in this screen's place and closes
 * this one; leaving just closes it. Each logic call draws first and reads input after present().
 */
#include "screens/how_to_play_screen.h"

#include <memory>

#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/help_screen.h"
#include "screens/options_screen.h"

namespace bm {

namespace {

// A glyph of the cave in the colours the game screen draws it, and what it is.
struct Legend {
    uint8_t glyph;
    int16_t fg;
    uint8_t bright;
    // Up to two lines; a nullptr second line is skipped.
    const char* lines[2];
};
constexpr Legend LEGEND[] = {
    {'k',
     6,
     0,
     {"Your kobolds: ten of them, and never more. Keep them alive; the game", "ends when the last one falls."}},
    {'@',
     7,
     1,
     {"Adventurers (each class its own letter and colour) come in at the",
      "entrances every 201 turns and kill a kobold by stepping onto it."}},
    {34, 2, 1, {"An entrance.", nullptr}},
    {'*',
     2,
     1,
     {"Critters crawl about. A kobold picks one up and throws it at an",
      "adventurer in its sight: one throw in three kills."}},
    {'o', 7, 0, {"An open pit. A kobold standing on it covers it, shutting in the", "critters there."}},
    {'+',
     7,
     0,
     {"A covered pit: an adventurer that never saw it open falls in; the",
      "critters shut inside make the fall deadlier."}},
};

}  // namespace

void HowToPlayScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.clear_screen();
    screen.print_centred_title("  How to Play  ");
    int32_t row = 2;
    // Each glyph sits at column 3 on its first line, with its words at column 6, and a blank row
    // follows each entry. The six entries take eleven text rows and six blanks, rows 2 to 18, so
    // the closing lines land on rows 19 and 20.
    for (const Legend& legend : LEGEND) {
        screen.set_colour(legend.fg, 0, legend.bright);
        screen.move_cursor(row, 3);
        screen.put_char(legend.glyph);
        screen.set_colour(7, 0, 1);
        for (const char* line : legend.lines) {
            if (!line) continue;
            screen.move_cursor(row++, 6);
            screen.print(line);
        }
        ++row;
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(row++, 3);
    screen.print("A kobold rises a rank each time its throw or its pit kills an adventurer.");
    screen.move_cursor(row, 3);
    screen.print("In the game, ");
    print_command_key(context_, HELP);
    screen.print(" shows every key.");
    // The footer is fixed at row 24, whatever the rows above take.
    screen.move_cursor(24, 3);
    print_command_key(context_, SELECT);
    screen.print(" or a click: the rules in full.  ");
    print_command_key(context_, LEAVESCREEN);
    screen.print(": back to the title.");
    screen.present();

    if (interface.command_fired(SELECT) || interface.pointer_clicked()) {
        interface.consume_key_event();
        context_.request_sound(SOUND_CLICK);
        auto help = std::make_unique<HelpScreen>(context_);
        // Opens straight on the rules page rather than the keys.
        help->page = HelpScreen::RULES_PAGE;
        // The rules take this page's place; leaving them is back on the title.
        interface.place_screen(std::move(help), BelowAnchor, this);
        state = Close;
    } else if (interface.command_fired(LEAVESCREEN)) {
        interface.consume_key_event();
        context_.request_sound(SOUND_CLICK);
        state = Close;
    }
}

// Hands a new HowToPlayScreen to the interface, placed by placement relative to anchor.
void open_how_to_play_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<HowToPlayScreen>(context), placement, anchor);
}

}  // namespace bm
