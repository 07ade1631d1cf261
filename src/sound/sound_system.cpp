/*
 * Plays music and effects through one audio device that opens once and may refuse to. Loaded
 * samples are kept as device handles in two tables of slots, with a priority per handle that
 * decides whether a new effect may cut off one already playing. Every operation waits until
 * init_sound succeeds and stops after close_sound, and volumes set in the meantime are stored for
 * the next opening.
 */
#include "sound/sound_system.h"

#include <algorithm>

#include "content/text.h"
#include "platform/audio.h"
#include "system/paths.h"

namespace bm {

SoundSystem::SoundSystem(platform::AudioDevice& device) : device_(device) {}

SoundSystem::~SoundSystem() { close_sound(); }

void SoundSystem::init_sound() {
    // Only initialised_ stops a second call, so a call after a failed open tries the device again,
    // and a success clears open_failed_.
    if (initialised_) return;
    std::string error;
    if (!device_.open(SOUND_CHANNELS, error)) {
        // Staying uninitialised keeps every later call away from the closed
        // device, so the missing device is not also reported once per file.
        if (error.empty()) error = "no reason given";
        log_error("Sound is off: the audio device did not open: " + error);
        open_failed_ = true;
        return;
    }
    initialised_ = true;
    open_failed_ = false;
    current_song_ = -1;
    // Full volume is the device's own start: nothing to tell it then, as ever.
    if (music_percent_ != 100 || effects_percent_ != 100) apply_volumes();
}

void SoundSystem::set_volumes(int32_t music_percent, int32_t effects_percent) {
    music_percent_ = std::clamp(music_percent, 0, 100);
    effects_percent_ = std::clamp(effects_percent, 0, 100);
    if (initialised_) apply_volumes();
}

void SoundSystem::apply_volumes() {
    // Percent is scaled to 0..128 by integer division: 100 gives 128, 50 gives 64, 33 gives 42.
    device_.set_volume(SONG_CHANNEL, music_percent_ * 128 / 100);
    for (int32_t channel = FIRST_EFFECT_CHANNEL; channel <= LAST_EFFECT_CHANNEL; ++channel)
        device_.set_volume(channel, effects_percent_ * 128 / 100);
}

int SoundSystem::song_sample(int32_t slot) const {
    return slot >= 0 && slot < SOUND_SLOTS ? songs_[static_cast<size_t>(slot)] : 0;
}

int SoundSystem::effect_sample(int32_t slot) const {
    return slot >= 0 && slot < SOUND_SLOTS ? effects_[static_cast<size_t>(slot)] : 0;
}

int32_t SoundSystem::priority_of(int sample) const {
    auto found = priorities_.find(sample);
    return found == priorities_.end() ? 0 : found->second;
}

// Handle 0 marks an empty slot. Erasing the priority entry with the handle makes priority_of
// answer 0 for it afterwards.
void SoundSystem::free_slot(int& sample) {
    if (sample == 0) return;
    device_.free_sample(sample);
    priorities_.erase(sample);
    sample = 0;
}

void SoundSystem::load_song(const std::string& path, int32_t slot) {
    if (!initialised_ || slot < 0 || slot >= SOUND_SLOTS) return;
    int& sample = songs_[static_cast<size_t>(slot)];
    // The old sample is freed before loading, so a load that fails leaves the slot empty rather
    // than still holding the old sound.
    free_slot(sample);
    // A song that does not load is not reported: the title screen is silent.
    sample = device_.load_sample(path);
    if (sample == 0) return;
    priorities_[sample] = SONG_PRIORITY;
    device_.label_sample(sample, "song " + std::to_string(slot));
}

void SoundSystem::load_effect(const std::string& path, int32_t slot, int32_t /*pan*/, int32_t priority) {
    if (!initialised_ || slot < 0 || slot >= SOUND_SLOTS) return;
    int& sample = effects_[static_cast<size_t>(slot)];
    free_slot(sample);
    sample = device_.load_sample(path);
    if (sample == 0) {
        log_error(path);
        return;
    }
    priorities_[sample] = priority;
    device_.label_sample(sample, "effect " + std::to_string(slot));
}

void SoundSystem::play_song(int32_t slot) {
    // Only the slot number counts, so a song stays current until stop_song
    // even if it has ended; the screens call this every frame.
    if (!initialised_ || slot == current_song_) return;
    current_song_ = slot;
    int sample = song_sample(slot);
    if (sample != 0) device_.play(SONG_CHANNEL, sample, true);
}

void SoundSystem::stop_song() {
    if (!initialised_) return;
    device_.stop(SONG_CHANNEL);
    current_song_ = -1;
}

void SoundSystem::play_effect(int32_t slot, int32_t channel) {
    if (!initialised_) return;
    int sample = effect_sample(slot);
    if (sample == 0) return;
    if (channel < 0) {
        for (int32_t c = FIRST_EFFECT_CHANNEL; c <= LAST_EFFECT_CHANNEL; ++c) {
            if (device_.playing(c) == 0) {
                device_.play(c, sample, false);
                return;
            }
        }
        return;  // every effect channel is busy: the effect is dropped
    }
    if (channel >= SOUND_CHANNELS) return;
    int current = device_.playing(channel);
    // On a named channel, an equal priority replaces what is playing; only a strictly higher one
    // keeps its place.
    if (current != 0 && priority_of(current) > priority_of(sample)) return;
    device_.play(channel, sample, false);
}

void SoundSystem::play_effect_in_range(int32_t slot, int32_t first, int32_t last, int32_t fallback) {
    if (!initialised_) return;
    // A range with -1 at either end hands the choice to play_effect, where a negative fallback
    // means the first idle effect channel.
    if (first == -1 || last == -1) {
        play_effect(slot, fallback);
        return;
    }
    int sample = effect_sample(slot);
    if (sample == 0) return;
    int32_t priority = priority_of(sample);
    // The range is clipped to real channels, and the first channel that is idle or holds a
    // strictly lower priority is taken. Since load_game_sounds gives every effect priority 0,
    // effects only ever take idle channels, and the song's 255 keeps channel 0.
    if (first < 0) first = 0;
    if (last >= SOUND_CHANNELS) last = SOUND_CHANNELS - 1;
    for (int32_t c = first; c <= last; ++c) {
        int current = device_.playing(c);
        if (current == 0 || priority_of(current) < priority) {
            device_.play(c, sample, false);
            return;
        }
    }
}

void SoundSystem::close_sound() {
    if (!initialised_) return;
    // The song is stopped and every sample freed while the device is still open. Clearing
    // initialised_ makes the destructor's own call do nothing.
    stop_song();
    for (int& sample : songs_) free_slot(sample);
    for (int& sample : effects_) free_slot(sample);
    device_.close();
    initialised_ = false;
}

namespace {

constexpr const char* SOUND_FOLDER = "data/sound/";
constexpr const char* EFFECT_SETS[] = {"adv_die",      "adv_target",  "adv_dodge",     "adv_kill",
                                       "kobold_cover", "kobold_drop", "kobold_pickup", "kobold_select"};
constexpr int32_t VARIANTS = 5;

}  // namespace

void load_game_sounds(SoundSystem& sound) {
    const std::string folder = platform::read_path(SOUND_FOLDER);
    sound.load_song(folder + "song_title.ogg", 0);
    sound.load_effect(folder + "click.ogg", 0, -1, 0);
    // Slot 0 holds the click, and each set then takes five slots in order: adv_die fills 1 to 5,
    // and kobold_drop, the sixth set, fills 26 to 30 from kobold_drop_1.ogg to kobold_drop_5.ogg.
    int32_t slot = 1;
    for (const char* set : EFFECT_SETS) {
        for (int32_t n = 1; n <= VARIANTS; ++n, ++slot)
            sound.load_effect(folder + set + "_" + std::to_string(n) + ".ogg", slot, -1, 0);
    }
}

void start_sound(SoundSystem& sound) {
    // Loading must follow init_sound, because every load does nothing while the device is closed;
    // a failed open therefore leaves all slots empty.
    sound.init_sound();
    load_game_sounds(sound);
}

}  // namespace bm
