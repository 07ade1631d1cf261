// The system ending the program (`end-session`: a signal, logging out, the
// terminal gone) keeps a game being played exactly as "Save/Quit" would, in
// both interfaces, and writes nothing when no game is open. A script that
// simply runs out still leaves the files alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "support/run_game.h"
#include "support/sample_roll.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameSandbox;

// Into a named cave, a few turns played.
const std::string PLAYING =
    "frames 1\nclick 38 18\nframes 2\ntext Deepwell\nkey ENTER\nframes 12\nkey TAB\nframes 2\nkey 8\nframes 2\n";
const std::string SAVE_QUIT = "key F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\n";

struct SaveFolder {
    bool save = false, score = false;
    std::string save_bytes;
};

SaveFolder take_save_folder(const GameSandbox& game) {
    const fs::path save = game.dir().path() / "data/save/save.dat";
    const fs::path score = game.dir().path() / "data/save/score.dat";
    SaveFolder found{fs::exists(save), fs::exists(score), game.dir().read("data/save/save.dat")};
    fs::remove_all(game.dir().path() / "data/save");
    return found;
}

TEST(SessionEnd, AGameBeingPlayedIsSavedAsSaveQuitSavesIt) {
    for (bool guided : {false, true}) {
        SCOPED_TRACE(guided ? "guided" : "classic");
        GameSandbox game;
        game.set_guided_interface(guided);

        auto quit = game.run(PLAYING + SAVE_QUIT);
        ASSERT_EQ(quit.status, 0) << quit.err;
        const SaveFolder by_save_quit = take_save_folder(game);
        ASSERT_TRUE(by_save_quit.save);

        auto ended = game.run(PLAYING + "end-session\nframes 5\ndump\n");
        ASSERT_EQ(ended.status, 0) << ended.err;
        EXPECT_EQ(ended.out, "") << "nothing runs after the end";
        const SaveFolder by_session_end = take_save_folder(game);
        ASSERT_TRUE(by_session_end.save);
        EXPECT_FALSE(by_session_end.score);
        EXPECT_EQ(by_session_end.save_bytes, by_save_quit.save_bytes);

        // Play resumes it (the guided title names the cave), with no naming prompt.
        game.dir().write("data/save/save.dat", by_session_end.save_bytes);
        game.set_guided_interface(true);
        auto resumed = game.run("frames 1\ndump\nkey ENTER\nframes 3\ndump\n");
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_NE(resumed.out.find("Play resumes your kobolds in Deepwell."), std::string::npos) << resumed.out;
        EXPECT_EQ(resumed.out.find("Name your cave"), std::string::npos) << resumed.out;
    }
}

TEST(SessionEnd, NothingIsWrittenWhenNoGameIsOpen) {
    const struct {
        const char* where;
        std::string script;
    } cases[] = {
        {"title", "frames 2\nend-session\n"},
        {"high-score roll", "frames 1\nclick 32 20\nframes 2\nend-session\n"},
        {"after Save/Quit", PLAYING + SAVE_QUIT + "end-session\n"},
    };
    for (bool guided : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.where) + (guided ? ", guided" : ", classic"));
            GameSandbox game;
            game.set_guided_interface(guided);
            // A roll already there must come through untouched.
            const fs::path score = game.dir().path() / "data/save/score.dat";
            ASSERT_TRUE(test_support::write_sample_roll(game, {"Brom"}));
            const std::string roll = game.dir().read("data/save/score.dat");
            auto run = game.run(c.script);
            ASSERT_EQ(run.status, 0) << run.err;
            const bool saved_before = c.script.find("F10") != std::string::npos;
            EXPECT_EQ(fs::exists(game.dir().path() / "data/save/save.dat"), saved_before);
            EXPECT_EQ(game.dir().read("data/save/score.dat"), roll);
        }
    }
}

TEST(SessionEnd, AScriptThatRunsOutLeavesTheGameUnsaved) {
    GameSandbox game;
    auto run = game.run(PLAYING);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(game.dir().path() / "data/save/save.dat"));
}

}  // namespace
