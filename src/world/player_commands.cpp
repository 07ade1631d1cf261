/*
 * Turns the commands the interface fired this frame into changes to the World, for the selected
 * kobold or for the screen that is open. handle_commands drops stale throw targets, finds the
 * selected kobold and its unit, then hands input to exactly one handler: cave naming, critter
 * description, throw targeting or ordinary play. Ordinary play can open throw targeting by filling
 * hurl_targets, and hurl then cycles through them until throw_at_target resolves the throw.
 * Actions never run a turn themselves; any action that costs a turn sets world.turn_pending to 1.
 */
#include "world/player_commands.h"

#include "interface/interface.h"
#include "interface/text_entry.h"
#include "world/random.h"
#include "world/world.h"

namespace bm {

namespace {

// Length limit handed to enter_text while the cave is being named.
constexpr int32_t CAVE_NAME_LIMIT = 50;

struct Selection {
    Kobold* kobold = nullptr;   // K
    int32_t index = -1;         // s, -1 for none
    Unit* unit = nullptr;       // U
};

// Linear search for the kobold whose id is world.selected_kobold, then for the first Kobold unit
// linked to it. If no kobold matches, every field stays empty. A kobold can be found with no unit,
// so unit may be null while kobold is set.
Selection find_selection(const World& world) {
    Selection found;
    for (size_t i = 0; i < world.kobolds.size(); ++i) {
        if (world.kobolds[i]->id == world.selected_kobold) {
            found.index = static_cast<int32_t>(i);
            found.kobold = world.kobolds[i].get();
            break;
        }
    }
    if (!found.kobold) return found;
    for (const auto& unit : world.units) {
        if (unit->kind == UnitKind::Kobold && unit->link == found.kobold->id) {
            found.unit = unit.get();
            break;
        }
    }
    return found;
}

// Resolves a throw at the target indexed by hurl_choice: two draws in three miss, and one in three
// (random_below(3) == 0) kills. Either way, a fresh unit is made for the carried critter, the
// kobold's hands empty, hurl mode ends and the turn is spent.
void throw_at_target(World& world, Kobold& thrower) {
    Unit* target = world.find_unit(world.hurl_targets[static_cast<size_t>(world.hurl_choice)]);
    if (!target) return;
    // Whatever happens, the critter ends up where the adventurer stood.
    Unit& critter_unit = world.new_unit(UnitKind::Critter, thrower.carried);
    critter_unit.x = target->x;
    critter_unit.y = target->y;
    if (world.random.random_below(3) != 0) {
        world.request_sound(SOUND_ADVENTURER_DODGES);
    } else {
        // The critter's name and the victim are both read through target before remove_unit
        // destroys that unit.
        const Critter* critter = world.find_critter(thrower.carried);
        const std::string critter_name = critter ? critter->name : std::string();
        Adventurer* victim = world.find_adventurer(target->link);
        world.remove_unit(target);
        if (victim) victim->die(world, true, critter_name);
        thrower.promote(world);
    }
    thrower.carried = -1;
    world.hurl_mode = 0;
    world.turn_pending = 1;
}

// A click on a target's cell picks it, SELECT throws, LEAVESCREEN cancels, and up/down cycle
// through the targets. Adding count before the remainder keeps it non-negative: with 3 targets and
// choice 0, down gives (0 + 3 - 1) % 3 = 2.
void hurl(World& world, Interface& interface, const Selection& selected) {
    const int32_t count = static_cast<int32_t>(world.hurl_targets.size());
    if (interface.pointer_pressed()) {
        const PointerCell cell = interface.pointer_cell();
        for (int32_t i = 0; i < count; ++i) {
            const Unit* target = world.find_unit(world.hurl_targets[static_cast<size_t>(i)]);
            if (target && target->x == cell.column && target->y == cell.row) {
                world.hurl_choice = i;
                break;
            }
        }
    }
    if (interface.command_fired(SELECT) && selected.kobold) {
        throw_at_target(world, *selected.kobold);
        return;
    }
    if (interface.command_fired(LEAVESCREEN)) world.hurl_mode = 0;
    if (count > 0) {
        if (interface.command_fired(SELECT_KOBOLD_UP)) world.hurl_choice = (world.hurl_choice + 1) % count;
        if (interface.command_fired(SELECT_KOBOLD_DOWN)) world.hurl_choice = (world.hurl_choice + count - 1) % count;
    }
}

// The first kobold unit on the clicked cell becomes the selection. The sound plays only when the
// selection changes, and a click on an empty cell changes nothing.
void select_with_pointer(World& world, Interface& interface) {
    if (!interface.pointer_pressed()) return;
    const PointerCell cell = interface.pointer_cell();
    for (const auto& unit : world.units) {
        if (unit->kind != UnitKind::Kobold || unit->x != cell.column || unit->y != cell.row) continue;
        if (unit->link != world.selected_kobold) {
            world.selected_kobold = unit->link;
            world.request_sound(SOUND_KOBOLD_SELECTED);
        }
        return;
    }
}

// Each command is checked on its own, so several can act in one call, in this order.
void act_with_unit(World& world, Interface& interface, Kobold& kobold, Unit& unit) {
    if (interface.command_fired(COVER_TRAP) &&
        world.map.cover_pit(&unit, world.units, world.critters, world.random)) {
        world.request_sound(SOUND_KOBOLD_COVERS);
        world.turn_pending = 1;
    }
    // Only with empty hands. One critter on the kobold's cell is drawn at random, and its unit is
    // removed while its record lives on through carried.
    if (interface.command_fired(PICK_UP_CRITTER) && kobold.carried == -1) {
        std::vector<Unit*> here;
        for (const auto& other : world.units)
            if (other->kind == UnitKind::Critter && other->x == unit.x && other->y == unit.y) here.push_back(other.get());
        if (!here.empty()) {
            Unit* taken = here[world.random.random_below(static_cast<uint32_t>(here.size()))];
            kobold.carried = taken->link;
            world.remove_unit(taken);
            world.request_sound(SOUND_KOBOLD_PICKS_UP);
            world.turn_pending = 1;
        }
    }
    if (interface.command_fired(DROP_CRITTER) && kobold.carried != -1) {
        // Dropping makes a new unit, with a new unit id, for the same critter record.
        Unit& dropped = world.new_unit(UnitKind::Critter, kobold.carried);
        dropped.x = unit.x;
        dropped.y = unit.y;
        kobold.carried = -1;
        world.request_sound(SOUND_KOBOLD_DROPS);
        world.turn_pending = 1;
    }
    if (interface.command_fired(DESCRIBE_HELD_CRITTER) && kobold.carried != -1) world.described_critter = kobold.carried;
    // Lists every adventurer unit that trace_line reaches from the kobold. Throw mode opens only
    // when at least one is listed, starting at the first.
    if (interface.command_fired(THROW_CRITTER) && kobold.carried != -1) {
        world.hurl_targets.clear();
        for (const auto& other : world.units) {
            if (other->kind != UnitKind::Adventurer) continue;
            if (world.map.trace_line(unit.x, unit.y, other->x, other->y, true)) world.hurl_targets.push_back(other->id);
        }
        if (!world.hurl_targets.empty()) {
            world.hurl_mode = 1;
            world.hurl_choice = 0;
        }
    }
    if (interface.command_fired(WAIT)) world.turn_pending = 1;
}

// Ordinary play: choosing a kobold, waiting, acting and moving, all driven by the selection found
// at the start of handle_commands.
void play(World& world, Interface& interface, const Selection& selected) {
    select_with_pointer(world, interface);

    const int32_t count = static_cast<int32_t>(world.kobolds.size());
    // Moves to the next kobold in list order, wrapping to the front. With 3 kobolds and index 2,
    // the front is chosen. With no kobolds the selection stays -1 and no sound plays.
    if (interface.command_fired(SELECT_KOBOLD_UP)) {
        world.selected_kobold = -1;
        if (selected.index != -1 && selected.index + 1 < count) world.selected_kobold = world.kobolds[selected.index + 1]->id;
        else if (count > 0) world.selected_kobold = world.kobolds.front()->id;
        if (world.selected_kobold != -1) world.request_sound(SOUND_KOBOLD_SELECTED);
    }
    if (interface.command_fired(SELECT_KOBOLD_DOWN)) {
        world.selected_kobold = -1;
        if (selected.index >= 1) world.selected_kobold = world.kobolds[selected.index - 1]->id;
        else if (count > 0) world.selected_kobold = world.kobolds.back()->id;
        if (world.selected_kobold != -1) world.request_sound(SOUND_KOBOLD_SELECTED);
    }
    // The turn always runs. Waiting is switched on only when no adventurer is already in view.
    if (interface.command_fired(WAIT_FOR_ADVENTURER)) {
        world.turn_pending = 1;
        if (!world.map.adventurer_in_view(world.units)) world.waiting_for_adventurer = 1;
    }
    if (interface.command_fired(LEAVESCREEN)) world.waiting_for_adventurer = 0;

    if (selected.unit) act_with_unit(world, interface, *selected.kobold, *selected.unit);

    if (selected.index == -1) return;
    const Step step = cursor_direction(interface);
    if ((step.dx != 0 || step.dy != 0) && selected.unit) {
        Unit& unit = *selected.unit;
        // A blocked step costs no turn.
        if (world.map.can_stand(unit.x + step.dx, unit.y + step.dy, &unit, true, world.units)) {
            unit.x = static_cast<int16_t>(unit.x + step.dx);
            unit.y = static_cast<int16_t>(unit.y + step.dy);
            world.turn_pending = 1;
        }
    }
}

}  // namespace

// Maps the eight cursor commands to unit steps. If several fire together, the one later in the
// table wins. If none fires, the default Step is returned.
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

// Stale targets are pruned before anything reads hurl_choice. The modes are tested in priority
// order and each returns, so one call serves only one of them.
void handle_commands(World& world, Interface& interface) {
    world.prune_hurl_targets();
    const Selection selected = find_selection(world);

    if (world.naming_mode) {
        enter_text(interface, world.map.cave_name, CAVE_NAME_LIMIT);
        if (interface.command_fired(SELECT)) world.naming_mode = 0;
        return;
    }
    if (world.described_critter != -1) {
        if (interface.command_fired(LEAVESCREEN)) world.described_critter = -1;
        return;
    }
    if (world.hurl_mode) {
        hurl(world, interface, selected);
        return;
    }
    play(world, interface, selected);
}

}  // namespace bm
