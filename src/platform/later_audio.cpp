/*
 * Wraps another audio device so that loading a sample only checks that its file is there and keeps
 * its path, while the inner device decodes it later. Our handles are positions in samples_ plus
 * one; ours_ maps each inner handle back to ours, so playing() can answer in our handles. Until
 * frame_shown is first called, play only records the start in waiting_ by channel; frame_shown
 * then starts those and decodes at most one not-yet-tried sample per call. A sample played after
 * that is decoded at once by play.
 */
#include "platform/later_audio.h"

#include <iterator>

#include "system/files.h"

namespace platform {

bool LaterAudio::open(int channels, std::string& error) {
    open_ = inner_.open(channels, error);
    return open_;
}

// Emptying samples_ means handles given out before are no longer found, and the next load_sample
// starts again at 1.
void LaterAudio::close() {
    inner_.close();
    open_ = false;
    samples_.clear();
    ours_.clear();
    waiting_.clear();
    next_to_decode_ = 0;
}

// Returns 0 when closed or when the path is no regular file; otherwise the handle is the new size,
// so the third sample loaded gets 3. No sound data is read here.
int LaterAudio::load_sample(const std::string& path) {
    if (!open_ || !is_regular_file(path)) return 0;
    samples_.push_back(Sample{path, {}, 0, false, false});
    return static_cast<int>(samples_.size());
}

LaterAudio::Sample* LaterAudio::find(int sample) {
    // Handle 0, negatives and anything past the end give null. Freed entries stay in the vector so
    // later handles keep their places; find just refuses them.
    if (sample <= 0 || static_cast<size_t>(sample) > samples_.size()) return nullptr;
    Sample& found = samples_[static_cast<size_t>(sample - 1)];
    return found.freed ? nullptr : &found;
}

int LaterAudio::decode(int sample) {
    Sample* found = find(sample);
    if (!found) return 0;
    // tried is set before the attempt, so a sample the inner device cannot decode is not tried
    // again and keeps giving 0.
    if (!found->tried) {
        found->tried = true;
        found->decoded = inner_.load_sample(found->path);
        if (found->decoded != 0) {
            ours_[found->decoded] = sample;
            // A label given before decoding is passed on now that there is an inner handle to
            // carry it.
            if (!found->label.empty()) inner_.label_sample(found->decoded, found->label);
        }
    }
    return found->decoded;
}

void LaterAudio::free_sample(int sample) {
    Sample* found = find(sample);
    if (!found) return;
    // Drops any waiting start of this sample, so frame_shown cannot later start a freed one.
    for (auto it = waiting_.begin(); it != waiting_.end();)
        it = it->second.sample == sample ? waiting_.erase(it) : std::next(it);
    if (found->decoded != 0) {
        ours_.erase(found->decoded);
        inner_.free_sample(found->decoded);
    }
    found->freed = true;
    found->decoded = 0;
}

void LaterAudio::play(int channel, int sample, bool loop) {
    if (!find(sample)) return;
    if (!shown_) {
        // A second play on the same channel before the first frame replaces the first one.
        waiting_[channel] = Start{sample, loop};
        return;
    }
    waiting_.erase(channel);
    if (const int decoded = decode(sample)) inner_.play(channel, decoded, loop);
}

void LaterAudio::stop(int channel) {
    waiting_.erase(channel);
    inner_.stop(channel);
}

int LaterAudio::playing(int channel) {
    // A start still waiting counts as playing and reports our handle.
    if (auto waiting = waiting_.find(channel); waiting != waiting_.end()) return waiting->second.sample;
    const int decoded = inner_.playing(channel);
    if (decoded == 0) return 0;
    auto ours = ours_.find(decoded);
    // An inner handle that did not come from decode maps to 0.
    return ours == ours_.end() ? 0 : ours->second;
}

void LaterAudio::label_sample(int sample, const std::string& label) {
    Sample* found = find(sample);
    if (!found) return;
    found->label = label;
    if (found->decoded != 0) inner_.label_sample(found->decoded, label);
}

void LaterAudio::frame_shown() {
    if (!open_) return;
    shown_ = true;
    std::map<int, Start> starts;
    // Swapping empties waiting_ before replaying; shown_ is already true, so play starts each one
    // instead of queuing it again.
    starts.swap(waiting_);
    for (const auto& [channel, start] : starts) play(channel, start.sample, start.loop);
    // Skips freed and already-tried handles and stops after the first decode, so each call decodes
    // at most one sample.
    while (next_to_decode_ < samples_.size()) {
        // next_to_decode_ counts handles already passed; from 0, handle 1 is looked at first.
        const int sample = static_cast<int>(++next_to_decode_);
        Sample* found = find(sample);
        if (found && !found->tried) {
            decode(sample);
            break;
        }
    }
}

}  // namespace platform
