#pragma once
// The settings of init.txt that no other object keeps.

#include <cstdint>

namespace bm {

// A set of eight flags addressed by number; numbers outside the set name no flag.
struct FlagByte {
    uint8_t bits = 0;
    bool test(int n) const { return n >= 0 && n < 8 && (bits >> n) & 1; }
    void set(int n) {
        if (n >= 0 && n < 8) bits |= static_cast<uint8_t>(1u << n);
    }
};

inline constexpr int SOUND_OFF_FLAG = 0;
inline constexpr int MOUSE_PICTURE_FLAG = 0;

struct InitSettings {
    int32_t windowed_mode = 2;  // 0 windowed, 1 full screen, 2 ask
    FlagByte sound_flags;
    int32_t key_hold_ms = 150;
    FlagByte display_flags;
};

}  // namespace bm
