#pragma once
// The game's one sound object: the title song on channel 0 and short effects
// on channels 1 to 15, each effect taking the first idle channel.

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class AudioDevice;
}

namespace bm {

inline constexpr int SOUND_SLOTS = 1000;
inline constexpr int SOUND_CHANNELS = 16;

class SoundSystem {
public:
    explicit SoundSystem(platform::AudioDevice& device);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    void init_sound();
    void load_song(const std::string& path, int32_t slot);
    void load_effect(const std::string& path, int32_t slot, int32_t pan, int32_t priority);
    void play_song(int32_t slot);
    void stop_song();
    void play_effect(int32_t slot, int32_t channel);
    void play_effect_in_range(int32_t slot, int32_t first, int32_t last, int32_t fallback);
    void close_sound();

    bool initialised() const { return initialised_; }
    int32_t current_song() const { return current_song_; }

private:
    platform::AudioDevice& device_;
    int32_t current_song_ = -1;
    bool initialised_ = false;
};

}  // namespace bm
