#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/stderr_to_log.h"
#include "system/files.h"
#include "system/paths.h"

namespace platform {

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open(int channels, std::string& error) {
    if (open_) close_device();
    if (channels < 1 || channels > MAX_CHANNELS) {
        error = "cannot mix " + std::to_string(channels) + " channels";
        return false;
    }
    // The drivers' complaints while they look for a device go to the log.
    StderrToLog quiet(log_path("errorlog.txt"));
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    }
    // Ogg support is decoded by the mixer's own loaders; a missing codec only
    // shows later as samples that do not load.
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        // The subsystem stays: quitting it waits about 0.1 s for its device
        // watcher, at start-up, before the first frame. close() quits it,
        // once the window is gone.
        return false;
    }
    channels_ = Mix_AllocateChannels(channels);
    started_.assign(static_cast<size_t>(channels_), 0);
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (open_) close_device();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void MixerAudio::close_device() {
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& sample : chunks_) {
        if (sample) Mix_FreeChunk(sample);
        sample = nullptr;
    }
    chunks_.clear();
    started_.clear();
    channels_ = 0;
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
}

int MixerAudio::load_sample(const std::string& path) {
    if (!open_) return 0;
    // Read here, not by SDL: a FIFO in place of a sound must not block.
    std::string bytes;
    std::string reason;
    if (read_whole_file(path, MAX_SAMPLE_FILE_BYTES, bytes, reason) != ReadStatus::Read || bytes.empty()) return 0;
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file) return 0;
    Mix_Chunk* sample = Mix_LoadWAV_RW(file, 1);
    if (!sample) return 0;
    chunks_.push_back(sample);
    return static_cast<int>(chunks_.size());
}

Mix_Chunk* MixerAudio::chunk(int sample) const {
    if (sample < 1 || sample > static_cast<int>(chunks_.size())) return nullptr;
    return chunks_[static_cast<size_t>(sample - 1)];
}

void MixerAudio::free_sample(int sample) {
    Mix_Chunk* freed = chunk(sample);
    if (!freed) return;
    // The mixer halts every channel still playing the chunk before freeing it.
    Mix_FreeChunk(freed);
    chunks_[static_cast<size_t>(sample - 1)] = nullptr;
    for (int& started : started_)
        if (started == sample) started = 0;
}

void MixerAudio::play(int channel, int sample, bool loop) {
    Mix_Chunk* played = chunk(sample);
    if (!valid_channel(channel) || !played) return;
    if (Mix_PlayChannel(channel, played, loop ? -1 : 0) == channel)
        started_[static_cast<size_t>(channel)] = sample;
    else
        started_[static_cast<size_t>(channel)] = 0;
}

void MixerAudio::stop(int channel) {
    if (!valid_channel(channel)) return;
    Mix_HaltChannel(channel);
    started_[static_cast<size_t>(channel)] = 0;
}

int MixerAudio::playing(int channel) {
    if (!valid_channel(channel) || !Mix_Playing(channel)) return 0;
    return started_[static_cast<size_t>(channel)];
}

void MixerAudio::set_volume(int channel, int level) {
    if (!valid_channel(channel)) return;
    Mix_Volume(channel, level < 0 ? 0 : level > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : level);
}

}  // namespace platform
