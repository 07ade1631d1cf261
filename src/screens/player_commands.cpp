#include "screens/player_commands.h"

#include "interface/interface.h"
#include "interface/text_entry.h"
#include "world/world.h"

namespace bm {

namespace {

constexpr int32_t CAVE_NAME_LIMIT = 50;

void hurl(World& world, Interface& interface, int32_t actor) {
    if (interface.pointer_pressed()) {
        const PointerCell cell = interface.pointer_cell();
        world.aim_at(cell.column, cell.row);
    }
    if (interface.command_fired(SELECT) && world.throw_critter(actor)) return;
    if (interface.command_fired(LEAVESCREEN)) world.cancel_throw();
    if (interface.command_fired(SELECT_KOBOLD_UP)) world.aim_next_target();
    if (interface.command_fired(SELECT_KOBOLD_DOWN)) world.aim_previous_target();
}

void play(World& world, Interface& interface, int32_t actor) {
    if (interface.pointer_pressed()) {
        const PointerCell cell = interface.pointer_cell();
        world.select_kobold_at(cell.column, cell.row);
    }
    if (interface.command_fired(SELECT_KOBOLD_UP)) world.select_next_kobold(actor);
    if (interface.command_fired(SELECT_KOBOLD_DOWN)) world.select_previous_kobold(actor);
    if (interface.command_fired(WAIT_FOR_ADVENTURER)) world.wait_for_adventurer();
    if (interface.command_fired(LEAVESCREEN)) world.stop_waiting();

    if (interface.command_fired(COVER_TRAP)) world.cover_pit(actor);
    if (interface.command_fired(PICK_UP_CRITTER)) world.pick_up_critter(actor);
    if (interface.command_fired(DROP_CRITTER)) world.drop_critter(actor);
    if (interface.command_fired(DESCRIBE_HELD_CRITTER)) world.describe_critter(actor);
    if (interface.command_fired(THROW_CRITTER)) world.begin_throw(actor);
    if (interface.command_fired(WAIT)) world.wait_turn(actor);

    const Step step = cursor_direction(interface);
    world.move_kobold(actor, step.dx, step.dy);
}

}  // namespace

Step cursor_direction(const Interface& interface) {
    struct Direction {
        int16_t command, dx, dy;
    };
    static constexpr Direction DIRECTIONS[] = {
        {CURSOR_LEFT, -1, 0},     {CURSOR_RIGHT, 1, 0},     {CURSOR_UP, 0, -1},       {CURSOR_DOWN, 0, 1},
        {CURSOR_UPLEFT, -1, -1},  {CURSOR_UPRIGHT, 1, -1},  {CURSOR_DOWNLEFT, -1, 1}, {CURSOR_DOWNRIGHT, 1, 1},
    };
    Step step;
    for (const Direction& direction : DIRECTIONS)
        if (interface.command_fired(direction.command)) step = {direction.dx, direction.dy};
    return step;
}

void handle_commands(World& world, Interface& interface) {
    world.prune_hurl_targets();
    // Every action of the frame goes through the kobold selected as it
    // began, even after a click or Tab earlier in the frame chose another.
    const int32_t actor = world.selected_kobold;

    if (world.naming()) {
        enter_text(interface, world.map.cave_name, CAVE_NAME_LIMIT);
        if (interface.command_fired(SELECT)) world.finish_naming();
        return;
    }
    if (world.describing()) {
        if (interface.command_fired(LEAVESCREEN)) world.close_description();
        return;
    }
    if (world.hurling()) {
        hurl(world, interface, actor);
        return;
    }
    play(world, interface, actor);
}

}  // namespace bm
