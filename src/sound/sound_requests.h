#pragma once
// The world's sound requests: at most one game event is heard per turn, the
// most important one. The variant of a kind is drawn from the game's random
// numbers whether or not sound is on, so games play the same either way.

#include <cstdint>

namespace bm {

class RandomGenerator;
class SoundSystem;

// Sound kinds: the first effect slot of each set of five variants.
enum SoundKind : int32_t {
    SOUND_CLICK = 0,
    SOUND_ADVENTURER_DIES = 1,
    SOUND_ADVENTURER_TARGETS = 6,
    SOUND_ADVENTURER_DODGES = 11,
    SOUND_ADVENTURER_KILLS = 16,
    SOUND_KOBOLD_COVERS = 21,
    SOUND_KOBOLD_DROPS = 26,
    SOUND_KOBOLD_PICKS_UP = 31,
    SOUND_KOBOLD_SELECTED = 36,
};

class SoundRequests {
public:
    SoundRequests(SoundSystem& sound, RandomGenerator& random) : sound_(sound), random_(random) {}

    void play_sound_kind(int32_t kind);
    void request_sound(int32_t kind);
    void flush_sound_request();

    int32_t pending_sound = -1;
    int32_t pending_sound_priority = 0;

private:
    SoundSystem& sound_;
    RandomGenerator& random_;
};

}  // namespace bm
