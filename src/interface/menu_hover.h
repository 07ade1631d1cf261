#pragma once
// The pointer over a menu (the guided interface): the entry under it lights
// up when the pointer comes onto another row, so a key that moved the
// selection is not undone while the pointer rests where it was.

#include <cstdint>

namespace bm {

class MenuHover {
public:
    // `entry`: the entry on the pointer's row, or -1 when there is none.
    // Moves `selection` to it when the pointer has just come onto that row;
    // answers whether the pointer is on an entry.
    bool follow(int16_t pointer_row, int32_t entry, int32_t& selection) {
        if (pointer_row != last_row_ && entry >= 0) selection = entry;
        last_row_ = pointer_row;
        return entry >= 0;
    }

private:
    int16_t last_row_ = -1;
};

}  // namespace bm
