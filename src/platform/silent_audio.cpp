/*
 * Stands in for a sound device that keeps only a record. A readable file gets a 1-based handle
 * into labels_, and a label is set by that handle. Each play of a labelled sample appends its
 * label to started_, which take_started hands over and empties.
 */
#include "platform/silent_audio.h"

#include "system/files.h"

namespace platform {

bool SilentAudio::open(int, std::string&) {
    open_ = true;
    return true;
}

void SilentAudio::close() { open_ = false; }

int SilentAudio::load_sample(const std::string& path) {
    // A folder opens as a stream on some systems but holds no sound.
    InputFile file;
    if (!open_ || !file.open(path)) return 0;
    // Slots are never reused, so handles only grow, and 0 is left to mean the load failed.
    labels_.emplace_back();
    return static_cast<int>(labels_.size());
}

void SilentAudio::free_sample(int sample) {
    if (sample >= 1 && sample <= static_cast<int>(labels_.size())) labels_[sample - 1].clear();
}

void SilentAudio::label_sample(int sample, const std::string& label) {
    if (sample >= 1 && sample <= static_cast<int>(labels_.size())) labels_[sample - 1] = label;
}

void SilentAudio::play(int, int sample, bool) {
    if (open_ && sample >= 1 && sample <= static_cast<int>(labels_.size()) && !labels_[sample - 1].empty())
        started_.push_back(labels_[sample - 1]);
}

void SilentAudio::stop(int) {}

int SilentAudio::playing(int) { return 0; }

std::vector<std::string> SilentAudio::take_started() {
    std::vector<std::string> lines;
    lines.swap(started_);
    return lines;
}

}  // namespace platform
