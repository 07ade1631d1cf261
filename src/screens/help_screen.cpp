/*
 * Draws the help screen's two pages into the screen buffer and turns between them from the
 * player's commands. The keys page walks the command table. It prints each command that has help
 * text and can work in this context, with the key bound to it now, and groups the help-less keypad
 * moves on one row. A glyph legend sits in a right-hand column. The rules page prints the RULES
 * sections. HelpScreen::logic draws the current page and a footer, presents them, and only then
 * reads the commands, so a page change or a close shows from the next call.
 */
#include "screens/help_screen.h"

#include <cstdint>
#include <memory>

#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/keys.h"
#include "render/screen_buffer.h"
#include "screens/options_screen.h"

namespace bm {

namespace {

// The rules a player needs to read the cave, one heading and a few short
// lines each, in the order they are best read. They say what src/world does.
struct RuleSection {
    const char* heading;
    // Up to five lines. A section with fewer ends its lines with nullptr, where draw_rules_page
    // stops; a section with five fills the array and has no terminator.
    const char* lines[5];
};
constexpr RuleSection RULES[] = {
    {"Covered pits",
     {"A kobold on an open pit can cover it, shutting in the critters there.",
      "An adventurer that steps onto a covered pit falls in, unless it has seen",
      "that pit open: then it steps over the cover unharmed. Adventurers see the",
      "open pits in their line of sight, and one that falls in and lives knows it.",
      "A pit that has caught an adventurer lies open again until it is covered."}},
    {"What kills",
     {"An adventurer kills a kobold by stepping onto its cell; each one goes for",
      "the nearest kobold it can see. Kobolds cannot step onto adventurers.",
      "A fall into an empty pit kills one time in three; critters shut in make it",
      "surer: one kills one time in two, two kill two times in three, and so on.",
      "A thrown critter kills one time in three; otherwise it is dodged."}},
    {"Promotions",
     {"A kobold rises a rank (its colour shows it) when a critter it threw, or",
      "a pit it covered, kills an adventurer, up to the highest rank.",
      "Adventurers rise to stronger classes with the kobolds they kill, and once",
      "more when they retire as the last kobold falls; the high scores keep that.", nullptr}},
};

// Whether a command's key does anything in this context. The return after the switch covers a
// needs value outside the listed cases, which is then treated as working.
bool can_work_here(const ScreenContext& context, CommandNeeds needs) {
    switch (needs) {
        case CommandNeeds::Nothing: return true;
        case CommandNeeds::FullscreenToggle: return context.can_toggle_fullscreen();
    }
    return true;
}

void draw_keys_page(ScreenContext& context) {
    ScreenBuffer& screen = context.screen;
    screen.print_centred_title("  Help  ");
    int32_t row = 2;
    const int16_t count = command_count();
    const int16_t* order = commands_in_table_order();
    // Commands go in table order. Each shown one takes a row from row 2 down, with its key at
    // column 1 and its help at column 14; a keypad command with help also takes a second row for
    // the others.
    for (int16_t at = 0; at < count; ++at) {
        const int16_t command = order[at];
        const CommandRow& shown = command_row(command);
        // A key that does nothing here is not offered.
        if (shown.help.empty() || !can_work_here(context, shown.needs)) continue;
        screen.set_colour(7, 0, 1);
        screen.move_cursor(row, 1);
        print_command_key(context, command);
        screen.set_colour(7, 0, 0);
        screen.move_cursor(row, 14);
        screen.print(shown.help);
        ++row;
        // The moves without a line of their own follow the first one's.
        if (shown.keypad == 0) continue;
        screen.move_cursor(row, 14);
        for (int16_t other = 0; other < count; ++other) {
            const CommandRow& move = command_row(order[other]);
            if (move.keypad == 0 || !move.help.empty()) continue;
            print_command_key(context, order[other]);
            screen.print(" ");
        }
        ++row;
    }
    screen.set_colour(7, 0, 0);
    // One blank row follows the last command row.
    screen.move_cursor(row + 1, 1);
    screen.print("The mouse selects a kobold or a throw target.");

    struct Glyph {
        uint8_t glyph;
        int16_t fg, bg;
        uint8_t bright;
        const char* what;
    };
    // Each entry is drawn in the colours given here, at column 48, with its words at column 50. A
    // blank glyph entry carries the previous entry's words onto a second row.
    static constexpr Glyph LEGEND[] = {
        {'k', 6, 0, 0, "a kobold (colour: its rank)"},
        {'k', 0, 6, 0, "the selected kobold"},
        {'@', 7, 0, 1, "an adventurer (letter, colour:"},
        {' ', 7, 0, 0, "  its class)"},
        {'*', 2, 0, 1, "a critter (colours vary)"},
        {'o', 7, 0, 0, "an open pit"},
        {'+', 7, 0, 0, "a covered pit"},
        {'"', 2, 0, 1, "an entrance"},
        {'.', 7, 0, 0, "floor"},
        {219, 7, 0, 0, "rock"},
        {250, 0, 0, 1, "dark grey: out of sight"},
        {'x', 4, 0, 0, "the line of a throw"},
        {'@', 4, 0, 1, "red flicker: the target"},
    };
    // The legend starts back at row 2, beside the command list, with its heading on that row.
    row = 2;
    screen.set_colour(7, 0, 1);
    screen.move_cursor(row++, 48);
    screen.print("On the screen");
    for (const Glyph& glyph : LEGEND) {
        screen.move_cursor(row, 48);
        screen.set_colour(glyph.fg, glyph.bg, glyph.bright);
        screen.put_char(glyph.glyph);
        screen.set_colour(7, 0, 0);
        screen.move_cursor(row, 50);
        screen.print(glyph.what);
        ++row;
    }
    // One blank row follows the legend's last entry.
    screen.move_cursor(row + 1, 48);
    screen.print("Bottom row: the latest messages.");
}

void draw_rules_page(ScreenContext& context) {
    ScreenBuffer& screen = context.screen;
    screen.print_centred_title("  Help: What Happens  ");
    int32_t row = 2;
    for (const RuleSection& section : RULES) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(row++, 1);
        screen.print(section.heading);
        screen.set_colour(7, 0, 0);
        // Stops at the first nullptr; one blank row separates sections.
        for (const char* line : section.lines) {
            if (!line) break;
            screen.move_cursor(row++, 3);
            screen.print(line);
        }
        ++row;
    }
}

}  // namespace

void HelpScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    // Any page value other than KEYS_PAGE draws the rules.
    if (page == KEYS_PAGE) draw_keys_page(context_);
    else draw_rules_page(context_);
    // The footer on row 23 names the key bound to LEAVESCREEN, then the key that turns to the
    // other page.
    screen.move_cursor(23, 1);
    screen.set_colour(7, 0, 1);
    print_command_key(context_, LEAVESCREEN);
    screen.print(" goes back to the game.");
    // The other page, by the key that turns to it.
    screen.print("   ");
    if (page == KEYS_PAGE) {
        print_command_key(context_, STANDARDSCROLL_RIGHT);
        screen.print(" turns to the rules.");
    } else {
        print_command_key(context_, STANDARDSCROLL_LEFT);
        screen.print(" turns back to the keys.");
    }
    screen.present();

    // Closing is checked first: any of these commands or a pointer click closes the screen,
    // whichever page is shown. Right or page-down turns to the rules, and left or page-up turns
    // back to the keys; on the page already shown they change nothing.
    if (interface.command_fired(LEAVESCREEN) || interface.command_fired(HELP) ||
        interface.command_fired(HELP_ALTERNATE) || interface.command_fired(SELECT) || interface.pointer_clicked()) {
        interface.consume_key_event();
        state = Close;
    } else if (interface.command_fired(STANDARDSCROLL_RIGHT) || interface.command_fired(STANDARDSCROLL_PAGEDOWN)) {
        interface.consume_key_event();
        page = RULES_PAGE;
    } else if (interface.command_fired(STANDARDSCROLL_LEFT) || interface.command_fired(STANDARDSCROLL_PAGEUP)) {
        interface.consume_key_event();
        page = KEYS_PAGE;
    }
}

// Hands a new HelpScreen, on the keys page, to the interface, placed by placement relative to
// anchor.
void open_help_screen(ScreenContext& context, ScreenPlacement placement, ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<HelpScreen>(context), placement, anchor);
}

}  // namespace bm
