#include "screens/player_commands.h"

#include <string_view>

#include "interface/commands.h"
#include "interface/interface.h"
#include "interface/text_entry.h"
#include "world/world.h"

namespace bm {

namespace {

constexpr int32_t CAVE_NAME_LIMIT = 50;

// Runs, in number order, the operation each fired command has in this mode,
// until one passes over the rest.
void run_fired(World& world, const Interface& interface, int32_t actor, WorldOperation CommandRow::*mode) {
    const int16_t count = command_count();
    for (int16_t command = 0; command < count; ++command) {
        const WorldOperation operation = command_row(command).*mode;
        if (operation && interface.command_fired(command) && operation(world, actor)) return;
    }
}

void hurl(World& world, Interface& interface, int32_t actor) {
    if (interface.pointer_pressed()) {
        const PointerCell cell = interface.pointer_cell();
        world.aim_at(cell.column, cell.row);
    }
    run_fired(world, interface, actor, &CommandRow::aiming);
}

void play(World& world, Interface& interface, int32_t actor) {
    if (interface.pointer_pressed()) {
        const PointerCell cell = interface.pointer_cell();
        world.select_kobold_at(cell.column, cell.row);
    }
    run_fired(world, interface, actor, &CommandRow::play);
    const Step step = cursor_direction(interface);
    world.move_kobold(actor, step.dx, step.dy);
}

}  // namespace

Step cursor_direction(const Interface& interface) {
    // The keypad digits in the order of precedence: a later one that fires wins.
    static constexpr char PRECEDENCE[] = "46827913";
    Step step;
    int rank = -1;
    const int16_t count = command_count();
    for (int16_t command = 0; command < count; ++command) {
        const uint8_t digit = command_row(command).keypad;
        if (digit == 0 || !interface.command_fired(command)) continue;
        const int at = static_cast<int>(std::string_view(PRECEDENCE).find(static_cast<char>('0' + digit)));
        if (at < rank) continue;
        rank = at;
        // The keypad's layout: 7 8 9 on top, 1 2 3 below.
        step = {static_cast<int16_t>((digit - 1) % 3 - 1), static_cast<int16_t>(1 - (digit - 1) / 3)};
    }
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
