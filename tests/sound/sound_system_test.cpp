/*
 * Checks the sound system's channel and loading rules against a recording audio device, which
 * writes each call it receives as a string such as "play 1 2". Each test loads songs and effects,
 * then compares the recorded calls; the device numbers samples in load order, so an expected
 * string shows which load a play used. Channel 0 carries the song, effects take channels 1 to 15,
 * and priorities decide whether a busy channel is taken.
 */
#include "sound/sound_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace {

using Calls = std::vector<std::string>;
using test_support::RecordingAudio;
using test_support::TempDir;

// A sound system on a recording device, opened and holding the song in song
// slot 0 (sample 1) and effects in slots 0 to `effects` - 1 (samples 2 on).
class SoundPolicy : public ::testing::Test {
protected:
    // Loads in a fixed order so the numbers are known: the song becomes sample 1 and effect slot s
    // becomes sample s + 2; clearing the calls afterwards leaves a test only the calls it causes.
    void start(int effects, int32_t effect_priority = 0) {
        sound.init_sound();
        sound.load_song("song.ogg", 0);
        for (int slot = 0; slot < effects; ++slot)
            sound.load_effect("effect" + std::to_string(slot) + ".ogg", slot, -1, effect_priority);
        audio.calls.clear();
    }
    // Writes a play call the way the recording device does, e.g. play(3, 4) gives "play 3 4"; song
    // plays add " loop" and are spelled out in full.
    static std::string play(int channel, int sample) {
        return "play " + std::to_string(channel) + " " + std::to_string(sample);
    }

    TempDir dir;  // load failures are logged to the working directory
    RecordingAudio audio;
    bm::SoundSystem sound{audio};
};

TEST_F(SoundPolicy, SongStartsOnceAcrossFramesAndAgainAfterStop) {
    start(0);
    // With the song already current, calling play_song every frame must not restart it, so fifty
    // calls leave a single play.
    for (int frame = 0; frame < 50; ++frame) sound.play_song(0);
    EXPECT_EQ(audio.calls, Calls({"play 0 1 loop"}));
    EXPECT_EQ(sound.current_song(), 0);

    sound.stop_song();
    EXPECT_EQ(sound.current_song(), -1);
    for (int frame = 0; frame < 50; ++frame) sound.play_song(0);
    EXPECT_EQ(audio.calls, Calls({"play 0 1 loop", "stop 0", "play 0 1 loop"}));
}

TEST_F(SoundPolicy, SixteenEffectsFillChannelsOneToFifteenAndDropTheLast) {
    // Through a range and through a channel of the device's choosing alike.
    for (bool in_range : {true, false}) {
        SCOPED_TRACE(in_range ? "in range" : "any channel");
        RecordingAudio fresh;
        bm::SoundSystem system(fresh);
        system.init_sound();
        system.load_song("song.ogg", 0);
        for (int slot = 0; slot < 16; ++slot) system.load_effect("e.ogg", slot, -1, 0);
        system.play_song(0);
        for (int slot = 0; slot < 16; ++slot) {
            if (in_range) system.play_effect_in_range(slot, 1, 15, -1);
            else system.play_effect(slot, -1);
        }
        // Effects 0 to 15 are samples 2 to 17; with the song on channel 0, the first fifteen fill
        // channels 1 to 15, so channel c holds sample c + 1, and slot 15 finds every channel busy
        // at an equal priority and is dropped.
        Calls expected = {"play 0 1 loop"};
        for (int channel = 1; channel <= 15; ++channel) expected.push_back(play(channel, channel + 1));
        EXPECT_EQ(fresh.plays(), expected);
        EXPECT_EQ(fresh.channel[0], 1);  // the song plays on

        // A finished effect frees its channel for the next one.
        fresh.finish(7);
        // Slot 15 is sample 17, and channel 7 is now the only idle channel from 1 to 15, so that
        // is where it lands.
        system.play_effect_in_range(15, 1, 15, -1);
        EXPECT_EQ(fresh.plays().back(), play(7, 17));
    }
}

TEST_F(SoundPolicy, RangeWithoutBoundsGoesToTheFallbackChannel) {
    start(1);
    sound.play_effect_in_range(0, -1, 15, 5);   // first -1: straight to channel 5
    sound.play_effect_in_range(0, 1, -1, 9);    // last -1 as well
    sound.play_effect_in_range(0, -1, -1, -1);  // no fallback: the first idle channel
    // Channel 0 is passed over even with no song playing, so the first idle channel found is 1.
    EXPECT_EQ(audio.plays(), Calls({play(5, 2), play(9, 2), play(1, 2)}));
}

TEST_F(SoundPolicy, ChannelPriorities) {
    struct Case {
        const char* what;
        int32_t busy_priority;  // of the effect already on every channel
        int32_t new_priority;
        bool in_range;
        int expected_channel;  // -1: not played
    };
    const Case cases[] = {
        {"a named channel is taken from an equal", 0, 0, false, 4},
        {"a named channel is kept by a higher one", 7, 3, false, -1},
        {"a range is not taken from an equal", 0, 0, true, -1},
        {"a range takes the first channel of a lower one", 2, 3, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingAudio fresh;
        bm::SoundSystem system(fresh);
        system.init_sound();
        system.load_effect("busy.ogg", 0, -1, c.busy_priority);  // sample 1
        system.load_effect("new.ogg", 1, -1, c.new_priority);    // sample 2
        // Sample 1 is put on channels 1 to 15 by name, so every case starts with all effect
        // channels busy at busy_priority.
        for (int channel = 1; channel <= 15; ++channel) system.play_effect(0, channel);
        fresh.calls.clear();
        // A named channel gives way to an equal or lower priority, a range only to a strictly
        // lower one, and the range takes the first such channel.
        if (c.in_range) system.play_effect_in_range(1, 1, 15, -1);
        else system.play_effect(1, 4);
        Calls expected;
        if (c.expected_channel >= 0) expected.push_back(play(c.expected_channel, 2));
        EXPECT_EQ(fresh.plays(), expected);
    }
}

TEST_F(SoundPolicy, EffectsNeverInterruptTheSong) {
    start(1);
    sound.play_song(0);
    // Channel 0 holds the playing song, whether it is named directly or as a range of one, so
    // neither call plays.
    sound.play_effect(0, 0);
    sound.play_effect_in_range(0, 0, 0, -1);
    EXPECT_EQ(audio.plays(), Calls({"play 0 1 loop"}));
}

TEST_F(SoundPolicy, FailedLoadsLogEffectsOnlyAndPlayNothing) {
    audio.missing = {"data/sound/song_title.ogg", "data/sound/kobold_drop_3.ogg"};
    sound.init_sound();
    sound.load_song("data/sound/song_title.ogg", 0);
    sound.load_effect("data/sound/kobold_drop_3.ogg", 28, -1, 0);
    // Only the effect's failure is written, and only as its path; the failed song load leaves no
    // line.
    EXPECT_EQ(dir.read("errorlog.txt"), test_support::native_lines("data/sound/kobold_drop_3.ogg\n"));

    audio.calls.clear();
    sound.play_song(0);
    sound.play_effect(28, -1);
    sound.play_effect(28, 3);
    sound.play_effect_in_range(28, 1, 15, -1);
    sound.play_effect(999, -1);   // never loaded
    sound.play_effect(5000, -1);  // no such slot
    EXPECT_TRUE(audio.plays().empty());
}

TEST_F(SoundPolicy, ReloadingASlotFreesWhatItHeld) {
    start(1);  // effect 0 is sample 2
    sound.load_effect("other.ogg", 0, -1, 0);
    sound.load_song("other_song.ogg", 0);
    // Each reload frees the old sample before loading the new one; the new samples are 3 and 4,
    // not the freed numbers.
    EXPECT_EQ(audio.calls, Calls({"free 2", "load other.ogg", "label 3 effect 0", "free 1", "load other_song.ogg",
                                  "label 4 song 0"}));
}

TEST_F(SoundPolicy, CloseStopsFreesAndClosesOnce) {
    start(2);
    sound.play_song(0);
    audio.calls.clear();
    sound.close_sound();
    // Close stops the song, frees every sample in load order and closes the device, and afterwards
    // the system counts as uninitialised.
    EXPECT_EQ(audio.calls, Calls({"stop 0", "free 1", "free 2", "free 3", "close"}));
    EXPECT_FALSE(sound.initialised());

    audio.calls.clear();
    sound.play_song(0);
    sound.play_effect(0, -1);
    sound.close_sound();
    EXPECT_TRUE(audio.calls.empty());
}

TEST(SoundSystem, UninitialisedDoesNothingAtAll) {
    TempDir dir;
    RecordingAudio audio;
    audio.missing = {"gone.ogg"};
    {
        bm::SoundSystem sound(audio);
        sound.load_song("song.ogg", 0);
        sound.load_effect("gone.ogg", 0, -1, 0);
        // Without init_sound, even load_game_sounds and a missing file lead to no call, no device
        // query and no error log.
        bm::load_game_sounds(sound);
        sound.play_song(0);
        sound.stop_song();
        sound.play_effect(0, 3);
        sound.play_effect(0, -1);
        sound.play_effect_in_range(0, 1, 15, -1);
        sound.close_sound();
    }
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(audio.queries, 0);
    EXPECT_FALSE(std::filesystem::exists("errorlog.txt"));
}

TEST(SoundSystem, DeviceThatWillNotOpenLeavesOneLineAndSilence) {
    TempDir dir;
    RecordingAudio audio;
    audio.open_error = "no audio device found";
    bm::SoundSystem sound(audio);
    // start_sound asks for 16 channels; when the open fails, that call is the only one the device
    // sees, and later plays are ignored.
    bm::start_sound(sound);
    sound.play_song(0);
    sound.play_effect(0, -1);
    EXPECT_FALSE(sound.initialised());
    EXPECT_EQ(audio.calls, Calls({"open 16"}));
    EXPECT_EQ(dir.read("errorlog.txt"),
              test_support::native_lines("Sound is off: the audio device did not open: no audio device found\n"));
}

}  // namespace
