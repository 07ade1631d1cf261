#include "screens/guided_game_screen.h"

#include <algorithm>
#include <utility>

#include "content/text.h"
#include "interface/interface.h"
#include "screens/options_screen.h"
#include "render/screen_buffer.h"
#include "world/game_store.h"
#include "screens/player_commands.h"
#include "world/world.h"

namespace bm {

namespace {

constexpr int32_t MESSAGE_ROWS = 3;

int32_t kobold_index(const World& world, int32_t kobold_id) {
    for (size_t i = 0; i < world.kobolds.size(); ++i)
        if (world.kobolds[i]->id == kobold_id) return static_cast<int32_t>(i);
    return -1;
}

// Words wrapped into rows of the screen's width.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    std::vector<std::string> rows;
    std::string row;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        while (word.size() > width) {
            if (!row.empty()) rows.push_back(std::move(row)), row.clear();
            rows.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (!row.empty() && row.size() + 1 + word.size() > width) rows.push_back(std::move(row)), row.clear();
        if (!row.empty()) row += ' ';
        row += word;
    }
    if (!row.empty()) rows.push_back(row);
    return rows;
}

bool guided_command(const Interface& interface, int16_t command) { return interface.command_fired(command); }

}  // namespace

GuidedGame::GuidedGame(ScreenContext& context, World& world, GameStore& store,
                       std::function<void(ViewScreen*)> high_scores)
    : context_(context), world_(world), store_(store), high_scores_(std::move(high_scores)) {
    world_.record_events = true;
    world_.events.clear();
    log.summary().cave_name = world_.map.cave_name;
    log.summary().resumed = !world_.naming_mode;
    if (kobold_index(world_, world_.selected_kobold) < 0 && !world_.kobolds.empty())
        world_.selected_kobold = world_.kobolds.front()->id;
}

GuidedGame::~GuidedGame() {
    world_.record_events = false;
    world_.events.clear();
}

bool GuidedGame::draw_over(GameScreen& /*screen*/) {
    World& world = world_;
    Interface& interface = context_.interface;
    draw_guidance();
    context_.screen.present();

    if (!world.naming_mode && world.described_critter == -1 && !world.hurl_mode) {
        if (guided_command(interface, HELP) || guided_command(interface, HELP_ALTERNATE)) {
            interface.consume_key_event();
            interface.place_screen(std::make_unique<HelpScreen>(context_), OnTop, nullptr);
            return true;
        }
        if (guided_command(interface, MESSAGE_HISTORY)) {
            interface.consume_key_event();
            interface.place_screen(std::make_unique<MessageHistoryScreen>(context_, log), OnTop, nullptr);
            return true;
        }
    }
    return false;
}

void GuidedGame::before_commands() {
    const Interface& interface = context_.interface;
    if (interface.current.key != 0 || interface.pointer_clicked()) log.clear_line();
    selected_index_ = kobold_index(world_, world_.selected_kobold);
    naming_ = world_.naming_mode != 0;
}

void GuidedGame::after_commands(bool turn_ran) {
    if (naming_ && !world_.naming_mode) log.summary().cave_name = world_.map.cave_name;
    if (turn_ran) log.turn_passed();
    log.take_events(world_);
    reselect_after_death(selected_index_);
}

void GuidedGame::reselect_after_death(int32_t previous_index) {
    World& world = world_;
    if (previous_index < 0 || world.kobolds.empty()) return;
    if (kobold_index(world, world.selected_kobold) >= 0) return;
    const size_t next = std::min(static_cast<size_t>(previous_index), world.kobolds.size() - 1);
    const int32_t dead = world.selected_kobold;
    // Set directly: the selection sound would draw a random variant.
    world.selected_kobold = world.kobolds[next]->id;
    log.add(MessageLog::kobold_name(dead) + " is dead; " + MessageLog::kobold_name(world.selected_kobold) +
            " is selected.");
}

void draw_selection_status(ScreenBuffer& screen, int32_t kobold_id) {
    constexpr int32_t ROW = ScreenBuffer::ROWS - 1;
    int32_t room = ScreenBuffer::COLUMNS;
    for (int32_t x = ScreenBuffer::COLUMNS - 1; x >= 0; --x) {
        if (screen.cell(x, ROW).glyph != ' ') {
            room = ScreenBuffer::COLUMNS - x - 2;
            break;
        }
    }
    const std::string name = MessageLog::kobold_name(kobold_id);
    const size_t hash = name.find('#');
    const std::string number = hash == std::string::npos ? name : name.substr(hash);
    for (const std::string& text : {"Selected: " + name, name, number}) {
        if (static_cast<int32_t>(text.size()) > room) continue;
        screen.set_colour(6, 0, 1);
        screen.move_cursor(ROW, ScreenBuffer::COLUMNS - static_cast<int32_t>(text.size()));
        screen.print(text);
        return;
    }
}

void GuidedGame::draw_guidance() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    if (world.naming_mode) return;

    // The selected kobold on a brown ground, steady, whatever it holds.
    for (const auto& unit : world.units) {
        if (unit->kind != UnitKind::Kobold || unit->link != world.selected_kobold) continue;
        if (unit->x < 0 || unit->x >= ScreenBuffer::COLUMNS || unit->y < 0 || unit->y >= 23) break;
        ScreenCell& cell = screen.screen_cells[unit->x * ScreenBuffer::ROWS + unit->y];
        cell.bg = 6;
        if (cell.fg == 6 || cell.fg == 0) {
            cell.fg = 0;
            cell.bright = 0;
        }
        break;
    }
    if (kobold_index(world, world.selected_kobold) >= 0) draw_selection_status(screen, world.selected_kobold);

    std::string joined;
    for (const std::string& message : log.line()) joined += (joined.empty() ? "" : "  ") + message;
    if (joined.empty()) return;
    std::vector<std::string> rows = wrap(joined, ScreenBuffer::COLUMNS);
    if (rows.size() > static_cast<size_t>(MESSAGE_ROWS))
        rows.erase(rows.begin(), rows.end() - MESSAGE_ROWS);
    for (size_t r = 0; r < rows.size(); ++r) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(static_cast<int32_t>(r), 0);
        rows[r].resize(ScreenBuffer::COLUMNS, ' ');
        screen.print(rows[r]);
    }
}

bool GuidedGame::end_game(GameScreen& screen) {
    // The end of the game first, exactly as ever: the adventurers retire
    // into the high-score file, then the save goes. The killers are named
    // after that, as the roll keeps them: retiring can promote them.
    std::string cave = log.summary().cave_name;
    if (cave.empty()) cave = world_.map.cave_name;
    world_.leave_game();
    log.name_killers(world_);
    GameSummary summary = log.summary();
    summary.cave_name = cave;
    context_.interface.place_screen(std::make_unique<GameOverScreen>(context_, std::move(summary), high_scores_),
                                    BelowAnchor, &screen);
    screen.state = Close;
    return true;
}

// --- Help --------------------------------------------------------------------

void HelpScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.print_centred_title("  Help  ");
    struct Line {
        int16_t command;
        const char* what;
    };
    static constexpr Line KEYS[] = {
        {CURSOR_UP, "move up; the other ways:"},
        {SELECT_KOBOLD_UP, "select the next kobold"},
        {SELECT_KOBOLD_DOWN, "select the previous kobold"},
        {WAIT, "wait a turn"},
        {WAIT_FOR_ADVENTURER, "wait for an adventurer"},
        {PICK_UP_CRITTER, "pick up a critter"},
        {DROP_CRITTER, "drop the critter"},
        {DESCRIBE_HELD_CRITTER, "look at the critter"},
        {THROW_CRITTER, "throw it (then choose, Enter)"},
        {COVER_TRAP, "cover the open pit"},
        {MESSAGE_HISTORY, "message history"},
        {HELP, "this help"},
        {OPTIONS, "options: keys, save and quit"},
        {TOGGLE_FULLSCREEN, "window or full screen"},
        {LEAVESCREEN, "leave a screen, stop waiting"},
    };
    int32_t row = 2;
    for (const Line& line : KEYS) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(row, 1);
        print_command_key(context_, line.command);
        screen.set_colour(7, 0, 0);
        screen.move_cursor(row, 14);
        screen.print(line.what);
        ++row;
        if (line.command == CURSOR_UP) {
            screen.move_cursor(row, 14);
            for (int16_t direction : {CURSOR_DOWN, CURSOR_LEFT, CURSOR_RIGHT, CURSOR_UPLEFT, CURSOR_UPRIGHT,
                                      CURSOR_DOWNLEFT, CURSOR_DOWNRIGHT}) {
                print_command_key(context_, direction);
                screen.print(" ");
            }
            ++row;
        }
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(row + 1, 1);
    screen.print("The mouse selects a kobold or a throw target.");

    struct Glyph {
        uint8_t glyph;
        int16_t fg, bg;
        uint8_t bright;
        const char* what;
    };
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
    screen.move_cursor(row + 1, 48);
    screen.print("Top rows: the latest messages.");
    screen.move_cursor(23, 1);
    screen.set_colour(7, 0, 1);
    print_command_key(context_, LEAVESCREEN);
    screen.print(" goes back to the game.");
    screen.present();

    if (interface.command_fired(LEAVESCREEN) || interface.command_fired(HELP) ||
        interface.command_fired(HELP_ALTERNATE) || interface.command_fired(SELECT) || interface.pointer_clicked()) {
        interface.consume_key_event();
        state = Close;
    }
}

// --- Message history -----------------------------------------------------------

MessageHistoryScreen::MessageHistoryScreen(ScreenContext& context, const MessageLog& log)
    : context_(context), log_(log) {
    scroll = std::max<int32_t>(0, static_cast<int32_t>(log_.history().size()) - PAGE);
}

void MessageHistoryScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.print_centred_title("  Messages  ");
    const auto& history = log_.history();
    const int32_t count = static_cast<int32_t>(history.size());
    if (count == 0) {
        screen.set_colour(7, 0, 0);
        screen.move_cursor(2, 1);
        screen.print("Nothing has happened yet.");
    }
    for (int32_t i = 0; i < PAGE && scroll + i < count; ++i) {
        const LoggedMessage& message = history[static_cast<size_t>(scroll + i)];
        screen.set_colour(7, 0, 0);
        screen.move_cursor(i + 1, 0);
        std::string turn = int_to_text(message.turn);
        turn.insert(0, turn.size() < 6 ? 6 - turn.size() : 0, ' ');
        screen.print(turn + "  ");
        screen.set_colour(7, 0, 1);
        std::string text = message.text;
        if (text.size() > 72) text.resize(72);
        screen.print(text);
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(24, 0);
    screen.print("Turn and message; ");
    print_command_key(context_, STANDARDSCROLL_UP);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_DOWN);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_PAGEUP);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_PAGEDOWN);
    screen.print(" scroll, ");
    print_command_key(context_, LEAVESCREEN);
    screen.print(" goes back.");
    screen.present();

    if (count > 0) interface.menu_move(scroll, 0, count - 1, PAGE, true);
    if (interface.command_fired(LEAVESCREEN) || interface.command_fired(MESSAGE_HISTORY)) {
        interface.consume_key_event();
        state = Close;
    }
}

// --- Game over -------------------------------------------------------------------

void GameOverScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.print_centred_title("  The Last Kobold Has Fallen  ");
    int32_t row = 3;
    auto line = [&](const std::string& text, uint8_t bright) {
        screen.set_colour(7, 0, bright);
        screen.move_cursor(row++, 4);
        screen.print(text.size() > 74 ? text.substr(0, 74) : text);
    };
    line("My kobolds lived in " + (summary_.cave_name.empty() ? std::string("a nameless cave") : summary_.cave_name) + ".", 1);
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
        for (size_t i = 0; i < summary_.kobold_killers.size() && row < 22; ++i) line("  " + summary_.kobold_killers[i], 0);
    }
    screen.set_colour(7, 0, 1);
    screen.move_cursor(23, 4);
    print_command_key(context_, SELECT);
    screen.print(" or a click: the high scores.  ");
    print_command_key(context_, LEAVESCREEN);
    screen.print(": the title.  R: watch it again.");
    screen.present();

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
    } else if (interface.current.key == core::VKEY_A + ('R' - 'A') && context_.watch_last_game) {
        // Watched in the viewer; leaving it comes back to the title.
        interface.consume_key_event();
        context_.watch_last_game();
        state = Close;
    }
}

void open_guided_game_screen(ScreenContext& context, World& world, GameStore& store,
                             std::function<void(ViewScreen*)> high_scores, ScreenPlacement placement, ViewScreen* anchor) {
    auto screen = std::make_unique<GameScreen>(context, world, store);
    screen->set_overlay(std::make_unique<GuidedGame>(context, world, store, std::move(high_scores)));
    context.interface.place_screen(std::move(screen), placement, anchor);
}

}  // namespace bm
