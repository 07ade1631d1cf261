#pragma once
// The sound output of a back end: samples loaded from files and played on
// numbered channels.

#include <string>

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device with `channels` channels; on failure returns false and
    // says why in `error`.
    virtual bool open(int channels, std::string& error) = 0;
    virtual void close() = 0;
    // Loads a sample; returns a handle above 0, or 0 when the file does not load.
    virtual int load_sample(const std::string& path) = 0;
    virtual void free_sample(int sample) = 0;
    // Starts `sample` on `channel`, looping or once.
    virtual void play(int channel, int sample, bool loop) = 0;
    virtual void stop(int channel) = 0;
    // The sample the channel is playing, or 0 when it is idle.
    virtual int playing(int channel) = 0;
    // A channel's loudness from 0 (silent) to 128 (full), kept across plays;
    // back ends that are never heard ignore it.
    virtual void set_volume(int /*channel*/, int /*level*/) {}
    // Names what a loaded sample stands for (`song 0`, `effect 3`), for back
    // ends that keep a record of what they play; the others ignore it.
    virtual void label_sample(int /*sample*/, const std::string& /*label*/) {}
};

}  // namespace platform
