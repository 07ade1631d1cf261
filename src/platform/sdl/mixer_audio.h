#pragma once
// Sound output through SDL2_mixer: each loaded sample is one Mix_Chunk, and
// channels are the mixer's own channels.

#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace platform {

class MixerAudio final : public AudioDevice {
public:
    MixerAudio() = default;
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool open(int channels, std::string& error) override;
    void close() override;
    int load_sample(const std::string& path) override;
    void free_sample(int sample) override;
    void play(int channel, int sample, bool loop) override;
    void stop(int channel) override;
    int playing(int channel) override;
    void set_volume(int channel, int level) override;

    // Sample files above this size are refused: every sample is decoded whole
    // into memory, and the game's longest song is a small fraction of it.
    static constexpr int MAX_CHANNELS = 256;
    static constexpr long long MAX_SAMPLE_FILE_BYTES = 32LL * 1024 * 1024;

private:
    Mix_Chunk* chunk(int sample) const;
    void close_device();
    // After a device that did not open: SDL's audio is quit on a thread of
    // its own, joined before anything touches audio again.
    void quit_subsystem();
    void finish_quitting();
    bool valid_channel(int channel) const { return open_ && channel >= 0 && channel < channels_; }

    bool open_ = false;
    bool subsystem_ = false;  // SDL's audio subsystem is ours to quit
    std::thread quitting_;
    int channels_ = 0;
    std::vector<Mix_Chunk*> chunks_;  // by sample handle - 1; null once freed
    std::vector<int> started_;        // by channel: the sample last started there
};

}  // namespace platform
