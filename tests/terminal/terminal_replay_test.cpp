// A recording watched in the real terminal: the controls on its status line,
// and the end it reaches is the screen the headless replay ends on.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quote;
using test_support::TmuxSession;

TEST(TerminalReplay, ControlsSeekAndTheEndIsTheHeadlessEnd) {
    test_support::GameSandbox sandbox;
    // The start of a long scripted game, recorded.
    std::ifstream file(fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "e2e" / "replays" / "random_play.script");
    std::string script, line;
    for (int i = 0; i < 600 && std::getline(file, line); ++i) script += line + "\n";
    ASSERT_EQ(sandbox.run(script, "--seed 11 --record game.bmrec").status, 0);
    test_support::GameRun headless;
    headless.status = test_support::exit_status(
        test_support::run_shell_command(test_support::game_command("--headless --replay game.bmrec >final.txt")));
    headless.out = sandbox.dir().read("final.txt");
    ASSERT_EQ(headless.status, 0);
    const std::vector<std::string> final_rows =
        test_support::dump_rows(headless.out, headless.out.substr(0, headless.out.find('\n')));
    ASSERT_EQ(final_rows.size(), 25u);

    std::set<std::string> saved_before;
    for (const char* file : {"save.dat", "score.dat", "recordings"})
        if (fs::exists(sandbox.dir().path() / "data" / "save" / file)) saved_before.insert(file);

    TmuxSession pane(
        sandbox.dir().path(),
        shell_quote(BURROWMIRE_EXE) + " --terminal --replay game.bmrec; echo \"status=$?\"; exec sleep 600", 80, 25);
    ASSERT_TRUE(pane.wait_for_text(" Turn ", 30)) << pane.capture();
    pane.keys("Space");
    ASSERT_TRUE(pane.wait_for_text("PAUSED", 10)) << pane.capture();

    pane.keys("End");
    ASSERT_TRUE(pane.wait_for_text(" End of the recording ", 30)) << pane.capture();
    std::vector<std::string> rows = pane.rows();
    ASSERT_GE(rows.size(), 24u);
    for (int row = 0; row < 24; ++row) {
        std::string expected = final_rows[row];
        while (!expected.empty() && expected.back() == ' ') expected.pop_back();
        EXPECT_EQ(rows[row], expected) << "row " << row;
    }
    const std::string status = rows[24];
    const size_t turn_at = status.find("Turn ") + 5;
    const int last_turn = std::stoi(status.substr(turn_at));
    ASSERT_GT(last_turn, 10);

    // One turn back, then to a turn by its number.
    pane.keys("Left");
    EXPECT_TRUE(pane.wait_for_text("Turn " + std::to_string(last_turn - 1) + " x1 PAUSED", 10)) << pane.capture();
    pane.keys("g 5 Enter");
    EXPECT_TRUE(pane.wait_for_text("Turn 5 x1 PAUSED", 10)) << pane.capture();
    pane.keys("Right");
    EXPECT_TRUE(pane.wait_for_text("Turn 6 x1 PAUSED", 10)) << pane.capture();
    pane.keys("Up Up");
    EXPECT_TRUE(pane.wait_for_text("Turn 6 x4 PAUSED", 10)) << pane.capture();

    pane.keys("Escape");
    EXPECT_TRUE(pane.wait_for_text("status=0", 10)) << pane.capture();
    // Watching wrote no save, no roll and no recording.
    for (const char* file : {"save.dat", "score.dat", "recordings"})
        EXPECT_EQ(fs::exists(sandbox.dir().path() / "data" / "save" / file), saved_before.count(file) > 0) << file;
}

}  // namespace

namespace {

// The system ending the program while a game is watched, in the viewer of
// --replay and in the one the title's "Watch the Last Game" opens: the
// program ends, as it would on the title; the viewer never turns the end
// into its Escape and the title never comes back.
TEST(TerminalReplay, AnEndSignalWhileWatchingEndsTheProgram) {
    const struct {
        const char* name;
        bool from_title;
        int signal;  // SIGINT is the terminal's Ctrl+C
    } cases[] = {
        {"--replay, SIGTERM", false, SIGTERM},    {"--replay, SIGHUP", false, SIGHUP},
        {"--replay, Ctrl+C", false, SIGINT},      {"from the title, SIGTERM", true, SIGTERM},
        {"from the title, SIGHUP", true, SIGHUP}, {"from the title, Ctrl+C", true, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        sandbox.set_guided_interface(c.from_title);
        const std::string recording = c.from_title ? "data/save/recordings/20000101-000000.bmrec" : "game.bmrec";
        fs::create_directories(sandbox.dir().path() / "data" / "save" / "recordings");
        std::string script = "frames 2\nclick 38 18\nframes 2\ntext Watched\nkey ENTER\nframes 12\n";
        for (int i = 0; i < 300; ++i) script += "key 5\nframes 2\n";
        ASSERT_EQ(sandbox.run(script, "--seed 3 --record " + recording).status, 0);

        TmuxSession pane(sandbox.dir().path(),
                         shell_quote(BURROWMIRE_EXE) +
                             (c.from_title ? " --terminal" : " --terminal --replay game.bmrec") +
                             "; echo \"status=$?\"; exec sleep 600",
                         80, 25);
        if (c.from_title) {
            ASSERT_TRUE(pane.wait_for_text("Watch the Last Game", 30)) << pane.capture();
            pane.keys("Down Down Enter");
        }
        ASSERT_TRUE(pane.wait_for_text(" Turn ", 30)) << pane.capture();
        ASSERT_TRUE(pane.end_game(c.signal));
        EXPECT_TRUE(pane.wait_for_text("status=", 10)) << pane.capture();
        EXPECT_EQ(pane.capture().find("Play"), std::string::npos) << pane.capture();
    }
}

}  // namespace
