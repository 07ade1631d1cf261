// The real sound path, SDL2_mixer, on SDL's file-writing and dummy audio
// drivers, which need no sound card; and the shipped sound files decoded by it.

#ifndef _WIN32
#include <unistd.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/mixer_audio.h"
#include "sound/sound_system.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable, or removes it for nullptr.
void set_env(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");  // an empty value removes it there
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set_env(name, value.c_str());
    }
    ~ScopedEnv() { set_env(name_, old_ ? old_->c_str() : nullptr); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string shipped(const std::string& file) { return std::string(BURROWMIRE_SOURCE_DIR) + "/data/sound/" + file; }

std::vector<int16_t> read_samples(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(MixerSound, EffectReachesTheDiskDriverOutput) {
    test_support::TempDir dir;
    const fs::path mix = dir.path() / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", mix.string());
    platform::MixerAudio audio;
    bm::SoundSystem sound(audio);
    sound.init_sound();
    ASSERT_TRUE(sound.initialised()) << dir.read("errorlog.txt");
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);

    // The disk driver's own notice went to the log as it opened; the
    // effects load without a word more.
    const std::string log = dir.read("errorlog.txt");
    sound.load_effect(shipped("adv_kill_1.ogg"), 16, -1, 0);
    sound.load_effect(shipped("kobold_select_1.ogg"), 36, -1, 0);
    EXPECT_EQ(dir.read("errorlog.txt"), log);

    // The driver writes in real time: whatever is in the file before the
    // effect starts was mixed from silence.
    SDL_Delay(150);
    const size_t silent_bytes = static_cast<size_t>(fs::file_size(mix));
    sound.play_effect_in_range(16, 1, 15, -1);
    sound.play_effect_in_range(36, 1, 15, -1);
    EXPECT_NE(audio.playing(1), 0);
    EXPECT_NE(audio.playing(2), 0);
    SDL_Delay(800);
    EXPECT_EQ(audio.playing(2), 0);  // the yip has ended, its channel is idle again
    sound.close_sound();

    std::vector<int16_t> samples = read_samples(mix);
    const size_t before = silent_bytes / 2;
    ASSERT_GT(samples.size(), before);
    for (size_t i = 0; i < before; ++i) ASSERT_EQ(samples[i], 0) << "sample " << i;
    size_t loud = 0;
    for (size_t i = before; i < samples.size(); ++i) loud += std::abs(samples[i]) > 2000;
    EXPECT_GT(loud, static_cast<size_t>(rate / 10));
}

// Decoded to the device format: 16-bit samples, `channels` per frame.
struct Decoded {
    std::vector<int16_t> samples;
    double seconds = 0;
    int peak = 0;
};

#ifndef _WIN32
// ALSA, asked for a device that is not there, complains on standard error
// the way it does on a machine without a sound card: the lines go to the
// error log, where the reason sound is off is written, and never to the
// terminal.
// The settings' volumes reach the mixer's channels, kept across a closed
// device: the song's channel and the effects' apart.
TEST(MixerSound, VolumesReachTheSongAndEffectChannels) {
    test_support::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    platform::MixerAudio audio;
    bm::SoundSystem sound(audio);
    sound.set_volumes(50, 250);  // set before the device opens; the second clamped to 100
    sound.init_sound();
    ASSERT_TRUE(sound.initialised()) << dir.read("errorlog.txt");
    EXPECT_EQ(Mix_Volume(bm::SONG_CHANNEL, -1), 64);
    EXPECT_EQ(Mix_Volume(bm::FIRST_EFFECT_CHANNEL, -1), MIX_MAX_VOLUME);
    sound.set_volumes(100, 0);
    EXPECT_EQ(Mix_Volume(bm::SONG_CHANNEL, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(bm::LAST_EFFECT_CHANNEL, -1), 0);
    audio.set_volume(bm::SOUND_CHANNELS, 10);  // no such channel: nothing happens
    sound.close_sound();
    sound.init_sound();  // opened again: the volumes still hold
    EXPECT_EQ(Mix_Volume(bm::LAST_EFFECT_CHANNEL, -1), 0);
    sound.close_sound();
}

TEST(MixerSound, DriverComplaintsGoToTheErrorLog) {
    test_support::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "burrowmire-no-such-device");
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    FILE* captured = std::fopen("stderr.txt", "w");
    ASSERT_TRUE(captured && terminal >= 0);
    ::dup2(::fileno(captured), STDERR_FILENO);

    platform::MixerAudio audio;
    bm::SoundSystem sound{audio};
    sound.init_sound();
    std::fprintf(stderr, "ours\n");  // standard error itself is back afterwards
    std::fflush(stderr);
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
    std::fclose(captured);

    ASSERT_TRUE(sound.open_failed());
    EXPECT_EQ(dir.read("stderr.txt"), "ours\n");
    const std::string log = dir.read("errorlog.txt");
    EXPECT_NE(log.find("ALSA lib"), std::string::npos) << log;
    EXPECT_NE(log.find("Sound is off: the audio device did not open"), std::string::npos) << log;
}
#endif

class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(audio.open(bm::SOUND_CHANNELS, error)) << error;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        ASSERT_EQ(format, AUDIO_S16SYS);
    }
    Decoded decode(const std::string& file) {
        Decoded out;
        Mix_Chunk* chunk = Mix_LoadWAV(shipped(file).c_str());
        if (!chunk) {
            ADD_FAILURE() << file << ": " << Mix_GetError();
            return out;
        }
        out.samples.resize(chunk->alen / 2);
        std::memcpy(out.samples.data(), chunk->abuf, out.samples.size() * 2);
        Mix_FreeChunk(chunk);
        out.seconds = static_cast<double>(out.samples.size()) / channels / rate;
        for (int16_t s : out.samples) out.peak = std::max(out.peak, std::abs(static_cast<int>(s)));
        return out;
    }

    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    platform::MixerAudio audio;
    int rate = 0, channels = 0;
};

TEST_F(ShippedSounds, EffectsAreShortAudibleAndFiveDifferentVariants) {
    EXPECT_LT(decode("click.ogg").seconds, 1.0);
    for (const char* set : {"adv_die", "adv_target", "adv_dodge", "adv_kill", "kobold_cover", "kobold_drop",
                            "kobold_pickup", "kobold_select"}) {
        std::vector<std::vector<int16_t>> variants;
        for (int n = 1; n <= 5; ++n) {
            std::string file = std::string(set) + "_" + std::to_string(n) + ".ogg";
            Decoded sound = decode(file);
            EXPECT_GT(sound.seconds, 0.05) << file;
            EXPECT_LT(sound.seconds, 1.0) << file;
            EXPECT_GT(sound.peak, 8000) << file;
            for (const auto& other : variants) EXPECT_NE(sound.samples, other) << file;
            variants.push_back(std::move(sound.samples));
        }
    }
}

TEST_F(ShippedSounds, SongLastsHalfAMinuteAndLoopsWithoutAJump) {
    Decoded song = decode("song_title.ogg");
    EXPECT_GE(song.seconds, 30.0);
    ASSERT_GT(song.samples.size(), static_cast<size_t>(2 * channels));
    // Across the loop point the wave moves no more than between two
    // neighbouring samples of a loud passage.
    const size_t n = song.samples.size();
    for (int c = 0; c < channels; ++c) {
        int last = song.samples[n - static_cast<size_t>(channels) + static_cast<size_t>(c)];
        int first = song.samples[static_cast<size_t>(c)];
        EXPECT_LT(std::abs(first - last), 1000) << "channel " << c;
    }
}

TEST(ShippedSoundFiles, TogetherUnderThreeMegabytes) {
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BURROWMIRE_SOURCE_DIR) / "data/sound"))
        total += entry.file_size();
    EXPECT_LT(total, 3u * 1024 * 1024);
}

}  // namespace
