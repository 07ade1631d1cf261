#include "screens/guided_game_screen.h"

#include <algorithm>
#include <utility>

#include "content/text.h"
#include "interface/interface.h"
#include "screens/help_screen.h"
#include "screens/options_screen.h"
#include "render/screen_buffer.h"
#include "world/game_store.h"
#include "screens/player_commands.h"
#include "world/world.h"

namespace bm {

namespace {

int32_t kobold_index(const World& world, int32_t kobold_id) {
    for (size_t i = 0; i < world.kobolds.size(); ++i)
        if (world.kobolds[i]->id == kobold_id) return static_cast<int32_t>(i);
    return -1;
}

constexpr int32_t STATUS_ROW = 23;
constexpr int32_t MESSAGE_ROW = 24;
constexpr int32_t GAP = 2;

// A row's text with the keys it names, printed in the keys' colour.
struct Said {
    std::string text;
    int16_t command = -1;
};

int32_t said_width(ScreenContext& context, const std::vector<Said>& parts) {
    size_t width = 0;
    for (const Said& part : parts) width += part.command >= 0 ? command_key_name(context.interface, part.command).size() : part.text.size();
    return static_cast<int32_t>(std::min<size_t>(width, ScreenBuffer::COLUMNS));
}

void print_said(ScreenContext& context, const std::vector<Said>& parts) {
    for (const Said& part : parts) {
        if (part.command >= 0) print_command_key(context, part.command);
        else context.screen.print(part.text);
    }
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

bool GuidedGame::draw_over(GameScreen& screen) {
    World& world = world_;
    Interface& interface = context_.interface;
    draw_guidance(screen);
    context_.screen.present();

    if (!world.naming_mode && world.described_critter == -1 && !world.hurl_mode) {
        if (guided_command(interface, HELP) || guided_command(interface, HELP_ALTERNATE)) {
            interface.consume_key_event();
            open_help_screen(context_, OnTop, nullptr);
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

std::string cut_at_word(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    size_t end = text.rfind(' ', width);
    while (end != std::string::npos && end > 0 && text[end - 1] == ' ') --end;
    if (end == std::string::npos || end == 0) return text.substr(0, width);
    return text.substr(0, end);
}

std::vector<PlacedText> fold_status_row(const std::vector<StatusPiece>& pieces, int32_t width) {
    // How far each piece is shortened: an index into its forms, past them
    // when it is left out.
    std::vector<size_t> form(pieces.size(), 0);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].forms.empty() || pieces[i].forms[0].empty()) form[i] = pieces[i].forms.size();
    auto shown = [&](size_t i) { return form[i] < pieces[i].forms.size(); };
    auto needed = [&] {
        int64_t total = 0;
        bool any = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!shown(i)) continue;
            total += static_cast<int64_t>(pieces[i].forms[form[i]].size()) + (any ? GAP : 0);
            any = true;
        }
        return total;
    };
    while (needed() > width) {
        bool changed = false;
        for (size_t i = pieces.size(); i-- > 1 && !changed;)
            if (shown(i) && form[i] + 1 < pieces[i].forms.size()) ++form[i], changed = true;
        for (size_t i = pieces.size(); i-- > 1 && !changed;)
            if (shown(i)) form[i] = pieces[i].forms.size(), changed = true;
        if (!changed) break;
    }

    std::vector<PlacedText> placed;
    int32_t left = 0, limit = width;  // the left pieces end before `limit`
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!shown(i) || !pieces[i].at_right) continue;
        const std::string& text = pieces[i].forms[form[i]];
        const int32_t column = limit - static_cast<int32_t>(text.size());
        if (column < 0) continue;
        placed.push_back({column, text, pieces[i].fg, pieces[i].bg, pieces[i].bright});
        limit = column - GAP;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!shown(i) || pieces[i].at_right) continue;
        const int32_t room = limit - left - (left > 0 ? GAP : 0);
        if (room <= 0) break;
        std::string text = cut_at_word(pieces[i].forms[form[i]], static_cast<size_t>(room));
        if (left > 0) left += GAP;
        placed.push_back({left, text, pieces[i].fg, pieces[i].bg, pieces[i].bright});
        left += static_cast<int32_t>(text.size());
    }
    return placed;
}

MessageRow lay_out_messages(const std::vector<std::string>& messages, int32_t unlisted, int32_t width,
                            int32_t key_width) {
    const int64_t count = static_cast<int64_t>(messages.size()) + std::max(unlisted, 0);
    auto marker = [&](int64_t hidden) { return hidden > 0 ? "+" + std::to_string(hidden) + " more: " : std::string(); };
    auto marker_width = [&](const std::string& more) {
        return more.empty() ? int64_t{0} : static_cast<int64_t>(more.size()) + key_width + GAP;
    };
    std::string joined;
    std::vector<size_t> ends;  // where each message ends in `joined`
    for (const std::string& message : messages) {
        if (!joined.empty()) joined += std::string(GAP, ' ');
        joined += message;
        ends.push_back(joined.size());
        if (joined.size() > static_cast<size_t>(std::max(width, 0))) break;
    }
    for (size_t k = ends.size(); k-- > 0;) {
        const std::string more = marker(count - static_cast<int64_t>(k) - 1);
        if (static_cast<int64_t>(ends[k]) + marker_width(more) <= width) return {joined.substr(0, ends[k]), more};
    }
    if (messages.empty()) return {std::string(), marker(count)};
    // Not even the first fits whole: its start, cut at a word, and the marker.
    std::string more = marker(count - 1);
    if (more.empty()) more = "more: ";
    const int64_t room = width - marker_width(more) - 3;
    if (room <= 0) return {std::string(), more};
    return {cut_at_word(messages.front(), static_cast<size_t>(room)) + "...", more};
}

void GuidedGame::draw_guidance(GameScreen& game_screen) {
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
    screen.set_colour(7, 0, 0);
    for (int32_t row : {STATUS_ROW, MESSAGE_ROW}) {
        screen.move_cursor(row, 0);
        screen.print(std::string(ScreenBuffer::COLUMNS, ' '));
    }
    draw_status_row(game_screen);
    draw_message_row();
}

void GuidedGame::draw_status_row(GameScreen& game_screen) {
    World& world = world_;
    const GameStatus status = game_screen.status();
    auto piece = [](const StatusText& text, std::vector<std::string> forms) {
        if (text.text.empty()) forms.clear();
        return StatusPiece{std::move(forms), text.fg, text.bg, text.bright, false};
    };
    std::vector<StatusPiece> pieces;
    pieces.push_back(piece(status.who, {status.who.text}));
    if (kobold_index(world, world.selected_kobold) >= 0) {
        const std::string name = MessageLog::kobold_name(world.selected_kobold);
        const size_t hash = name.find('#');
        pieces.push_back({{"Selected: " + name, name, hash == std::string::npos ? name : name.substr(hash)}, 6, 0, 1, true});
    }
    if (!world.hurl_mode) {
        std::string short_pit = status.pit.text;
        const size_t with = short_pit.find(" with ");
        if (with != std::string::npos) short_pit = short_pit.substr(0, with) + " (" + short_pit.substr(with + 6, short_pit.find(' ', with + 6) - with - 6) + ")";
        pieces.push_back(piece(status.pit, {status.pit.text, short_pit, "Pit"}));
        const std::string carried = status.carrying.text.substr(std::min<size_t>(9, status.carrying.text.size()));
        pieces.push_back(piece(status.carrying, {status.carrying.text, carried, cut_at_word(carried, 12)}));
        const std::string count = status.ground.text.substr(0, status.ground.text.find(' '));
        pieces.push_back(piece(status.ground, {status.ground.text, count + " On Ground", count + " Here"}));
    }
    ScreenBuffer& screen = context_.screen;
    for (const PlacedText& text : fold_status_row(pieces, ScreenBuffer::COLUMNS)) {
        screen.set_colour(text.fg, text.bg, text.bright);
        screen.move_cursor(STATUS_ROW, text.column);
        screen.print(text.text);
    }
}

void GuidedGame::draw_message_row() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    int32_t column = 0;
    screen.move_cursor(MESSAGE_ROW, 0);
    if (world.waiting_for_adventurer) {
        // The wait runs a turn a frame until an adventurer shows: say so,
        // and how to stop it.
        const std::vector<Said> notice = {{"Waiting for an adventurer - "}, {"", LEAVESCREEN}, {" stops."}};
        screen.set_colour(6, 0, 1);
        print_said(context_, notice);
        column = said_width(context_, notice) + GAP;
        // A key named past the row's end leaves the wait's messages to the history.
        if (column >= ScreenBuffer::COLUMNS) return;
    } else if (log.line().empty() && (world.hurl_mode || world.described_critter != -1)) {
        std::vector<Said> hint;
        if (world.hurl_mode)
            hint = {{"", SELECT_KOBOLD_UP}, {", "}, {"", SELECT_KOBOLD_DOWN}, {" or a click: target  "},
                    {"", SELECT}, {": throw  "}, {"", LEAVESCREEN}, {": don't throw"}};
        else
            hint = {{"", LEAVESCREEN}, {": back to the cave"}};
        screen.set_colour(7, 0, 0);
        print_said(context_, hint);
        return;
    }
    const int32_t key_width = static_cast<int32_t>(command_key_name(context_.interface, MESSAGE_HISTORY).size());
    const MessageRow row =
        lay_out_messages(log.line(), log.line_overflow(), ScreenBuffer::COLUMNS - column, key_width);
    screen.set_colour(7, 0, 1);
    screen.move_cursor(MESSAGE_ROW, column);
    if (!row.text.empty()) screen.print(row.text);
    const int32_t marker_column = ScreenBuffer::COLUMNS - static_cast<int32_t>(row.more.size()) - key_width;
    if (row.more.empty() || marker_column < 0) return;
    screen.set_colour(6, 0, 1);
    screen.move_cursor(MESSAGE_ROW, marker_column);
    screen.print(row.more);
    print_command_key(context_, MESSAGE_HISTORY);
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
    screen.print(": the title.  ");
    print_command_key(context_, WATCH_AGAIN);
    screen.print(": watch it again.");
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
    } else if (interface.command_fired(WATCH_AGAIN) && context_.watch_last_game) {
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
