#pragma once
// The pointer over a menu (the guided interface). The entry under the
// pointer lights up only when the pointer moves: a pointer resting where a
// screen opened, or where it was when a key moved the selection, never takes
// the highlight from the keys, so Enter acts on the entry the player sees
// lit. A click chooses the entry under it, moved or not.

#include <cstdint>

namespace bm {

class MenuHover {
public:
    // Call once a frame. `entry`: the entry under the pointer, or -1 when
    // there is none (a row -1 means the pointer is off the window). Moves
    // `selection` to it when the pointer moved since the last frame, or when
    // `clicked`; the first frame only notes where the pointer rests. Answers
    // whether the pointer is on an entry.
    bool follow(int16_t pointer_row, int16_t pointer_column, int32_t entry, int32_t& selection, bool clicked) {
        const bool moved = seen_ && (pointer_row != last_row_ || pointer_column != last_column_);
        seen_ = true;
        last_row_ = pointer_row;
        last_column_ = pointer_column;
        if (entry < 0) return false;
        if (moved || clicked) selection = entry;
        return true;
    }
    // The same for a menu that tells only the pointer's row.
    bool follow(int16_t pointer_row, int32_t entry, int32_t& selection) {
        return follow(pointer_row, last_column_, entry, selection, false);
    }

private:
    bool seen_ = false;
    int16_t last_row_ = -1;
    int16_t last_column_ = -1;
};

}  // namespace bm
