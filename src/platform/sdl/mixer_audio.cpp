#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define BURROWMIRE_MIXER_AT_RUN_TIME 1
#endif

#include <string>
#include <type_traits>

#include "platform/stderr_to_log.h"
#include "system/files.h"
#include "system/paths.h"

namespace platform {

namespace {

// The mixer's functions the device calls. On Linux the mixer is loaded when
// sound first opens, not with the program: it brings in some fifteen codec
// and sound-server libraries, a third of what a start-up loads, which a
// headless run or a game without sound never needs.
struct Mixer {
    int (*Init)(int);
    void (*Quit)();
    int (*OpenAudio)(int, Uint16, int, int);
    void (*CloseAudio)();
    int (*AllocateChannels)(int);
    int (*HaltChannel)(int);
    void (*FreeChunk)(Mix_Chunk*);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int);
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int);
    int (*Playing)(int);
    int (*Volume)(int, int);
};

// The mixer, or null with the reason in `error`.
const Mixer* load_mixer(std::string& error) {
#ifdef BURROWMIRE_MIXER_AT_RUN_TIME
    static Mixer mixer{};
    static bool loaded = false;
    static std::string failure;
    if (loaded) return &mixer;
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        failure = std::string("the sound mixer library did not load: ") + (reason ? reason : "no reason given");
        error = failure;
        return nullptr;
    }
    bool complete = true;
    auto take = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function) complete = false;
    };
    take(mixer.Init, "Mix_Init");
    take(mixer.Quit, "Mix_Quit");
    take(mixer.OpenAudio, "Mix_OpenAudio");
    take(mixer.CloseAudio, "Mix_CloseAudio");
    take(mixer.AllocateChannels, "Mix_AllocateChannels");
    take(mixer.HaltChannel, "Mix_HaltChannel");
    take(mixer.FreeChunk, "Mix_FreeChunk");
    take(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
    take(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
    take(mixer.Playing, "Mix_Playing");
    take(mixer.Volume, "Mix_Volume");
    if (!complete) {
        failure = "the sound mixer library lacks a function the game uses";
        error = failure;
        return nullptr;
    }
    loaded = true;
    return &mixer;
#else
    (void)error;
    static const Mixer mixer{Mix_Init,        Mix_Quit,      Mix_OpenAudio,  Mix_CloseAudio,       Mix_AllocateChannels,
                             Mix_HaltChannel, Mix_FreeChunk, Mix_LoadWAV_RW, Mix_PlayChannelTimed, Mix_Playing,
                             Mix_Volume};
    return &mixer;
#endif
}

// Set by the first open that loads the mixer; every call below is made
// only while the device is open.
const Mixer* mix = nullptr;

}  // namespace

MixerAudio::~MixerAudio() { close(); }

bool MixerAudio::open(int channels, std::string& error) {
    if (open_) close_device();
    finish_quitting();
    if (channels < 1 || channels > MAX_CHANNELS) {
        error = "cannot mix " + std::to_string(channels) + " channels";
        return false;
    }
    // The drivers' complaints while they look for a device go to the log.
    StderrToLog quiet(log_path("errorlog.txt"));
    mix = load_mixer(error);
    if (!mix) return false;
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
    }
    // Ogg support is decoded by the mixer's own loaders; a missing codec only
    // shows later as samples that do not load.
    mix->Init(MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = SDL_GetError();
        mix->Quit();
        quit_subsystem();
        return false;
    }
    channels_ = mix->AllocateChannels(channels);
    started_.assign(static_cast<size_t>(channels_), 0);
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (open_) close_device();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    finish_quitting();
}

void MixerAudio::quit_subsystem() {
    subsystem_ = false;
#ifdef __EMSCRIPTEN__
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
#else
    // Quitting waits about 0.1 s for SDL's device watcher, before the first
    // frame; left running, the watcher wakes ten times a second for good.
    // Nothing else touches the audio subsystem until the quit is joined.
    quitting_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
#endif
}

void MixerAudio::finish_quitting() {
    if (quitting_.joinable()) quitting_.join();
}

void MixerAudio::close_device() {
    mix->HaltChannel(-1);
    for (Mix_Chunk*& sample : chunks_) {
        if (sample) mix->FreeChunk(sample);
        sample = nullptr;
    }
    chunks_.clear();
    started_.clear();
    channels_ = 0;
    mix->CloseAudio();
    mix->Quit();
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
    Mix_Chunk* sample = mix->LoadWAV_RW(file, 1);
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
    mix->FreeChunk(freed);
    chunks_[static_cast<size_t>(sample - 1)] = nullptr;
    for (int& started : started_)
        if (started == sample) started = 0;
}

void MixerAudio::play(int channel, int sample, bool loop) {
    Mix_Chunk* played = chunk(sample);
    if (!valid_channel(channel) || !played) return;
    if (mix->PlayChannelTimed(channel, played, loop ? -1 : 0, -1) == channel)
        started_[static_cast<size_t>(channel)] = sample;
    else started_[static_cast<size_t>(channel)] = 0;
}

void MixerAudio::stop(int channel) {
    if (!valid_channel(channel)) return;
    mix->HaltChannel(channel);
    started_[static_cast<size_t>(channel)] = 0;
}

int MixerAudio::playing(int channel) {
    if (!valid_channel(channel) || !mix->Playing(channel)) return 0;
    return started_[static_cast<size_t>(channel)];
}

void MixerAudio::set_volume(int channel, int level) {
    if (!valid_channel(channel)) return;
    mix->Volume(channel, level < 0 ? 0 : level > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : level);
}

}  // namespace platform
