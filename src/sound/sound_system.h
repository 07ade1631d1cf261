#pragma once
// The game's one sound object: the title song on channel 0 and short effects
// on channels 1 to 15, each effect taking the first idle channel.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform {
class AudioDevice;
}

namespace bm {

inline constexpr int SOUND_SLOTS = 1000;
inline constexpr int SOUND_CHANNELS = 16;
inline constexpr int32_t SONG_CHANNEL = 0;
inline constexpr int32_t FIRST_EFFECT_CHANNEL = 1;
inline constexpr int32_t LAST_EFFECT_CHANNEL = SOUND_CHANNELS - 1;
inline constexpr int32_t SONG_PRIORITY = 255;

class SoundSystem {
public:
    explicit SoundSystem(platform::AudioDevice& device);
    // Closes the device if it is still open.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the device. When it does not open, one line saying so goes to
    // errorlog.txt and sound stays off for the run.
    void init_sound();
    // Every operation below does nothing until init_sound has opened the device.
    void load_song(const std::string& path, int32_t slot);
    // `pan` is kept for the callers' sake: every effect leaves it unchanged (-1).
    void load_effect(const std::string& path, int32_t slot, int32_t pan, int32_t priority);
    void play_song(int32_t slot);
    void stop_song();
    // A negative channel takes the first idle effect channel, or drops the effect.
    void play_effect(int32_t slot, int32_t channel);
    void play_effect_in_range(int32_t slot, int32_t first, int32_t last, int32_t fallback);
    void close_sound();
    // Loudness in percent (0 to 100) of the song and of the effects; kept
    // while the device is closed and given to it whenever it opens.
    void set_volumes(int32_t music_percent, int32_t effects_percent);

    bool initialised() const { return initialised_; }
    // Sound was asked for and the device would not open.
    bool open_failed() const { return open_failed_; }
    int32_t current_song() const { return current_song_; }

private:
    // The sample handle in a slot, 0 for an empty slot or one out of range.
    int song_sample(int32_t slot) const;
    int effect_sample(int32_t slot) const;
    int32_t priority_of(int sample) const;
    void free_slot(int& sample);

    platform::AudioDevice& device_;
    void apply_volumes();

    int32_t current_song_ = -1;
    int32_t music_percent_ = 100;
    int32_t effects_percent_ = 100;
    bool initialised_ = false;
    bool open_failed_ = false;
    std::array<int, SOUND_SLOTS> songs_{};         // sample handles, 0 when empty
    std::array<int, SOUND_SLOTS> effects_{};       // sample handles, 0 when empty
    std::unordered_map<int, int32_t> priorities_;  // default priority by sample handle
};

// The start-up step for sound: opens the device and loads the title song into
// song slot 0 and the click and the eight sets of five variants into effect
// slots 0 to 40.
void start_sound(SoundSystem& sound);
void load_game_sounds(SoundSystem& sound);

}  // namespace bm
