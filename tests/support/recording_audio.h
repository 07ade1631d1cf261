#pragma once
// An audio device that plays nothing and writes down every call, with
// channels that stay busy until the test lets them finish (or, for tests of
// the world's sound requests, free at once).

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace test_support {

class RecordingAudio : public platform::AudioDevice {
public:
    static constexpr int CHANNELS = 16;

    bool open(int channels, std::string& error) override {
        calls.push_back("open " + std::to_string(channels));
        if (!open_error.empty()) error = open_error;
        return open_error.empty();
    }
    void close() override { calls.push_back("close"); }
    int load_sample(const std::string& path) override {
        calls.push_back("load " + path);
        loaded.push_back(path);
        if (missing.count(path)) return 0;
        return ++last_sample;
    }
    void free_sample(int sample) override {
        calls.push_back("free " + std::to_string(sample));
        for (int& busy : channel)
            if (busy == sample) busy = 0;
    }
    void play(int on, int sample, bool loop) override {
        calls.push_back("play " + std::to_string(on) + " " + std::to_string(sample) + (loop ? " loop" : ""));
        started.push_back(labels[sample]);
        if (channels_stay_busy && on >= 0 && on < CHANNELS) channel[static_cast<size_t>(on)] = sample;
    }
    void stop(int on) override {
        calls.push_back("stop " + std::to_string(on));
        if (on >= 0 && on < CHANNELS) channel[static_cast<size_t>(on)] = 0;
    }
    int playing(int on) override {
        ++queries;
        return on >= 0 && on < CHANNELS ? channel[static_cast<size_t>(on)] : 0;
    }
    void label_sample(int sample, const std::string& label) override {
        calls.push_back("label " + std::to_string(sample) + " " + label);
        labels[sample] = label;
    }

    // The calls that started something, in order.
    std::vector<std::string> plays() const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind("play ", 0) == 0) out.push_back(call);
        return out;
    }
    void finish(int on) { channel[static_cast<size_t>(on)] = 0; }

    bool channels_stay_busy = true;   // false: every sound ends as it starts
    std::string open_error;           // non-empty: open fails with this reason
    std::set<std::string> missing;    // paths that do not load
    std::vector<std::string> calls;   // every call but `playing`
    std::vector<std::string> loaded;  // paths asked for, in order
    int queries = 0;                  // calls of `playing`
    std::array<int, CHANNELS> channel{};
    int last_sample = 0;
    std::map<int, std::string> labels;  // sample -> its label ("effect 3")
    std::vector<std::string> started;   // labels of the samples played, in order
};

}  // namespace test_support
