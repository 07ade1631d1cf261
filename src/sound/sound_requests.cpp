#include "sound/sound_requests.h"

#include "core/random.h"
#include "sound/sound_system.h"

namespace bm {

namespace {

bool has_variants(int32_t kind) {
    switch (kind) {
        case SOUND_ADVENTURER_DIES:
        case SOUND_ADVENTURER_TARGETS:
        case SOUND_ADVENTURER_DODGES:
        case SOUND_ADVENTURER_KILLS:
        case SOUND_KOBOLD_COVERS:
        case SOUND_KOBOLD_DROPS:
        case SOUND_KOBOLD_PICKS_UP:
        case SOUND_KOBOLD_SELECTED: return true;
        default: return false;
    }
}

// How much a waiting kind matters: a kill is heard over everything else
// that happened in the same turn.
int32_t waiting_priority(int32_t kind) {
    switch (kind) {
        case SOUND_ADVENTURER_KILLS: return 4;
        case SOUND_ADVENTURER_TARGETS: return 3;
        case SOUND_ADVENTURER_DIES: return 2;
        case SOUND_ADVENTURER_DODGES: return 1;
        default: return 0;
    }
}

}  // namespace

void SoundRequests::play_sound_kind(int32_t kind) {
    // Drawn even with sound off, so a game takes the same course either way.
    if (has_variants(kind)) kind += static_cast<int32_t>(random_.random_below(5));
    sound_.play_effect_in_range(kind, FIRST_EFFECT_CHANNEL, LAST_EFFECT_CHANNEL, -1);
}

void SoundRequests::request_sound(int32_t kind) {
    if (kind == SOUND_CLICK || kind == SOUND_KOBOLD_SELECTED) {
        play_sound_kind(kind);
        return;
    }
    int32_t priority = waiting_priority(kind);
    if (pending_sound != -1 && priority < pending_sound_priority) return;
    pending_sound = kind;
    pending_sound_priority = priority;
}

void SoundRequests::flush_sound_request() {
    if (pending_sound == -1) return;
    play_sound_kind(pending_sound);
    pending_sound = -1;
}

}  // namespace bm
