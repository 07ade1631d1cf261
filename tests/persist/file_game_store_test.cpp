// What the player is told about the files of saved games and high scores:
// a damaged file is moved aside whole and named, never played on; a file
// that could not be written is named with the reason; a finished game is
// never resumed.

#include "persist/file_game_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/log_lines.h"
#include "persist/high_scores.h"
#include "persist_fixture.h"
#include "store_fixture.h"
#include "support/temp_dir.h"
#include "system/atomic_file.h"
#include "system/files.h"
#ifdef _WIN32
#include "system/windows_text.h"
#endif

namespace {

using test_support::fill_world;
using test_support::PersistWorld;
using test_support::read_file;
using test_support::TempDir;

class PlayerIsTold : public test_support::FileStoreTest {
protected:
    // The files in data/save whose names start with `prefix`.
    static std::vector<std::string> files_named(const std::string& prefix) {
        std::vector<std::string> names;
        for (const std::string& name : platform::list_directory("data/save"))
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        return names;
    }
    // A game with the given number of kobolds, saved where Play finds it.
    std::string saved_game(size_t kobolds) {
        PersistWorld sample;
        fill_world(sample.world);
        while (sample.world.kobolds.size() > kobolds) sample.world.kobolds.pop_back();
        EXPECT_TRUE(bm::save_game(sample.world, bm::SAVE_PATH, {}));
        return read_file(bm::SAVE_PATH);
    }
};

// One flipped bit in the zlib data, a file cut short, an unknown version:
// the file is moved aside as it was, the player learns which file and where
// it went, and a new game begins.
TEST_F(PlayerIsTold, DamagedSaveIsMovedAsideAndANewGameBegins) {
    const std::string good = saved_game(2);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x04);
    std::string unknown_version = test_support::decode_stream(good);
    unknown_version[0] = 2;
    test_support::StreamBuilder newer;
    newer.raw(unknown_version);
    const struct {
        const char* name;
        std::string file;
        const char* problem;
    } cases[] = {
        {"a bit flipped", flipped, "(inflate error: -3)"},
        {"cut short", good.substr(0, good.size() - 10), "(the file is cut short)"},
        {"unknown version", newer.file(), "(unknown version"},
        {"empty", "", "(the file is empty)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        test_support::write_file(bm::SAVE_PATH, c.file);
        game.world.open_game();
        EXPECT_TRUE(game.world.naming()) << "a new game";
        EXPECT_EQ(game.world.kobolds.size(), 10u);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].caption, "Damaged file");
        EXPECT_EQ(told[0].text.rfind("data/save/save.dat could not be read whole ", 0), 0u) << told[0].text;
        EXPECT_NE(told[0].text.find(c.problem), std::string::npos) << told[0].text;
        const std::vector<std::string> aside = files_named("save.dat.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(told[0].text.find("it was moved to data/save/" + aside[0] + ". A new game begins."),
                  std::string::npos)
            << told[0].text;
        EXPECT_TRUE(read_file("data/save/" + aside[0]) == c.file) << "moved aside as it was";
        EXPECT_FALSE(std::filesystem::exists(bm::SAVE_PATH));
        const auto log = test_support::error_log_lines();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "Damaged file: " + told[0].text);
        game.world.reset();
        platform::remove_file("data/save/" + aside[0]);
    }
}

// A save whose adventurer record is malformed, with no kobolds left: it is
// never played on, so the game over it cannot rewrite the roll.
TEST_F(PlayerIsTold, ADamagedSaveNeverRewritesTheRoll) {
    PersistWorld roll;
    for (int32_t i = 0; i < 9; ++i) test_support::adventurer_with(roll.world, i, "Hero " + std::to_string(i), "KNIGHT");
    ASSERT_TRUE(bm::save_scores(roll.world, bm::SCORE_PATH, {}));
    const std::string roll_file = read_file(bm::SCORE_PATH);
    std::string stream = test_support::decode_stream(saved_game(0));
    stream.resize(40);  // inside the first adventurer
    test_support::StreamBuilder cut;
    cut.raw(stream);
    test_support::write_file(bm::SAVE_PATH, cut.file());

    game.world.open_game();  // Play
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(game.world.adventurers.size(), 9u) << "the roll, for the new game";
    // The new game is over at once.
    store.delete_game();
    while (!game.world.kobolds.empty()) game.world.kobolds.pop_back();
    game.world.leave_game();
    PersistWorld after;
    ASSERT_EQ(bm::load_scores(after.world, bm::SCORE_PATH).status, bm::LoadStatus::Loaded);
    ASSERT_EQ(after.world.adventurers.size(), 9u);
    for (const auto& adventurer : after.world.adventurers) EXPECT_EQ(test_support::type_of(adventurer->def), "KNIGHT");
    EXPECT_EQ(told.size(), 1u) << told.back().text;
}

TEST_F(PlayerIsTold, DamagedRollIsMovedAsideAndTheScoresStartAfresh) {
    test_support::write_file(bm::SCORE_PATH, "not a roll at all");
    game.world.open_game();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text.rfind("data/save/score.dat could not be read whole (a block has an impossible length); "
                                 "it was moved to data/save/score.dat.damaged-",
                                 0),
              0u)
        << told[0].text;
    EXPECT_NE(told[0].text.find("The high scores start afresh."), std::string::npos);
    EXPECT_TRUE(game.world.adventurers.empty());
    EXPECT_EQ(files_named("score.dat.damaged-").size(), 1u);
    game.world.reset();
    game.world.open_game();
    EXPECT_EQ(told.size(), 1u) << "told once: the file is out of the way";
}

// A folder in the file's place cannot be read, written or removed; each
// time the player hears of it.
TEST_F(PlayerIsTold, AFolderInPlaceOfTheSave) {
    std::filesystem::create_directories(bm::SAVE_PATH);
    game.world.open_game();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].text.find("(not a regular file); it was moved to"), std::string::npos) << told[0].text;
    std::filesystem::create_directories(bm::SAVE_PATH);
    game.world.leave_game();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].caption, "Not saved");
    EXPECT_EQ(told[1].text,
              "The game was not saved to data/save/save.dat (not a regular file). The last save is unchanged.");
    store.delete_game();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2].text,
              "The finished game could not be removed from data/save/save.dat; it will not be continued.");
}

// A save that is there but cannot be opened is not called damaged: it is
// unreadable, and moved aside all the same so no later save replaces it.
TEST_F(PlayerIsTold, AnUnopenableSaveIsCalledUnreadable) {
    std::filesystem::create_directories(bm::SAVE_PATH);
    game.world.open_game();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "Unreadable file");
    EXPECT_EQ(told[0].text.rfind("data/save/save.dat could not be read (not a regular file); it was moved to ", 0), 0u)
        << told[0].text;
}

// Every name of one second taken: no earlier copy is replaced; the next
// free number is used while there is one.
TEST(DamagedFileName, NeverReplacesAnEarlierCopy) {
    TempDir dir;
    const std::string base = "save.dat.damaged-20261215-130000";
    EXPECT_EQ(bm::damaged_file_name("save.dat", "20261215-130000"), base);
    test_support::write_file(base, "first");
    for (int n = 2; n <= 999; ++n) test_support::write_file(base + "-" + std::to_string(n), "later");
    EXPECT_EQ(bm::damaged_file_name("save.dat", "20261215-130000"), "");
    std::filesystem::remove(base + "-500");
    EXPECT_EQ(bm::damaged_file_name("save.dat", "20261215-130000"), base + "-500");
}

// The game's own save folder cannot be written: its save and roll are read
// from there until this run writes its own, which then take their place.
TEST_F(PlayerIsTold, FilesOfAFolderThatCannotBeWrittenAreReadUntilTheRunWrites) {
    std::filesystem::create_directories("old");
    PersistWorld sample;
    fill_world(sample.world);
    ASSERT_TRUE(bm::save_game(sample.world, "old/save.dat", {}));
    PersistWorld roll;
    test_support::adventurer_with(roll.world, 40, "Old Hero", "KNIGHT");
    ASSERT_TRUE(bm::save_scores(roll.world, "old/score.dat", {}));
    store.read_save_path = "old/save.dat";
    store.read_score_path = "old/score.dat";

    game.world.open_game();  // Play resumes the game found there
    EXPECT_EQ(game.world.mode, sample.world.mode);
    EXPECT_EQ(game.world.kobolds.size(), sample.world.kobolds.size());
    game.world.leave_game();  // Save/Quit: into the run's own folder
    EXPECT_TRUE(std::filesystem::exists(bm::SAVE_PATH));
    EXPECT_TRUE(store.read_save_path.empty());

    std::filesystem::remove(bm::SAVE_PATH);
    game.world.open_game();  // a new game now: the old save is not taken up again
    EXPECT_TRUE(game.world.naming());
    EXPECT_TRUE(told.empty());
}

// A full disk, a failed sync or a refused rename: the old file stays, and
// the player is told every time, with the reason.
TEST_F(PlayerIsTold, FailedWritesAreToldWithTheReason) {
    const std::string old_save = saved_game(2);
    fill_world(game.world);
    const struct {
        platform::AtomicWriteStage stage;
        std::string reason;
    } cases[] = {
#ifndef _WIN32
        {platform::AtomicWriteStage::HalfWritten, "(write failed: No space left on device)"},
        {platform::AtomicWriteStage::Synced, "(rename failed: Invalid cross-device link)"},
#else
        // Windows words its reasons itself (and wine in words of its own).
        {platform::AtomicWriteStage::HalfWritten, "(write failed: " + platform::windows_reason(ERROR_DISK_FULL) + ")"},
        {platform::AtomicWriteStage::Synced,
         "(rename failed: " + platform::windows_reason(ERROR_NOT_SAME_DEVICE) + ")"},
#endif
    };
    for (const auto& c : cases) {
        told.clear();
        platform::set_atomic_write_hook([&](platform::AtomicWriteStage reached) { return reached != c.stage; });
        store.save_game(game.world);
        store.save_scores(game.world);
        platform::set_atomic_write_hook(nullptr);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].text, std::string("The game was not saved to data/save/save.dat ") + c.reason +
                                    ". The last save is unchanged.");
        EXPECT_EQ(told[1].text, std::string("The high scores were not saved to data/save/score.dat ") + c.reason +
                                    ". The last high scores are unchanged.");
        EXPECT_TRUE(read_file(bm::SAVE_PATH) == old_save);
        EXPECT_FALSE(std::filesystem::exists(bm::SCORE_PATH));
    }
}

// A finished game left behind (its roll could not be written at the game's
// end) is not resumed: its roll is written, the player hears of it, the save
// goes, and Play begins a new game instead of ending at once for ever.
TEST_F(PlayerIsTold, AFinishedSaveIsNotResumed) {
    saved_game(0);
    game.world.open_game();
    EXPECT_TRUE(game.world.naming());
    EXPECT_EQ(game.world.kobolds.size(), 10u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].caption, "High scores");
    EXPECT_FALSE(std::filesystem::exists(bm::SAVE_PATH));
    PersistWorld roll;
    EXPECT_EQ(bm::load_scores(roll.world, bm::SCORE_PATH).status, bm::LoadStatus::Loaded);
    EXPECT_EQ(roll.world.adventurers.size(), 3u);
}

}  // namespace
