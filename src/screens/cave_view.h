#pragma once
// The cave as both game screens draw it, rows 0 to 22: the cells as the
// kobolds see them, the critters, the throw's line and the creatures; and
// what the status tells about the kobold or adventurer looked at, as facts
// each screen words its own way.

#include <cstdint>

#include "interface/interface.h"
#include "world/cave_map.h"

namespace bm {

class Adventurer;
class Critter;
class Kobold;
class ScreenBuffer;
class ScreenContext;
class World;

// Whether the throw's chosen target is drawn in its flicker colour this
// frame. It is the game's own random draw, one a frame while a seen target
// is aimed at, so a screen takes it at the moment of the frame the classic
// game screen does (before the commands), or recordings fall out of step.
bool target_flickers(World& world);
// Draws the cave's rows; `tick` (milliseconds) makes the carried critters
// and the selected kobold blink.
void draw_cave(ScreenBuffer& screen, World& world, uint32_t tick, bool flicker);
// The open description of a critter, in its box.
void draw_description(ScreenBuffer& screen, const World& world);
// A critter's colours, light green when its record is gone.
void set_critter_colour(ScreenBuffer& screen, const Critter* critter);

// What the status lines tell, outside the naming of the cave.
struct StatusFacts {
    bool hurling = false;
    // Hurling: the chosen target. Otherwise the adventurer under the
    // pointer, which is then all that is told.
    const Adventurer* adventurer = nullptr;
    // The kobold under the pointer, else the selected one.
    const Kobold* kobold = nullptr;
    bool selected = false;  // `kobold` is the selected one
    // What the kobold carries: `carries` with its record, or without one
    // when the record is gone.
    bool carries = false;
    const Critter* carried = nullptr;
    // The kobold's cell: a pit there and the critters on the ground.
    bool has_cell = false;
    CellKind cell = CellKind::Floor;
    int32_t shut_in = 0;  // critters in a covered pit
    int32_t on_ground = 0;
};

StatusFacts status_facts(const World& world, PointerCell pointer);

}  // namespace bm
