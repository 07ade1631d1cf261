#include "screens/guided_game_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/cave_view.h"
#include "screens/game_over_screen.h"
#include "screens/game_screen.h"
#include "screens/help_screen.h"
#include "screens/look_box.h"
#include "screens/message_history_screen.h"
#include "screens/options_screen.h"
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
    for (const Said& part : parts)
        width += part.command >= 0 ? command_key_name(context.interface, part.command).size() : part.text.size();
    return static_cast<int32_t>(std::min<size_t>(width, ScreenBuffer::COLUMNS));
}

void print_said(ScreenContext& context, const std::vector<Said>& parts) {
    for (const Said& part : parts) {
        if (part.command >= 0) print_command_key(context, part.command);
        else context.screen.print(part.text);
    }
}

// Danger in light red, success in light green, the rest in white: bright
// entries of every palette, each far from black.
void set_tone_colour(ScreenBuffer& screen, MessageTone tone) {
    switch (tone) {
        case MessageTone::Danger: screen.set_colour(4, 0, 1); break;
        case MessageTone::Success: screen.set_colour(2, 0, 1); break;
        case MessageTone::Neutral: screen.set_colour(7, 0, 1); break;
    }
}

}  // namespace

GuidedGameScreen::GuidedGameScreen(ScreenContext& context, World& world, GameStore&,
                                   std::function<void(ViewScreen*)> high_scores, Hints* hints, AccountShelf* accounts)
    : context_(context), world_(world), high_scores_(std::move(high_scores)), hints_(hints), accounts_(accounts) {
    world_.open_game();
    world_.record_events = true;
    world_.events.clear();
    log.summary().cave_name = world_.map.cave_name;
    log.summary().resumed = !world_.naming();
    if (accounts_) {
        if (accounts_->resumed && !world_.naming()) log.resume(*accounts_->resumed);
        accounts_->resumed.reset();
        // Asked only while this screen lives: the shelf may outlive it, or
        // be gone before it (the program's end), so the screen never
        // touches the shelf again.
        accounts_->current = [this, alive = std::weak_ptr<bool>(alive_)]() -> std::optional<GameAccount> {
            if (alive.expired()) return std::nullopt;
            return log.account();
        };
    }
    if (kobold_index(world_, world_.selected_kobold) < 0 && !world_.kobolds.empty())
        world_.selected_kobold = world_.kobolds.front()->id;
}

GuidedGameScreen::~GuidedGameScreen() {
    world_.record_events = false;
    world_.events.clear();
}

void GuidedGameScreen::logic() {
    context_.stop_song();
    if (world_.kobolds.empty()) {
        end_game();
        return;
    }
    // What the drawing takes from the clock and the random numbers is taken
    // as the frame begins, where the classic screen's drawing takes it: a
    // recording holds the game's every reading in order.
    frame_tick_ = context_.tick_count();
    cursor_tick_ = world_.naming() ? context_.tick_count() : frame_tick_;
    flicker_ = target_flickers(world_);
    follow_pointer();
    if (open_screens()) return;
    play();
    if (state != Active) return;
    draw();
}

bool GuidedGameScreen::open_screens() {
    Interface& interface = context_.interface;
    if (world_.naming() || world_.describing() || world_.hurling()) return false;
    const bool help = interface.command_fired(HELP) || interface.command_fired(HELP_ALTERNATE);
    const bool history = interface.command_fired(MESSAGE_HISTORY);
    if (!help && !history) return false;
    // The cave as it stands stays under the screen until it draws.
    draw();
    interface.consume_key_event();
    if (help) open_help_screen(context_, OnTop, nullptr);
    else open_message_history_screen(context_, log, OnTop, nullptr);
    return true;
}

void GuidedGameScreen::play() {
    World& world = world_;
    Interface& interface = context_.interface;
    if (interface.current.key != 0 || interface.pointer_clicked()) log.clear_line();
    const int32_t selected_index = kobold_index(world, world.selected_kobold);
    const bool naming = world.naming();
    if (naming && interface.command_fired(LEAVESCREEN)) {
        // A player who chose Play by mistake goes back, the game unbegun.
        interface.consume_key_event();
        world.leave_unnamed_game();
        state = Close;
        return;
    }
    if (look_commands()) {
        // The look takes the keys; the cave goes on as it was (a wait's turns).
        const bool turn = world.turn_pending != 0;
        if (turn) world.run_turn();
        if (turn) log.turn_passed();
        give_hints();
        reselect_after_death(selected_index);
        return;
    }
    // Any key or click ends a walk; a click on a cell may begin the next.
    const bool input = interface.current.key != 0 || interface.pointer_clicked();
    if (input) travel_.on = false;
    if (interface.current.key != 0) travel_.asked = false;
    if (travel_.on) {
        if (travel_.frames_to_step > 0) --travel_.frames_to_step;
        else travel(selected_index);
    } else {
        handle_commands(world, interface);
    }
    if (interface.pointer_clicked() && !travel_.on) begin_travel();
    const bool turn = world.turn_pending != 0;
    if (turn) world.run_turn();
    if (travel_.on && turn) check_travel();
    if (naming && !world.naming()) {
        log.summary().cave_name = world.map.cave_name;
        // A new game: the goal and where the rest is told, before anything happens.
        log.add("Keep kobolds alive: trap adventurers in pits and throw bugs at them.");
        log.add(command_key_name(interface, HELP) + " or " + command_key_name(interface, HELP_ALTERNATE) +
                ": how to play and the keys.");
    }
    if (turn) log.turn_passed();
    give_hints();
    reselect_after_death(selected_index);
}

void GuidedGameScreen::give_hints() {
    World& world = world_;
    bool wanted[HINT_COUNT] = {};
    for (const GameEvent& event : world.events) {
        if (event.kind == EventKind::KoboldPicksUp) wanted[static_cast<size_t>(Hint::PickedUp)] = true;
        if (event.kind == EventKind::KoboldCovers) wanted[static_cast<size_t>(Hint::PitCovered)] = true;
        if (event.kind == EventKind::AdventurerKills) wanted[static_cast<size_t>(Hint::KoboldKilled)] = true;
    }
    if (!world.naming() && !world.adventurers_in_view().empty())
        wanted[static_cast<size_t>(Hint::AdventurerInView)] = true;
    log.take_events(world);
    if (!hints_) return;
    const Interface& interface = context_.interface;
    auto key = [&](int16_t command) { return command_key_name(interface, command); };
    const std::string said[HINT_COUNT] = {
        "Hint: " + key(THROW_CRITTER) + " throws it at an adventurer in sight, " + key(DROP_CRITTER) + " drops it.",
        "Hint: adventurers that never saw this pit open fall in; what is inside stings.",
        "Hint: adventurers hunt the kobolds they see: hide, or lead them over a pit.",
        "Hint: adventurers kill by stepping onto kobolds: keep a covered pit between.",
    };
    for (size_t i = 0; i < HINT_COUNT; ++i)
        if (wanted[i] && hints_->first_time(static_cast<Hint>(i))) log.add(said[i], MessageTone::Neutral, 7);
}

void GuidedGameScreen::reselect_after_death(int32_t previous_index) {
    World& world = world_;
    if (previous_index < 0 || world.kobolds.empty()) return;
    if (kobold_index(world, world.selected_kobold) >= 0) return;
    const size_t next = std::min(static_cast<size_t>(previous_index), world.kobolds.size() - 1);
    const int32_t dead = world.selected_kobold;
    // Set directly: the selection sound would draw a random variant.
    world.selected_kobold = world.kobolds[next]->id;
    log.add(
        MessageLog::kobold_name(dead) + " is dead; " + MessageLog::kobold_name(world.selected_kobold) + " is selected.",
        MessageTone::Danger, 0);
}

bool GuidedGameScreen::look_commands() {
    Interface& interface = context_.interface;
    const bool playing = world_.mode == WorldMode::Playing || world_.mode == WorldMode::Waiting;
    if (!look_.on) {
        if (!playing || !interface.command_fired(LOOK)) return false;
        look_.on = true;
        travel_.on = false;
        look_.x = 0;
        look_.y = 0;
        for (const auto& unit : world_.units)
            if (unit->kind == UnitKind::Kobold && unit->link == world_.selected_kobold)
                look_.x = unit->x, look_.y = unit->y;
        return true;
    }
    if (!playing || interface.command_fired(LOOK) || interface.command_fired(LEAVESCREEN) ||
        interface.command_fired(SELECT)) {
        look_.on = false;
        return true;
    }
    const Step step = cursor_direction(interface);
    look_.x = static_cast<int16_t>(std::clamp(look_.x + step.dx, 0, MAP_WIDTH - 1));
    look_.y = static_cast<int16_t>(std::clamp(look_.y + step.dy, 0, MAP_HEIGHT - 1));
    return true;
}

void GuidedGameScreen::follow_pointer() {
    // The box follows a pointer that rests on a cell, once it has moved in
    // the game (the click that chose Play leaves it somewhere over the cave).
    const PointerCell cell = context_.interface.pointer_cell();
    if (!pointer_.known) {
        pointer_ = {true, false, cell.column, cell.row, frame_tick_};
    } else if (cell.column != pointer_.column || cell.row != pointer_.row) {
        pointer_ = {true, true, cell.column, cell.row, frame_tick_};
    }
}

void GuidedGameScreen::begin_travel() {
    World& world = world_;
    const PointerCell cell = context_.interface.pointer_cell();
    if (world.mode != WorldMode::Playing || world.turn_pending || cell.row < 0 || cell.row >= MAP_HEIGHT ||
        cell.column < 0)
        return;
    // A click on a kobold selects it; a walk goes to an empty cell.
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold && unit->x == cell.column && unit->y == cell.row) return;
    const int32_t selected = kobold_index(world, world.selected_kobold);
    if (selected < 0) return;
    if (world.map.visibility_at(cell.column, cell.row) == 0 ||
        CaveMap::is_wall(world.map.cell(cell.column, cell.row))) {
        world.travel_step(world.selected_kobold, cell.column, cell.row);  // says there is no way there
        return;
    }
    // The first click on a cell asks, the second on the same cell walks: a
    // stray click never sends a kobold off (and games played before walks
    // existed, whose clicks did nothing, replay as they were played).
    if (!travel_.asked || travel_.x != cell.column || travel_.y != cell.row) {
        travel_ = {false, true, cell.column, cell.row, world.selected_kobold, {}};
        log.add("Click there again to walk " + MessageLog::kobold_name(world.selected_kobold) + " there.");
        return;
    }
    travel_ = {true, false, cell.column, cell.row, world.selected_kobold, world.adventurers_in_view()};
    travel(selected);
}

void GuidedGameScreen::travel(int32_t selected_index) {
    World& world = world_;
    // The walk is the walker's; once it is gone (the next kobold selected in
    // its place does not take it up), or the game waits or aims, it is over.
    if (selected_index < 0 || world.selected_kobold != travel_.walker || world.mode != WorldMode::Playing ||
        !world.travel_step(world.selected_kobold, travel_.x, travel_.y))
        travel_.on = false;
    travel_.frames_to_step = TRAVEL_STEP_FRAMES - 1;
}

void GuidedGameScreen::check_travel() {
    World& world = world_;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold && unit->link == world.selected_kobold && unit->x == travel_.x &&
            unit->y == travel_.y)
            travel_.on = false;  // there
    for (const int32_t seen : world.adventurers_in_view()) {
        if (std::find(travel_.seen.begin(), travel_.seen.end(), seen) != travel_.seen.end()) continue;
        const Adventurer* adventurer = world.find_adventurer(seen);
        log.add(MessageLog::kobold_name(world.selected_kobold) + " stops: " +
                    (adventurer ? adventurer->full_name() : std::string("an adventurer")) + " comes into view.",
                MessageTone::Danger, 4);
        travel_.on = false;
        return;
    }
}

void GuidedGameScreen::draw() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    draw_cave(screen, world, frame_tick_, flicker_);
    if (world.naming()) {
        // The classic prompt, as the cave's name is typed.
        screen.set_colour(7, 0, 1);
        screen.move_cursor(STATUS_ROW, 0);
        screen.print("Name your cave:");
        screen.move_cursor(MESSAGE_ROW, 0);
        const bool cursor_on = cursor_tick_ % 666 < 333;
        screen.print("\"My kobolds live in " + world.map.cave_name + (cursor_on ? "_" : " ") + ".\"");
        screen.present();
        return;
    }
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
    // The description's box over it all, the selection's ground included.
    if (world.describing()) draw_description(screen, world);
    draw_status_row();
    draw_message_row();
    draw_look();
    screen.present();
}

void GuidedGameScreen::draw_look() {
    ScreenBuffer& screen = context_.screen;
    int32_t x = -1, y = -1;
    constexpr uint32_t REST_MS = 300;
    if (look_.on) {
        x = look_.x, y = look_.y;
        // The cursor: the cell on a cyan ground, whatever stands there (rock
        // all cyan).
        ScreenCell& cell = screen.screen_cells[x * ScreenBuffer::ROWS + y];
        cell.bg = 3;
        if (cell.glyph == 219 || cell.fg == 3) cell.fg = 0;
    } else if (pointer_.moved && pointer_.row >= 0 && pointer_.row < MAP_HEIGHT && pointer_.column >= 0 &&
               frame_tick_ - pointer_.since >= REST_MS &&
               world_.map.visibility_at(pointer_.column, pointer_.row) != 0 &&
               (world_.mode == WorldMode::Playing || world_.mode == WorldMode::Waiting)) {
        x = pointer_.column, y = pointer_.row;
    }
    if (x < 0) return;
    draw_look_box(screen, x, y, look_words(world_, world_.look_at(x, y)));
}

void GuidedGameScreen::draw_status_row() {
    World& world = world_;
    const StatusFacts facts = status_facts(world, context_.interface.pointer_cell());
    const GameStatus words = status_words(world, facts);
    auto piece = [](const StatusText& text, std::vector<std::string> forms) {
        if (text.text.empty()) forms.clear();
        return StatusPiece{std::move(forms), text.fg, text.bg, text.bright, false};
    };
    std::vector<StatusPiece> pieces;
    pieces.push_back(piece(words.who, {words.who.text}));
    if (kobold_index(world, world.selected_kobold) >= 0) {
        const std::string name = MessageLog::kobold_name(world.selected_kobold);
        const size_t hash = name.find('#');
        pieces.push_back(
            {{"Selected: " + name, name, hash == std::string::npos ? name : name.substr(hash)}, 6, 0, 1, true});
    }
    if (!facts.hurling) {
        const std::string shut_in =
            facts.shut_in > 0 ? "Covered Pit (" + int_to_text(facts.shut_in) + ")" : words.pit.text;
        pieces.push_back(piece(words.pit, {words.pit.text, shut_in, "Pit"}));
        const std::string carried = facts.carried ? facts.carried->name : std::string("Critter");
        pieces.push_back(piece(words.carrying, {words.carrying.text, carried, cut_at_word(carried, 12)}));
        const std::string count = int_to_text(facts.on_ground);
        pieces.push_back(piece(words.ground, {words.ground.text, count + " On Ground", count + " Here"}));
    }
    // The turns of this sitting, at the right beside the selection; the
    // first to go when the row is full.
    pieces.push_back(
        {{"Turn " + int_to_text(log.summary().turns), "T" + int_to_text(log.summary().turns)}, 7, 0, 0, true});

    ScreenBuffer& screen = context_.screen;
    screen.set_colour(7, 0, 0);
    screen.move_cursor(STATUS_ROW, 0);
    screen.print(std::string(ScreenBuffer::COLUMNS, ' '));
    for (const PlacedText& text : fold_status_row(pieces, ScreenBuffer::COLUMNS)) {
        screen.set_colour(text.fg, text.bg, text.bright);
        screen.move_cursor(STATUS_ROW, text.column);
        screen.print(text.text);
    }
}

void GuidedGameScreen::draw_message_row() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    int32_t column = 0;
    screen.set_colour(7, 0, 0);
    screen.move_cursor(MESSAGE_ROW, 0);
    screen.print(std::string(ScreenBuffer::COLUMNS, ' '));
    screen.move_cursor(MESSAGE_ROW, 0);
    if (world.waiting() || travel_.on) {
        // The wait (a turn a frame) or the walk (a step every few) runs
        // until an adventurer shows: say so, and how to stop it.
        const std::vector<Said> notice = {
            {world.waiting() ? "Waiting for an adventurer - " : "Walking there - "}, {"", LEAVESCREEN}, {" stops."}};
        screen.set_colour(6, 0, 1);
        print_said(context_, notice);
        column = said_width(context_, notice) + GAP;
        // A key named past the row's end leaves the wait's messages to the history.
        if (column >= ScreenBuffer::COLUMNS) return;
    } else if (log.line().empty() && (world.hurling() || world.describing() || look_.on)) {
        std::vector<Said> hint;
        if (look_.on)
            hint = {{"Looking: "},     {"", CURSOR_UP},       {", "}, {"", CURSOR_DOWN}, {"... move the cursor  "},
                    {"", LEAVESCREEN}, {": back to the cave"}};
        else if (world.hurling())
            hint = {{"", SELECT_KOBOLD_UP}, {", "},        {"", SELECT_KOBOLD_DOWN}, {" or a click: target  "},
                    {"", SELECT},           {": throw  "}, {"", LEAVESCREEN},        {": don't throw"}};
        else hint = {{"", LEAVESCREEN}, {": back to the cave"}};
        screen.set_colour(7, 0, 0);
        print_said(context_, hint);
        return;
    }
    const int32_t key_width = static_cast<int32_t>(command_key_name(context_.interface, MESSAGE_HISTORY).size());
    const MessageRow row = lay_out_messages(log.line(), log.line_overflow(), ScreenBuffer::COLUMNS - column, key_width);
    // Each message in the colour of what it means, as far as the row shows it.
    size_t start = 0;
    for (size_t i = 0; i < log.line().size() && start < row.text.size(); ++i) {
        set_tone_colour(screen, log.line_tone(i));
        screen.move_cursor(MESSAGE_ROW, column + static_cast<int32_t>(start));
        screen.print(row.text.substr(start, log.line()[i].size()));
        start += log.line()[i].size() + GAP;
    }
    const int32_t marker_column = ScreenBuffer::COLUMNS - static_cast<int32_t>(row.more.size()) - key_width;
    if (row.more.empty() || marker_column < 0) return;
    screen.set_colour(6, 0, 1);
    screen.move_cursor(MESSAGE_ROW, marker_column);
    screen.print(row.more);
    print_command_key(context_, MESSAGE_HISTORY);
}

void GuidedGameScreen::end_game() {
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
                                    BelowAnchor, this);
    state = Close;
}

void open_guided_game_screen(ScreenContext& context, World& world, GameStore& store,
                             std::function<void(ViewScreen*)> high_scores, ScreenPlacement placement,
                             ViewScreen* anchor, Hints* hints, AccountShelf* accounts) {
    context.interface.place_screen(
        std::make_unique<GuidedGameScreen>(context, world, store, std::move(high_scores), hints, accounts), placement,
        anchor);
}

}  // namespace bm
