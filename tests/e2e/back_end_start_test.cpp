// What each back end is, seen from outside: how a run that cannot start
// ends, and where a run records.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameRun;
using test_support::GameSandbox;

// A cave begun from the title's Play, the pointer over it and a step: a run
// that played a turn, so a recording of it is kept.
const std::string ONE_TURN =
    "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 12\npointer 40 10\nkey 8\nframes 3\n";

GameRun run_game_with(const GameSandbox& game, const std::string& arguments) {
    GameRun result;
    result.status = test_support::exit_status(test_support::run_shell_command(
        test_support::game_command(arguments + " <" + test_support::NULL_DEVICE + " >stdout.txt 2>stderr.txt")));
    result.out = game.dir().read("stdout.txt");
    result.err = game.dir().read("stderr.txt");
    return result;
}

// A scripted run and a headless replay that cannot start are usage errors,
// said on standard error and leaving nothing behind (the terminal's own
// tests hold it to the same).
TEST(BackEndStart, ABackEndThatCannotStartEndsWithAUsageError) {
    GameSandbox game;
    fs::create_directory(game.dir().path() / "folder");
    const GameRun recorded = game.run(ONE_TURN, "--record game.bmrec");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const struct {
        const char* arguments;
        const char* said;
    } cases[] = {
        {"--headless --script script.txt --out folder", "burrowmire: cannot write folder"},
        {"--headless --replay game.bmrec --out folder", "burrowmire: cannot write folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const GameRun run = run_game_with(game, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(fs::exists(game.dir().path() / "data" / "save" / "recordings"));
    }
}

// A scripted run records only where it is told to; its replay runs unseen
// and dumps the final screen to --out, as the script's last `dump` did.
TEST(BackEndStart, AScriptedRunRecordsOnlyToRecordAndItsReplayDumps) {
    GameSandbox game;
    const GameRun played = game.run(ONE_TURN + "dump\n");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_FALSE(fs::exists(game.dir().path() / "data" / "save" / "recordings"));

    const GameRun recorded = game.run(ONE_TURN, "--record game.bmrec");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const GameRun replayed = run_game_with(game, "--headless --replay game.bmrec --out final.txt");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_TRUE(replayed.out.empty());
    EXPECT_EQ(game.dir().read("final.txt"), played.out);
}

}  // namespace
