/*
 * Runs the guided game's main screen: each frame it draws the cave and status lines, takes the
 * player's commands, then runs any pending turn, and it hands the screen back once no kobolds
 * remain. status_words turns the cave view's StatusFacts into coloured texts, and a text left
 * empty is simply not printed.
 */
#include "screens/game_screen.h"

#include <memory>

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/player_commands.h"
#include "world/game_store.h"
#include "world/world.h"

namespace bm {

namespace {

// Empty for 1 or less; callers only pass positive counts.
std::string plural(int32_t count) { return count > 1 ? "s" : ""; }

StatusText critter_status(const Critter* critter, std::string text) {
    // Colours 2, 0, 1 stand when the carried critter's record is gone, the same fallback
    // set_critter_colour uses.
    StatusText status{std::move(text), 2, 0, 1};
    if (critter) {
        status.fg = static_cast<int16_t>(critter->color_fg);
        status.bg = static_cast<int16_t>(critter->color_bg);
        status.bright = static_cast<uint8_t>(critter->color_bright);
    }
    return status;
}

void print_status(ScreenBuffer& screen, const StatusText& status, int32_t row, int32_t column) {
    // Fields left unset keep empty text and print nothing.
    if (status.text.empty()) return;
    screen.set_colour(status.fg, status.bg, status.bright);
    screen.move_cursor(row, column);
    screen.print(status.text);
}

}  // namespace

GameStatus status_words(const World& world, const StatusFacts& facts) {
    GameStatus status;
    if (facts.hurling) {
        if (facts.adventurer) status.who.text = "Hurling at " + facts.adventurer->full_name();
        return status;
    }
    if (facts.adventurer) {
        status.who.text = "Looking at " + facts.adventurer->full_name();
    } else if (const Kobold* kobold = facts.kobold) {
        std::string& who = status.who.text;
        // The selected kobold is named plainly; any other gets the prefix.
        if (kobold->id != world.selected_kobold) who += "Looking at ";
        if (kobold->def) who += kobold->def->name;
        who += ", ";
        if (kobold->def) who += int_to_text(kobold->def->xp);
        who += " XP";
        if (facts.carries)
            status.carrying = critter_status(
                facts.carried, "Carrying " + (facts.carried ? facts.carried->name : std::string("Critter")));
    } else {
        status.who = {"No Kobold Selected", 7, 0, 0};
    }
    // Pit and ground lines describe only a kobold's cell, so they stay empty for an adventurer or
    // when no kobold is looked at.
    if (!facts.has_cell) return status;
    if (facts.on_ground > 0)
        status.ground = {int_to_text(facts.on_ground) + " Critter" + plural(facts.on_ground) + " On Ground", 2, 0, 1};
    if (facts.cell == CellKind::CoveredPit) {
        status.pit = {"Covered Pit", 4, 0, 1};
        if (facts.shut_in > 0)
            status.pit.text += " with " + int_to_text(facts.shut_in) + " Critter" + plural(facts.shut_in);
    } else if (facts.cell == CellKind::OpenPit) {
        status.pit = {"Open Pit", 6, 0, 1};
    }
    return status;
}

// The store is the world's own (World::set_store); the screen takes it to
// say that opening a game reads it.
GameScreen::GameScreen(ScreenContext& context, World& world, GameStore&) : context_(context), world_(world) {
    // The game opens as the screen is built, before its first frame.
    world_.open_game();
}

void GameScreen::logic() {
    World& world = world_;
    context_.stop_song();
    // With no kobolds the game ends before anything is drawn.
    if (world.kobolds.empty()) {
        // The game is over: nothing left to continue, the adventurers retire
        // and the save goes once their roll is written.
        world.leave_game();
        state = BackToBottom;
        return;
    }
    // Drawing before the commands takes the frame's flicker draw at the point target_flickers
    // requires.
    draw_game_screen();
    handle_commands(world, context_.interface);
    // A turn the commands queued runs in the same frame.
    if (world.turn_pending) world.run_turn();
}

void GameScreen::draw_game_screen() {
    const bool flicker = target_flickers(world_);
    draw_cave(context_.screen, world_, context_.tick_count(), flicker);
    draw_status();
    context_.screen.present();
}

void GameScreen::draw_status() {
    ScreenBuffer& screen = context_.screen;
    World& world = world_;
    if (world.naming()) {
        screen.set_colour(7, 0, 1);
        screen.move_cursor(23, 0);
        screen.print("Name your cave:");
        screen.move_cursor(24, 0);
        // The cursor shows for the first 333 ms of each 666.
        const bool cursor_on = context_.tick_count() % 666 < 333;
        screen.print("\"My kobolds live in " + world.map.cave_name + (cursor_on ? "_" : " ") + ".\"");
        return;
    }
    const GameStatus status = status_words(world, status_facts(world, context_.interface.pointer_cell()));
    print_status(screen, status.who, 23, 0);
    // While hurling only the target line is shown.
    if (world.hurling()) return;
    print_status(screen, status.carrying, 23, 40);
    print_status(screen, status.ground, 24, 40);
    print_status(screen, status.pit, 24, 0);
    // Drawn last so the box lies over the cave.
    if (world.describing()) draw_description(screen, world);
}

void open_game_screen(ScreenContext& context, World& world, GameStore& store, ScreenPlacement placement,
                      ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<GameScreen>(context, world, store), placement, anchor);
}

}  // namespace bm
