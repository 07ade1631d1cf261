#include "screens/game_screen.h"

#include <memory>

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "world/game_store.h"
#include "screens/player_commands.h"
#include "core/random.h"
#include "world/world.h"

namespace bm {

namespace {

struct Look {
    uint8_t glyph;
    int16_t fg, bg;
    uint8_t bright;
};

Look cell_look(CellKind kind, bool seen) {
    switch (kind) {
        case CellKind::Rock: return seen ? Look{219, 7, 0, 0} : Look{219, 0, 0, 1};
        case CellKind::Floor: return seen ? Look{46, 7, 0, 0} : Look{250, 0, 0, 1};
        case CellKind::OpenPit: return seen ? Look{111, 7, 0, 0} : Look{111, 0, 0, 1};
        case CellKind::CoveredPit: return seen ? Look{43, 7, 0, 0} : Look{43, 0, 0, 1};
        case CellKind::Entrance: return seen ? Look{34, 2, 0, 1} : Look{34, 2, 0, 0};
    }
    return {219, 0, 0, 1};
}

// A critter's colours, light green when its record is gone.
void set_critter_colour(ScreenBuffer& screen, const Critter* critter) {
    if (critter) screen.set_colour(critter->color_fg, critter->color_bg, static_cast<uint8_t>(critter->color_bright));
    else screen.set_colour(2, 0, 1);
}

std::string plural(int32_t count) { return count > 1 ? "s" : ""; }

}  // namespace

GameScreen::GameScreen(ScreenContext& context, World& world, GameStore& store)
    : context_(context), world_(world), store_(store) {
    world_.open_game();
}

GameScreen::~GameScreen() = default;

void GameScreen::logic() {
    World& world = world_;
    context_.stop_song();
    if (world.kobolds.empty()) {
        if (overlay_ && overlay_->end_game(*this)) return;
        // The game is over: nothing left to continue, the adventurers retire
        // and the save goes once their roll is written.
        world.leave_game();
        state = BackToBottom;
        return;
    }
    draw_game_screen();
    if (overlay_ && overlay_->draw_over(*this)) return;
    if (overlay_) overlay_->before_commands();
    const bool was_open = world.game_open();
    // Only the guided game, which has an overlay, lets the naming be left.
    handle_commands(world, context_.interface, overlay_ != nullptr);
    if (was_open && !world.game_open()) {
        // Left before it began (the guided name prompt): back to the title.
        state = Close;
        return;
    }
    const bool turn = world.turn_pending != 0;
    if (turn) world.run_turn();
    if (overlay_) overlay_->after_commands(turn);
}

void GameScreen::draw_game_screen() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    world.prune_hurl_targets();
    screen.clear_screen();
    draw_cells();

    for (const auto& unit : world.units) {
        if (unit->kind != UnitKind::Critter || !world.map.visibility_at(unit->x, unit->y)) continue;
        set_critter_colour(screen, world.find_critter(unit->link));
        screen.move_cursor(unit->y, unit->x);
        screen.put_char('*');
    }
    draw_units(draw_throw_line());
    draw_status();
    screen.present();
}

void GameScreen::draw_cells() {
    ScreenBuffer& screen = context_.screen;
    const CaveMap& map = world_.map;
    for (int32_t x = 0; x < MAP_WIDTH; ++x) {
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            const Look look = cell_look(map.cell(x, y), map.visibility_at(x, y) != 0);
            screen.move_cursor(y, x);
            screen.set_colour(look.fg, look.bg, look.bright);
            screen.put_char(look.glyph);
        }
    }
}

// The x marks from the selected kobold towards the chosen target; answers the
// target's unit id, or -1 when no throw is being aimed.
int32_t GameScreen::draw_throw_line() {
    World& world = world_;
    if (world.naming_mode || world.described_critter != -1 || !world.hurl_mode || world.hurl_targets.empty())
        return -1;
    const int32_t target_id = world.hurl_targets[static_cast<size_t>(world.hurl_choice)];
    const Unit* target = world.find_unit(target_id);
    const Unit* kobold = nullptr;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold && unit->link == world.selected_kobold) {
            kobold = unit.get();
            break;
        }
    if (kobold && target) {
        ScreenBuffer& screen = context_.screen;
        world.map.trace_line(kobold->x, kobold->y, target->x, target->y, true);
        screen.set_colour(4, 0, 0);
        for (int32_t i = 0; i < world.map.point_count; ++i) {
            screen.move_cursor(world.map.points[i].y, world.map.points[i].x);
            screen.put_char('x');
        }
    }
    return target_id;
}

void GameScreen::draw_units(int32_t throw_target) {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    const uint32_t tick = context_.tick_count();
    for (const auto& unit : world.units) {
        if (unit->kind == UnitKind::Kobold) {
            const Kobold* kobold = world.find_kobold(unit->link);
            if (!kobold) continue;
            screen.move_cursor(unit->y, unit->x);
            // A carrying kobold alternates with its critter every third of a second.
            if (kobold->carried != -1 && tick % 666 < 333) {
                set_critter_colour(screen, world.find_critter(kobold->carried));
                screen.put_char('*');
                continue;
            }
            int16_t fg = 6, bg = 0;
            uint8_t bright = 0;
            if (kobold->def) {
                fg = kobold->def->color_fg;
                bg = kobold->def->color_bg;
                bright = static_cast<uint8_t>(kobold->def->color_bright);
            }
            if (kobold->id == world.selected_kobold && tick % 500 < 100) bright = bright ? 0 : 1;
            screen.set_colour(fg, bg, bright);
            screen.put_char('k');
        } else if (unit->kind == UnitKind::Adventurer) {
            if (!world.map.visibility_at(unit->x, unit->y)) continue;
            const Adventurer* adventurer = world.find_adventurer(unit->link);
            const AdventurerDef* def = adventurer ? adventurer->def : nullptr;
            if (def) screen.set_colour(def->color_fg, def->color_bg, static_cast<uint8_t>(def->color_bright));
            else screen.set_colour(6, 0, 0);
            // The chosen target flickers.
            if (unit->id == throw_target && world.random.random_below(2) == 0) screen.set_colour(4, 0, 1);
            screen.move_cursor(unit->y, unit->x);
            screen.put_char(def ? def->glyph : '@');
        }
    }
}

namespace {

StatusText critter_status(const Critter* critter, std::string text) {
    StatusText status{std::move(text), 2, 0, 1};
    if (critter) {
        status.fg = static_cast<int16_t>(critter->color_fg);
        status.bg = static_cast<int16_t>(critter->color_bg);
        status.bright = static_cast<uint8_t>(critter->color_bright);
    }
    return status;
}

void print_status(ScreenBuffer& screen, const StatusText& status, int32_t row, int32_t column) {
    if (status.text.empty()) return;
    screen.set_colour(status.fg, status.bg, status.bright);
    screen.move_cursor(row, column);
    screen.print(status.text);
}

}  // namespace

GameStatus GameScreen::status() const {
    World& world = world_;
    if (world.naming_mode) return {};
    if (world.hurl_mode) {
        GameStatus status;
        const Unit* target = world.hurl_targets.empty()
                                 ? nullptr
                                 : world.find_unit(world.hurl_targets[static_cast<size_t>(world.hurl_choice)]);
        const Adventurer* adventurer = target ? world.find_adventurer(target->link) : nullptr;
        if (adventurer) status.who.text = "Hurling at " + adventurer->full_name();
        return status;
    }
    return look_status();
}

void GameScreen::draw_status() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    if (world.naming_mode) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(23, 0);
        screen.print("Name your cave:");
        screen.move_cursor(24, 0);
        const bool cursor_on = context_.tick_count() % 666 < 333;
        screen.print("\"My kobolds live in " + world.map.cave_name + (cursor_on ? "_" : " ") + ".\"");
        return;
    }
    const GameStatus status = this->status();
    print_status(screen, status.who, 23, 0);
    if (world.hurl_mode) return;
    print_status(screen, status.carrying, 23, 40);
    print_status(screen, status.ground, 24, 40);
    print_status(screen, status.pit, 24, 0);
    if (world.described_critter != -1) draw_description();
}

GameStatus GameScreen::look_status() const {
    World& world = world_;
    const PointerCell pointer = context_.interface.pointer_cell();
    const Kobold* kobold = nullptr;
    const Adventurer* adventurer = nullptr;
    bool has_look_cell = false;
    int32_t look_x = 0, look_y = 0;

    for (const auto& unit : world.units) {
        if (unit->kind == UnitKind::Kobold && unit->link == world.selected_kobold) {
            kobold = world.find_kobold(world.selected_kobold);
            has_look_cell = true;
            look_x = unit->x;
            look_y = unit->y;
            break;
        }
    }
    if (pointer.column != -1 && pointer.row < 23) {
        for (const auto& unit : world.units) {
            if (unit->x != pointer.column || unit->y != pointer.row || !world.map.visibility_at(unit->x, unit->y))
                continue;
            if (unit->kind == UnitKind::Adventurer) {
                adventurer = world.find_adventurer(unit->link);
                has_look_cell = false;
            } else if (unit->kind == UnitKind::Kobold) {
                kobold = world.find_kobold(unit->link);
                has_look_cell = true;
                look_x = pointer.column;
                look_y = pointer.row;
            }
        }
    }

    GameStatus status;
    if (adventurer) {
        status.who.text = "Looking at " + adventurer->full_name();
    } else if (kobold) {
        std::string& who = status.who.text;
        if (kobold->id != world.selected_kobold) who += "Looking at ";
        if (kobold->def) who += kobold->def->name;
        who += ", ";
        if (kobold->def) who += int_to_text(kobold->def->xp);
        who += " XP";
        if (kobold->carried != -1) {
            const Critter* critter = world.find_critter(kobold->carried);
            status.carrying = critter_status(critter, "Carrying " + (critter ? critter->name : std::string("Critter")));
        }
    } else {
        status.who = {"No Kobold Selected", 7, 0, 0};
    }
    if (!has_look_cell) return status;

    int32_t on_ground = 0;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Critter && unit->x == look_x && unit->y == look_y) ++on_ground;
    if (on_ground > 0) status.ground = {int_to_text(on_ground) + " Critter" + plural(on_ground) + " On Ground", 2, 0, 1};
    const CellKind cell = world.map.cell(look_x, look_y);
    if (cell == CellKind::CoveredPit) {
        status.pit = {"Covered Pit", 4, 0, 1};
        const int32_t pit = world.map.find_pit(look_x, look_y);
        if (pit != -1 && static_cast<size_t>(pit) < world.map.pit_critters.size()) {
            const int32_t shut_in = world.map.pit_critters[static_cast<size_t>(pit)];
            if (shut_in > 0) status.pit.text += " with " + int_to_text(shut_in) + " Critter" + plural(shut_in);
        }
    } else if (cell == CellKind::OpenPit) {
        status.pit = {"Open Pit", 6, 0, 1};
    }
    return status;
}

void GameScreen::draw_description() {
    ScreenBuffer& screen = context_.screen;
    const Critter* critter = world_.find_critter(world_.described_critter);
    if (!critter) return;
    screen.set_clip(10, 69, 1, 21);
    screen.clear_clip();
    set_critter_colour(screen, critter);
    screen.move_cursor(2, 11);
    screen.print(critter->name);
    screen.set_colour(7, 0, 1);
    for (size_t i = 0; i < critter->lines.size() && i < 21; ++i) {
        // Rows past the box are cut by the clip; a row past the screen would
        // send the cursor to its middle, inside the box, so none is printed.
        screen.move_cursor(4 + static_cast<int32_t>(i), 11);
        screen.print(critter->lines[i]);
    }
    screen.set_clip(0, 79, 0, 24);
}

void open_game_screen(ScreenContext& context, World& world, GameStore& store, ScreenPlacement placement,
                      ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<GameScreen>(context, world, store), placement, anchor);
}

}  // namespace bm
