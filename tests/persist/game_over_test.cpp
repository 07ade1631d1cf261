// The end of a game keeps its record: the roll is written whole before the
// save goes; a roll that cannot be written leaves the finished game behind,
// and the next start writes it, once; and a process killed anywhere in
// between leaves the old save with the old roll, or the new roll.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/file_game_store.h"
#include "persist/high_scores.h"
#include "persist_fixture.h"
#include "store_fixture.h"
#include "support/temp_dir.h"
#include "system/atomic_file.h"
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using test_support::fill_world;
using test_support::PersistWorld;
using test_support::read_file;
using test_support::write_file;

class GameOver : public test_support::FileStoreTest {
protected:
    GameOver() {
        PersistWorld saved;
        fill_world(saved.world);
        EXPECT_TRUE(bm::save_game(saved.world, bm::SAVE_PATH, {}));
        old_save = read_file(bm::SAVE_PATH);
        PersistWorld roll;
        test_support::adventurer_with(roll.world, 40, "Old Hero", "KNIGHT");
        EXPECT_TRUE(bm::save_scores(roll.world, bm::SCORE_PATH, {}));
        old_roll = read_file(bm::SCORE_PATH);
    }
    bool exists(const char* path) const { return std::filesystem::exists(path); }
    void put_back_old_files() {
        write_file(bm::SAVE_PATH, old_save);
        write_file(bm::SCORE_PATH, old_roll);
    }
    // Play resumes the save, and its last kobold dies.
    void play_to_the_end(bm::World& world) {
        world.open_game();
        ASSERT_FALSE(world.kobolds.empty());
        while (!world.kobolds.empty()) world.kobolds.pop_back();
    }
    // The roll a game over writes when nothing fails.
    std::string roll_of_a_clean_end() {
        PersistWorld clean;
        bm::FileGameStore clean_store;
        clean.world.set_store(&clean_store);
        play_to_the_end(clean.world);
        clean.world.leave_game();
        const std::string roll = read_file(bm::SCORE_PATH);
        put_back_old_files();
        return roll;
    }

    std::string old_save;
    std::string old_roll;
};

TEST_F(GameOver, TheRollIsWrittenAndThenTheSaveGoes) {
    const std::string new_roll = roll_of_a_clean_end();
    ASSERT_NE(new_roll, old_roll);
    play_to_the_end(game.world);
    game.world.leave_game();
    EXPECT_FALSE(exists(bm::SAVE_PATH));
    EXPECT_TRUE(read_file(bm::SCORE_PATH) == new_roll);
    EXPECT_TRUE(told.empty());
}

// The roll cannot be written (a full disk): the finished game stays in the
// save, is never resumed, and the next start writes the very roll a clean
// end would have, then removes it. Its adventurers retired once: written
// again, they are not retired a second time.
TEST_F(GameOver, AFailedRollWriteKeepsTheFinishedGameForTheNextStart) {
    const std::string new_roll = roll_of_a_clean_end();
    play_to_the_end(game.world);
    bool failed_once = false;
    platform::set_atomic_write_hook([&](platform::AtomicWriteStage stage) {
        if (stage != platform::AtomicWriteStage::HalfWritten || failed_once) return true;
        failed_once = true;  // the roll's write; the finished game's goes through
        return false;
    });
    game.world.leave_game();
    platform::set_atomic_write_hook(nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].line().find("The finished game is kept in data/save/save.dat, and the next start writes its "
                                  "adventurers to the high scores."),
              std::string::npos)
        << told[0].line();
    EXPECT_TRUE(read_file(bm::SCORE_PATH) == old_roll);
    PersistWorld peek;
    EXPECT_EQ(bm::load_game(peek.world, bm::SAVE_PATH).status, bm::LoadStatus::Finished);

    game.world.open_game();  // the next start's Play
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].line().rfind("High scores: The adventurers of the game that ended last were written to "
                                   "data/save/score.dat now",
                                   0),
              0u)
        << told[1].line();
    EXPECT_TRUE(read_file(bm::SCORE_PATH) == new_roll);
    EXPECT_FALSE(exists(bm::SAVE_PATH));
    EXPECT_TRUE(game.world.naming()) << "a new game";
    PersistWorld roll;
    ASSERT_EQ(bm::load_scores(roll.world, bm::SCORE_PATH).status, bm::LoadStatus::Loaded);
    EXPECT_EQ(game.world.adventurers.size(), roll.world.adventurers.size()) << "the new game has the roll";
}

// It fails at the next start too: the finished game's adventurers join the
// new game, so its own save and end keep them.
TEST_F(GameOver, ARollThatStillCannotBeWrittenJoinsTheNewGame) {
    play_to_the_end(game.world);
    // The writes go: the roll (fails), the finished game, the roll again (fails).
    int writes = 0;
    platform::set_atomic_write_hook([&](platform::AtomicWriteStage stage) {
        if (stage != platform::AtomicWriteStage::HalfWritten) return true;
        ++writes;
        return writes != 1 && writes != 3;
    });
    game.world.leave_game();
    const size_t finished_adventurers = [] {
        PersistWorld peek;
        bm::load_game(peek.world, bm::SAVE_PATH);
        return peek.world.adventurers.size();
    }();
    ASSERT_GT(finished_adventurers, 1u);
    game.world.open_game();
    platform::set_atomic_write_hook(nullptr);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].line().rfind("Not saved: The high scores were still not saved to data/save/score.dat", 0), 0u)
        << told[1].line();
    EXPECT_TRUE(read_file(bm::SCORE_PATH) == old_roll);
    EXPECT_EQ(game.world.adventurers.size(), finished_adventurers);
    EXPECT_EQ(game.world.kobolds.size(), 10u) << "a new game";
    game.world.leave_game();  // Save/Quit
    PersistWorld saved;
    ASSERT_EQ(bm::load_game(saved.world, bm::SAVE_PATH).status, bm::LoadStatus::Loaded);
    EXPECT_EQ(saved.world.adventurers.size(), finished_adventurers);
}

#ifndef _WIN32
// Killed at each point of the roll's write: before its rename the old save
// and the old roll stand; after it, the new roll does.
TEST_F(GameOver, KilledAnywhereLeavesTheOldSaveAndRollOrTheNewRoll) {
    const std::string new_roll = roll_of_a_clean_end();
    const struct {
        const char* name;
        platform::AtomicWriteStage stage;
        bool new_roll_in_place;
    } cases[] = {
        {"half the roll written", platform::AtomicWriteStage::HalfWritten, false},
        {"the roll synced, not renamed", platform::AtomicWriteStage::Synced, false},
        {"the roll renamed", platform::AtomicWriteStage::Renamed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play_to_the_end(game.world);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            platform::set_atomic_write_hook([stage = c.stage](platform::AtomicWriteStage reached) {
                if (reached == stage) ::kill(::getpid(), SIGKILL);
                return true;
            });
            game.world.leave_game();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        if (c.new_roll_in_place) {
            EXPECT_TRUE(read_file(bm::SCORE_PATH) == new_roll);
        } else {
            EXPECT_TRUE(read_file(bm::SCORE_PATH) == old_roll);
            EXPECT_TRUE(read_file(bm::SAVE_PATH) == old_save);
        }
        game.world.reset();
        put_back_old_files();
    }
}
#endif

}  // namespace
