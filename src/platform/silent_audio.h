#pragma once
// Sound output that plays nothing: for runs nobody hears (a script, a replay
// dumped when done, a replay watched inside a game that has the real device)
// and for tests. It keeps a record of what started, for the script's
// `sounds` lines.

#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

// A sample loads when its file can be read, and every sound ends at once.
class SilentAudio final : public AudioDevice {
public:
    bool open(int channels, std::string& error) override;
    void close() override;
    int load_sample(const std::string& path) override;
    void free_sample(int sample) override;
    void play(int channel, int sample, bool loop) override;
    void stop(int channel) override;
    int playing(int channel) override;

    // What started since the last call, as the script's `sounds` lines.
    std::vector<std::string> take_started();
    // Names what a sample stands for in the `sounds` record (`song 0`, `effect 3`).
    void label_sample(int sample, const std::string& label) override;

private:
    std::vector<std::string> labels_;  // by sample handle - 1; empty when unnamed or freed
    std::vector<std::string> started_;
    bool open_ = false;
};

}  // namespace platform
