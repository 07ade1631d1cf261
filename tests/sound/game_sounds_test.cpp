// The start-up loading of the game's own sound files, on the recording device
// and on the headless back end's silent one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/random.h"
#include "platform/silent_audio.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"
#include "support/recording_audio.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Eight sets of five variants make 40 files, and the click comes before them, giving effects 0 to
// 40.
const char* const SETS[] = {"adv_die",      "adv_target",  "adv_dodge",     "adv_kill",
                            "kobold_cover", "kobold_drop", "kobold_pickup", "kobold_select"};

// The song, then effects 0 to 40 in slot order.
Lines start_up_files() {
    // The song is loaded first and the click is effect 0, ahead of the sets in array order.
    Lines files = {"data/sound/song_title.ogg", "data/sound/click.ogg"};
    for (const char* set : SETS)
        for (int n = 1; n <= 5; ++n)
            files.push_back(std::string("data/sound/") + set + "_" + std::to_string(n) + ".ogg");
    return files;
}

// A working directory holding a copy of the shipped sounds.
void copy_shipped_sounds(const test_support::TempDir& dir) {
    fs::create_directories(dir.path() / "data");
    // Copies the flat data/sound folder of the source tree into the working directory.
    fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data/sound", dir.path() / "data/sound");
}

// RecordingAudio only records calls, so no files are copied here. The loop checks separately that
// every expected file is shipped in the source tree.
TEST(GameSounds, StartUpOpensSixteenChannelsAndLoadsTheTableInOrder) {
    test_support::TempDir dir;
    test_support::RecordingAudio audio;
    bm::SoundSystem sound(audio);
    bm::start_sound(sound);
    EXPECT_EQ(audio.calls.front(), "open 16");
    EXPECT_EQ(audio.loaded, start_up_files());
    // Labels name the slots: sample 1 is the song, sample 2 + s is effect s.
    EXPECT_EQ(audio.calls[2], "label 1 song 0");
    // Effect 40 is sample 2 + 40 = 42.
    EXPECT_EQ(audio.calls.back(), "label 42 effect 40");
    for (const std::string& file : start_up_files())
        EXPECT_TRUE(fs::is_regular_file(fs::path(BURROWMIRE_SOURCE_DIR) / file)) << file << " is not shipped";
}

TEST(GameSounds, HeadlessRecordNamesEverySlotThatStarts) {
    test_support::TempDir dir;
    copy_shipped_sounds(dir);
    platform::SilentAudio audio;
    bm::SoundSystem sound(audio);
    bm::start_sound(sound);
    // The song is played twice, yet the expected record holds a single "song 0".
    sound.play_song(0);
    sound.play_song(0);
    for (int slot = 0; slot <= 40; ++slot) sound.play_effect_in_range(slot, 1, 15, -1);
    Lines expected = {"song 0"};
    for (int slot = 0; slot <= 40; ++slot) expected.push_back("effect " + std::to_string(slot));
    // take_started empties the record, so the second call finds nothing.
    EXPECT_EQ(audio.take_started(), expected);
    EXPECT_TRUE(audio.take_started().empty());
    EXPECT_FALSE(fs::exists("errorlog.txt"));
}

// Removing variant 3 (index 2) must log only that file's path.
TEST(GameSounds, MissingDropVariantIsLoggedAndOnlyItIsSilent) {
    test_support::TempDir dir;
    copy_shipped_sounds(dir);
    fs::remove("data/sound/kobold_drop_3.ogg");
    platform::SilentAudio audio;
    bm::SoundSystem sound(audio);
    bm::start_sound(sound);
    EXPECT_EQ(dir.read("errorlog.txt"), test_support::native_lines("data/sound/kobold_drop_3.ogg\n"));

    bm::RandomGenerator random;
    // A fixed seed makes the 200 picks repeatable.
    random.seed_random([] { return 2654435761u; });
    bm::SoundRequests requests(sound, random);
    int drops = 200, heard = 0;
    std::vector<int> variants(5);
    for (int turn = 0; turn < drops; ++turn) {
        requests.request_sound(bm::SOUND_KOBOLD_DROPS);
        requests.flush_sound_request();
        for (const std::string& line : audio.take_started()) {
            ++heard;
            // substr(7) skips "effect ", and subtracting SOUND_KOBOLD_DROPS turns the slot into a
            // variant index from 0 to 4.
            ++variants[static_cast<size_t>(std::stoi(line.substr(7)) - bm::SOUND_KOBOLD_DROPS)];
        }
    }
    EXPECT_EQ(variants[2], 0);
    for (int v : {0, 1, 3, 4}) EXPECT_GT(variants[static_cast<size_t>(v)], 20) << v;
    // The missing variant is silence and is not picked again, so about 4 / 5 of 200, that is 160,
    // are heard, give or take 30.
    EXPECT_NEAR(heard, drops * 4 / 5, 30);
}

TEST(GameSounds, FolderInPlaceOfAFileIsNotASound) {
    test_support::TempDir dir;
    // Nothing is copied here, so every sound is missing and the log has many lines. Only the
    // first, the click's, is checked.
    fs::create_directories("data/sound/click.ogg");
    platform::SilentAudio audio;
    bm::SoundSystem sound(audio);
    bm::start_sound(sound);
    sound.play_effect(0, -1);
    EXPECT_TRUE(audio.take_started().empty());
    std::string log = dir.read("errorlog.txt");
    EXPECT_EQ(log.substr(0, log.find(test_support::LINE_END)), "data/sound/click.ogg");
}

}  // namespace
