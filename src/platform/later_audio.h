#pragma once
// An audio device that takes samples at once and decodes them later, for a
// back end whose first frame must not wait for the sounds (a page, where
// nothing is heard before the player's first key or click anyway). A sample
// is only looked for when loaded (one that is not there gives 0, as ever);
// the device beneath decodes it when it is first played after the first
// frame, or one a frame until all are. A sample started before that plays
// once it is decoded, and counts as playing meanwhile.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace platform {

class LaterAudio final : public AudioDevice {
public:
    explicit LaterAudio(AudioDevice& inner) : inner_(inner) {}

    bool open(int channels, std::string& error) override;
    void close() override;
    int load_sample(const std::string& path) override;
    void free_sample(int sample) override;
    void play(int channel, int sample, bool loop) override;
    void stop(int channel) override;
    int playing(int channel) override;
    void set_volume(int channel, int level) override { inner_.set_volume(channel, level); }
    void label_sample(int sample, const std::string& label) override;

    // A frame has been shown: what waits starts, and one more sample is decoded.
    void frame_shown();

private:
    struct Sample {
        std::string path;
        std::string label;
        int decoded = 0;     // the device beneath's handle, once decoded
        bool tried = false;  // decoding was tried (it may have failed)
        bool freed = false;
    };
    struct Start {
        int sample = 0;
        bool loop = false;
    };
    Sample* find(int sample);
    int decode(int sample);

    AudioDevice& inner_;
    bool open_ = false;
    bool shown_ = false;                 // the first frame has been shown
    std::vector<Sample> samples_;        // by handle - 1
    std::unordered_map<int, int> ours_;  // the device beneath's handle to ours
    std::map<int, Start> waiting_;       // by channel: started before decoded
    size_t next_to_decode_ = 0;
};

}  // namespace platform
