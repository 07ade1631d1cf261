#pragma once
// What the player does through the selected kobold, one frame at a time.

#include <cstdint>

namespace bm {

class Interface;
class World;

struct Step {
    int16_t dx = 0;
    int16_t dy = 0;
};

// The cursor commands of the current key event; the last one in keypad
// order 4, 6, 8, 2, 7, 9, 1, 3 that fires decides.
Step cursor_direction(const Interface& interface);

// One frame of input for the game screen, by mode: naming, describing,
// hurling, normal play.
void handle_commands(World& world, Interface& interface);

}  // namespace bm
