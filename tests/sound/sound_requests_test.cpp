#include "sound/sound_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "sound/sound_system.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace {

using test_support::RecordingAudio;

bm::RandomGenerator seeded(uint32_t seed) {
    bm::RandomGenerator random;
    random.seed_random([seed] { return seed; });
    return random;
}

// Effect slot s is loaded as sample s + 1, so a play call names its slot.
class Requests : public ::testing::Test {
protected:
    Requests() {
        sound.init_sound();
        for (int slot = 0; slot <= 40; ++slot) sound.load_effect("e.ogg", slot, -1, 0);
        audio.calls.clear();
    }
    // Slots started so far, finishing each effect at once so channels stay free.
    std::vector<int> played() {
        std::vector<int> slots;
        for (const std::string& call : audio.plays()) slots.push_back(std::stoi(call.substr(call.rfind(' '))) - 1);
        audio.calls.clear();
        audio.channel = {};
        return slots;
    }

    test_support::TempDir dir;
    RecordingAudio audio;
    bm::SoundSystem sound{audio};
    bm::RandomGenerator random = seeded(2654435761u);
    bm::SoundRequests requests{sound, random};
};

TEST_F(Requests, TheMostImportantRequestOfATurnIsHeardAtItsEnd) {
    struct Case {
        std::vector<int32_t> kinds;
        int32_t heard;
    };
    const Case cases[] = {
        {{1, 21}, 1},          // a death beats a cover
        {{16, 1}, 16},         // a kill beats a death
        {{11, 26}, 11},        // a dodge beats a drop
        {{21, 26}, 26},        // among equals the latest
        {{26, 21, 31}, 31},    // ... however many
        {{11, 6, 1}, 6},       // a new target beats a later death
        {{1, 16, 6, 11}, 16},  // once a kill waits nothing displaces it
        {{6, 6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.kinds));
        for (int32_t kind : c.kinds) requests.request_sound(kind);
        EXPECT_TRUE(played().empty());
        requests.flush_sound_request();
        std::vector<int> heard = played();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_GE(heard[0], c.heard);
        EXPECT_LE(heard[0], c.heard + 4);
        EXPECT_EQ(requests.pending_sound, -1);
        requests.flush_sound_request();  // nothing left for the next turn
        EXPECT_TRUE(played().empty());
    }
}

TEST_F(Requests, ClickAndSelectionPlayAtOnceAndLeaveThePendingRequest) {
    requests.request_sound(bm::SOUND_ADVENTURER_KILLS);
    requests.request_sound(bm::SOUND_CLICK);
    std::vector<int> heard = played();
    EXPECT_EQ(heard, std::vector<int>{0});
    requests.request_sound(bm::SOUND_KOBOLD_SELECTED);
    heard = played();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_GE(heard[0], 36);
    EXPECT_LE(heard[0], 40);
    EXPECT_EQ(requests.pending_sound, bm::SOUND_ADVENTURER_KILLS);
    EXPECT_EQ(requests.pending_sound_priority, 4);
}

TEST_F(Requests, VariantsComeFromTheGameRandomNumbers) {
    // The same draws as a twin generator: random_below(5) per variant kind,
    // none for the click.
    bm::RandomGenerator twin = seeded(2654435761u);
    std::vector<int> expected;
    for (int round = 0; round < 40; ++round) {
        for (int32_t kind : {0, 1, 6, 11, 16, 21, 26, 31, 36}) {
            requests.play_sound_kind(kind);
            expected.push_back(kind == 0 ? 0 : kind + static_cast<int>(twin.random_below(5)));
            audio.channel = {};
        }
    }
    std::vector<int> heard = played();
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(random.state(), twin.state());
    EXPECT_EQ(random.position(), twin.position());
    for (int slot = 0; slot <= 40; ++slot)  // every variant turns up
        EXPECT_NE(std::find(heard.begin(), heard.end(), slot), heard.end()) << slot;
}

TEST(SoundRequests, SoundOffDrawsTheSameNumbersAndPlaysNothing) {
    RecordingAudio audio;
    bm::SoundSystem off(audio);  // never initialised
    bm::RandomGenerator random = seeded(987654321u), twin = seeded(987654321u);
    bm::SoundRequests requests(off, random);
    for (int32_t kind : {1, 0, 36, 16, 26}) requests.request_sound(kind);
    requests.flush_sound_request();
    requests.play_sound_kind(31);
    // Drawn for the selection, the kill at the flush and the pickup.
    for (int i = 0; i < 3; ++i) twin.random_below(5);
    EXPECT_EQ(random.position(), twin.position());
    EXPECT_EQ(random.state(), twin.state());
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(audio.queries, 0);
}

}  // namespace
