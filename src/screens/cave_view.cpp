/*
 * Writes the cave's map rows into a ScreenBuffer and gathers the facts the status lines report.
 * draw_cave paints in layers, each overwriting the one before at shared cells: map cells by kind
 * and whether seen, critters on seen cells, the throw line, then kobolds and seen adventurers.
 * target_flickers and draw_cave both prune the world's hurl targets before chosen_target indexes
 * them, and the throw line leaves its traced points in the world's map. status_facts chooses
 * between the hurl target, what lies under the pointer and the selected kobold.
 */
#include "screens/cave_view.h"

#include "core/random.h"
#include "render/screen_buffer.h"
#include "world/world.h"

namespace bm {

namespace {

// Glyph byte, palette indices for foreground and background, and a brightness flag, handed
// straight to ScreenBuffer.
struct Look {
    uint8_t glyph;
    int16_t fg, bg;
    uint8_t bright;
};

// Entrance is the only kind drawn bright when seen and dim when unseen; every other kind is the
// reverse.
Look cell_look(CellKind kind, bool seen) {
    switch (kind) {
        case CellKind::Rock: return seen ? Look{219, 7, 0, 0} : Look{219, 0, 0, 1};
        case CellKind::Floor: return seen ? Look{46, 7, 0, 0} : Look{250, 0, 0, 1};
        case CellKind::OpenPit: return seen ? Look{111, 7, 0, 0} : Look{111, 0, 0, 1};
        case CellKind::CoveredPit: return seen ? Look{43, 7, 0, 0} : Look{43, 0, 0, 1};
        case CellKind::Entrance: return seen ? Look{34, 2, 0, 1} : Look{34, 2, 0, 0};
    }
    // Reached only for a value outside the listed kinds.
    return {219, 0, 0, 1};
}

void draw_cells(ScreenBuffer& screen, const CaveMap& map) {
    for (int32_t x = 0; x < MAP_WIDTH; ++x) {
        for (int32_t y = 0; y < MAP_HEIGHT; ++y) {
            const Look look = cell_look(map.cell(x, y), map.visibility_at(x, y) != 0);
            screen.move_cursor(y, x);
            screen.set_colour(look.fg, look.bg, look.bright);
            screen.put_char(look.glyph);
        }
    }
}

const Unit* selected_unit(const World& world) {
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Kobold && unit->link == world.selected_kobold) return unit.get();
    return nullptr;
}

// The unit id of the throw's chosen target, or -1 when none is aimed at.
int32_t chosen_target(const World& world) {
    if (!world.hurling() || world.hurl_targets.empty()) return -1;
    return world.hurl_targets[static_cast<size_t>(world.hurl_choice)];
}

// The x marks from the selected kobold towards the chosen target.
void draw_throw_line(ScreenBuffer& screen, World& world) {
    const int32_t target_id = chosen_target(world);
    if (target_id == -1) return;
    const Unit* target = world.find_unit(target_id);
    const Unit* kobold = selected_unit(world);
    if (kobold && target) {
        // Fills world.map.points and point_count, which is why the world is taken non-const.
        world.map.trace_line(kobold->x, kobold->y, target->x, target->y, true);
        screen.set_colour(4, 0, 0);
        for (int32_t i = 0; i < world.map.point_count; ++i) {
            screen.move_cursor(world.map.points[i].y, world.map.points[i].x);
            // Marks go down before the units, so a unit on the line hides its mark.
            screen.put_char('x');
        }
    }
}

void draw_units(ScreenBuffer& screen, World& world, bool flicker, uint32_t tick) {
    const int32_t throw_target = flicker ? chosen_target(world) : -1;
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
            // The selected kobold's brightness flips for the first 100 ms of each 500: at tick
            // 1050 a bright 0 shows as 1.
            if (kobold->id == world.selected_kobold && tick % 500 < 100) bright = bright ? 0 : 1;
            screen.set_colour(fg, bg, bright);
            screen.put_char('k');
        } else if (unit->kind == UnitKind::Adventurer) {
            // Adventurers on unseen cells are left out, while kobolds are always drawn.
            if (!world.map.visibility_at(unit->x, unit->y)) continue;
            const Adventurer* adventurer = world.find_adventurer(unit->link);
            const AdventurerDef* def = adventurer ? adventurer->def : nullptr;
            if (def) screen.set_colour(def->color_fg, def->color_bg, static_cast<uint8_t>(def->color_bright));
            else screen.set_colour(6, 0, 0);
            if (unit->id == throw_target) screen.set_colour(4, 0, 1);
            screen.move_cursor(unit->y, unit->x);
            screen.put_char(def ? def->glyph : '@');
        }
    }
}

}  // namespace

void set_critter_colour(ScreenBuffer& screen, const Critter* critter) {
    if (critter) screen.set_colour(critter->color_fg, critter->color_bg, static_cast<uint8_t>(critter->color_bright));
    else screen.set_colour(2, 0, 1);
}

bool target_flickers(World& world) {
    // Pruned before choosing, so the chosen index points into the current list.
    world.prune_hurl_targets();
    const Unit* target = world.find_unit(chosen_target(world));
    // No random draw is taken unless a seen adventurer is the target, so the sequence of draws
    // hangs on exactly this test.
    if (!target || target->kind != UnitKind::Adventurer || !world.map.visibility_at(target->x, target->y)) return false;
    return world.random.random_below(2) == 0;
}

void draw_cave(ScreenBuffer& screen, World& world, uint32_t tick, bool flicker) {
    // Prunes on its own too, so it does not depend on target_flickers having run.
    world.prune_hurl_targets();
    screen.clear_screen();
    draw_cells(screen, world.map);
    for (const auto& unit : world.units) {
        if (unit->kind != UnitKind::Critter || !world.map.visibility_at(unit->x, unit->y)) continue;
        set_critter_colour(screen, world.find_critter(unit->link));
        screen.move_cursor(unit->y, unit->x);
        screen.put_char('*');
    }
    draw_throw_line(screen, world);
    draw_units(screen, world, flicker, tick);
}

void draw_description(ScreenBuffer& screen, const World& world) {
    const Critter* critter = world.find_critter(world.described_critter);
    if (!critter) return;
    // The clip narrows to the box for clearing and printing and is widened again at the end; only
    // a missing critter returns before it is set.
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

StatusFacts status_facts(const World& world, PointerCell pointer) {
    StatusFacts facts;
    // While hurling only the chosen target's adventurer is reported, null when the list is empty
    // or the unit is gone.
    if (world.hurling()) {
        facts.hurling = true;
        const Unit* target = world.hurl_targets.empty()
                                 ? nullptr
                                 : world.find_unit(world.hurl_targets[static_cast<size_t>(world.hurl_choice)]);
        facts.adventurer = target ? world.find_adventurer(target->link) : nullptr;
        return facts;
    }
    int32_t look_x = 0, look_y = 0;
    // By default the selected kobold is described at its own cell.
    if (const Unit* unit = selected_unit(world)) {
        facts.kobold = world.find_kobold(world.selected_kobold);
        facts.selected = true;
        facts.has_cell = true;
        look_x = unit->x;
        look_y = unit->y;
    }
    // A column of -1 means no pointer cell, and rows from MAP_HEIGHT down lie outside the map.
    if (pointer.column != -1 && pointer.row < MAP_HEIGHT) {
        for (const auto& unit : world.units) {
            if (unit->x != pointer.column || unit->y != pointer.row || !world.map.visibility_at(unit->x, unit->y))
                continue;
            if (unit->kind == UnitKind::Adventurer) {
                facts.adventurer = world.find_adventurer(unit->link);
                facts.has_cell = false;
            } else if (unit->kind == UnitKind::Kobold) {
                facts.kobold = world.find_kobold(unit->link);
                facts.selected = facts.kobold && facts.kobold->id == world.selected_kobold;
                facts.has_cell = true;
                look_x = pointer.column;
                look_y = pointer.row;
            }
        }
    }
    // An adventurer under the pointer outranks any kobold, even one met later in the loop that set
    // has_cell again.
    if (facts.adventurer) {
        facts.kobold = nullptr;
        facts.has_cell = false;
        return facts;
    }
    // carries is set even when the critter's record is gone, leaving carried null.
    if (facts.kobold && facts.kobold->carried != -1) {
        facts.carries = true;
        facts.carried = world.find_critter(facts.kobold->carried);
    }
    if (!facts.has_cell) return facts;
    for (const auto& unit : world.units)
        if (unit->kind == UnitKind::Critter && unit->x == look_x && unit->y == look_y) ++facts.on_ground;
    facts.cell = world.map.cell(look_x, look_y);
    if (facts.cell == CellKind::CoveredPit) {
        const int32_t pit = world.map.find_pit(look_x, look_y);
        // A pit not found, or with no entry in pit_critters, leaves shut_in at 0.
        if (pit != -1 && static_cast<size_t>(pit) < world.map.pit_critters.size())
            facts.shut_in = world.map.pit_critters[static_cast<size_t>(pit)];
    }
    return facts;
}

}  // namespace bm
