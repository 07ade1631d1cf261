// A replay is someone's recorded game: what it says speaks of the recording,
// never of the player's own files, and it leaves the player's logs one line
// naming the file, whatever the recording carries.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "record/recording_format.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

TEST(ReplayWords, ARecordingsDamagedFilesAreTheRecordingsAndTheLogsStayQuiet) {
    const struct {
        const char* name;
        const char* file;  // the damaged file the recorded game began with
        const char* said;
    } cases[] = {
        {"a damaged save", "data/save/save.dat", "The recorded game's save was damaged"},
        {"a damaged roll", "data/save/score.dat", "The recorded game's high-score roll was damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        sandbox.pin_replay_settings();
        fs::create_directories(sandbox.dir().path() / "data" / "save");
        sandbox.dir().write(c.file, "not a file of the game's, cut short");
        std::string script = "frames 1\nclick 38 18\nframes 3\ntext Quiet\nkey ENTER\nframes 12\n";
        for (int i = 0; i < 5; ++i) script += "key 5\nframes 1\n";
        ASSERT_EQ(sandbox.run(script, "--seed 5 --record game.bmrec").status, 0);

        // The recording as a stranger might share it: a command line with
        // the terminal's escape sequences in it.
        std::string bytes = sandbox.dir().read("game.bmrec");
        bm::record::Header header;
        size_t body = 0;
        ASSERT_EQ(bm::record::decode_header(bytes, header, body), bm::record::HeaderStatus::Read);
        header.command_line = "--seed 5 \x1b[2J\x1b]0;owned\x07\n*** STARTING NEW GAME ***";
        sandbox.dir().write("game.bmrec", bm::record::encode_header(header) + bytes.substr(body));
        // The player's own files: none damaged, and logs as they were.
        fs::remove_all(sandbox.dir().path() / "data" / "save");
        fs::remove("errorlog.txt");
        sandbox.dir().write("gamelog.txt", "before\n");

        const int status = test_support::exit_status(test_support::run_shell_command(
            test_support::game_command("--headless --replay game.bmrec >out.txt 2>err.txt")));
        EXPECT_EQ(status, 0) << sandbox.dir().read("err.txt");
        const std::string said = sandbox.dir().read("err.txt");
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        for (const char* never : {"data/save", "save.dat", "score.dat", "A new game begins", "Damaged file"})
            EXPECT_EQ(said.find(never), std::string::npos) << never << " in: " << said;
        EXPECT_EQ(sandbox.dir().read("gamelog.txt"), "before\n" + test_support::native_lines("Replay of game.bmrec\n"));
        EXPECT_FALSE(fs::exists("errorlog.txt")) << sandbox.dir().read("errorlog.txt");
        EXPECT_FALSE(fs::exists(sandbox.dir().path() / "data" / "save" / "save.dat"));
    }
}

}  // namespace
