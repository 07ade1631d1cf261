/*
 * Tests LaterAudio, which hands out sample handles at once but defers decoding and starting sounds
 * to frame_shown. A SpyAudio device underneath records each decode, start and free. It numbers
 * decoded samples from 101 in decode order and returns 0 for any path containing "bad".
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/later_audio.h"

namespace {

// A device beneath that decodes on request and says what it was asked.
class SpyAudio final : public platform::AudioDevice {
public:
    bool open(int, std::string&) override { return true; }
    void close() override {}
    int load_sample(const std::string& path) override {
        decoded.push_back(path);
        // The first decode returns 101, the second 102, and so on, so a start can be traced back
        // to its decode.
        return path.find("bad") != std::string::npos ? 0 : static_cast<int>(decoded.size()) + 100;
    }
    void free_sample(int sample) override { freed.push_back(sample); }
    void play(int channel, int sample, bool loop) override {
        started.push_back(std::to_string(channel) + ":" + std::to_string(sample) + (loop ? " loop" : ""));
        now[channel] = sample;
    }
    void stop(int channel) override { now[channel] = 0; }
    int playing(int channel) override { return now[channel]; }

    std::vector<std::string> decoded, started;
    std::vector<int> freed;
    // Holds the sample playing on each of 8 channels, matching the open(8) in SetUp.
    int now[8] = {};
};

const std::string SOUNDS = std::string(BURROWMIRE_SOURCE_DIR) + "/data/sound/";

struct LaterAudioTest : ::testing::Test {
    SpyAudio spy;
    platform::LaterAudio audio{spy};
    std::string error;
    // If open fails, the ASSERT ends the test before its body runs.
    void SetUp() override { ASSERT_TRUE(audio.open(8, error)); }
};

TEST_F(LaterAudioTest, NothingIsDecodedBeforeTheFirstFrameAndWhatWasStartedPlaysThen) {
    const int song = audio.load_sample(SOUNDS + "adv_die_1.ogg");
    const int effect = audio.load_sample(SOUNDS + "adv_die_2.ogg");
    ASSERT_GT(song, 0);
    ASSERT_GT(effect, 0);
    // A missing file gets 0 straight away, before any decode happens.
    EXPECT_EQ(audio.load_sample(SOUNDS + "not_there.ogg"), 0);
    audio.play(0, song, true);
    EXPECT_TRUE(spy.decoded.empty());
    // Waiting counts as playing, so the game does not start it again.
    EXPECT_EQ(audio.playing(0), song);
    EXPECT_EQ(audio.playing(1), 0);

    audio.frame_shown();
    // The first frame decodes the song first (101) and starts it looping.
    EXPECT_EQ(spy.started, std::vector<std::string>{"0:101 loop"});
    EXPECT_EQ(audio.playing(0), song);
    // The rest one a frame, each once.
    EXPECT_EQ(spy.decoded.size(), 2u);
    audio.frame_shown();
    audio.play(1, effect, false);
    // The effect was already decoded in an earlier frame, so playing it decodes nothing more.
    EXPECT_EQ(spy.decoded.size(), 2u);
    EXPECT_EQ(audio.playing(1), effect);
}

TEST_F(LaterAudioTest, AStartCalledOffBeforeTheFirstFrameNeverPlays) {
    const int stopped = audio.load_sample(SOUNDS + "adv_die_1.ogg");
    const int freed = audio.load_sample(SOUNDS + "adv_die_2.ogg");
    audio.play(0, stopped, false);
    audio.play(1, freed, false);
    audio.stop(0);
    audio.free_sample(freed);
    EXPECT_EQ(audio.playing(0), 0);
    EXPECT_EQ(audio.playing(1), 0);
    audio.frame_shown();
    audio.frame_shown();
    EXPECT_TRUE(spy.started.empty());
    // The freed one is never decoded; playing it later does nothing.
    EXPECT_EQ(spy.decoded.size(), 1u);
    audio.play(1, freed, false);
    EXPECT_TRUE(spy.started.empty());
}

TEST_F(LaterAudioTest, ASampleThatFailsToDecodeIsSilentAndTriedOnce) {
    // A file that is there but does not decode: the device beneath says 0.
    const std::string bad = testing::TempDir() + "bad.ogg";
    std::ofstream(bad) << "not a sound";
    const int sample = audio.load_sample(bad);
    // The file exists, so a handle is given out even though decoding it will fail.
    ASSERT_GT(sample, 0);
    audio.frame_shown();
    audio.play(2, sample, false);
    audio.play(2, sample, false);
    // Two plays, one decode: a failed decode is not tried again, and the channel stays silent.
    EXPECT_EQ(spy.decoded.size(), 1u);
    EXPECT_TRUE(spy.started.empty());
    EXPECT_EQ(audio.playing(2), 0);
}

}  // namespace
