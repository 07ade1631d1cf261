// Recordings of real play and the terminal: one made in the real window,
// watched in the terminal, ends on the committed final screen of its headless
// replay (tests/record/real_play/); one made in the terminal replays under
// any window size setting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quote;
using test_support::TmuxSession;

const fs::path REAL_PLAY = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "record" / "real_play";

TEST(TerminalRealPlay, AWindowRecordingEndsOnTheSameGridInTheTerminal) {
    test_support::GameSandbox sandbox;
    // overwrite_existing lets each copy replace a file already at that place instead of failing,
    // so the game in the sandbox runs under the committed settings of the real play.
    fs::copy_file(REAL_PLAY / "classic.init.txt", sandbox.dir().path() / "data" / "init" / "init.txt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(REAL_PLAY / "interface.txt", sandbox.dir().path() / "data" / "init" / "interface.txt",
                  fs::copy_options::overwrite_existing);
    std::ifstream file(REAL_PLAY / "window_end.expected", std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), {}};
    // The expected file is split into rows by the same helper used for headless dumps, given the
    // file and its first line; it must come out as the full 25-row grid.
    const std::vector<std::string> final_rows =
        test_support::dump_rows(expected, expected.substr(0, expected.find('\n')));
    ASSERT_EQ(final_rows.size(), 25u);

    TmuxSession pane(sandbox.dir().path(),
                     shell_quote(BURROWMIRE_EXE) + " --terminal --replay " +
                         shell_quote((REAL_PLAY / "window_end.bmrec").string()) +
                         "; echo \"status=$?\"; exec sleep 600",
                     80, 25);
    ASSERT_TRUE(pane.wait_for_text(" Turn ", 30)) << pane.capture();
    // End is sent once the replay shows a turn; the wait is longer here, since the banner " End of
    // the recording " appears only after the whole recording has played through.
    pane.keys("End");
    ASSERT_TRUE(pane.wait_for_text(" End of the recording ", 60)) << pane.capture();
    const std::vector<std::string> rows = pane.rows();
    ASSERT_GE(rows.size(), 24u);
    for (int row = 0; row < 24; ++row) {
        // The pane's rows are compared against the expected row with its trailing spaces stripped;
        // for example "Turn 3   " is compared as "Turn 3".
        std::string want = final_rows[row];
        while (!want.empty() && want.back() == ' ') want.pop_back();
        EXPECT_EQ(rows[row], want) << "row " << row;
    }
    // Escape leaves the replay; the shell then echoes the game's exit status, which must be 0.
    pane.keys("Escape");
    EXPECT_TRUE(pane.wait_for_text("status=0", 10)) << pane.capture();
}

// The terminal reports the cell under the pointer: a click it recorded
// replays onto the same cell whatever the window size setting is then.
TEST(TerminalRealPlay, ATerminalRecordingWithClicksReplaysUnderAnotherWindowSize) {
    test_support::GameSandbox sandbox;
    fs::copy_file(REAL_PLAY / "classic.init.txt", sandbox.dir().path() / "data" / "init" / "init.txt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(REAL_PLAY / "interface.txt", sandbox.dir().path() / "data" / "init" / "interface.txt",
                  fs::copy_options::overwrite_existing);
    {
        // The session lives only inside this block, so the recordings folder is read after the
        // terminal game is gone.
        TmuxSession pane(sandbox.dir().path(), shell_quote(BURROWMIRE_EXE) + " --terminal --seed 7; exec sleep 600", 80,
                         25);
        ASSERT_TRUE(pane.wait_for_text("Play", 30)) << pane.capture();
        // An SGR mouse press and release at column 39, row 19, counted from 1. That is the cell of
        // Play, which sits at row 18, column 38 counted from 0.
        pane.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
        ASSERT_TRUE(pane.wait_for_text("Name your cave:")) << pane.capture();
        pane.literal("Clickhole");
        pane.keys("Enter");
        ASSERT_TRUE(pane.wait_for_text(" XP")) << pane.capture();
        // A few keys of play, so that the recording holds clicks and keys. F10 and "2 2 Enter"
        // then go through the options menu until Quit shows.
        pane.keys("4 6 5");
        pane.keys("F10");
        pane.keys("2 2 Enter");
        ASSERT_TRUE(pane.wait_for_text("Quit")) << pane.capture();
        pane.keys("Escape");
        ASSERT_TRUE(pane.wait_for([](const std::string& screen) { return screen.find("Play") == std::string::npos; }))
            << pane.capture();
    }
    // The last entry the iteration yields is kept; this game makes the only recording in the
    // folder.
    std::string recording;
    for (const auto& entry : fs::directory_iterator(sandbox.dir().path() / "data" / "save" / "recordings"))
        recording = entry.path().string();
    ASSERT_FALSE(recording.empty());
    // Replays the recording headless, writing the final screen to final.txt and errors to err.txt.
    // It is run twice, before and after the window size changes.
    auto replay = [&] {
        return test_support::exit_status(test_support::run_shell_command(
            test_support::game_command("--headless --replay " + shell_quote(recording) + " >final.txt 2>err.txt")));
    };
    ASSERT_EQ(replay(), 0) << sandbox.dir().read("err.txt");
    const std::string final_screen = sandbox.dir().read("final.txt");

    std::string init = sandbox.dir().read("data/init/init.txt");
    // The window size becomes 700 x 333 instead of 1280 x 600. Clicks were recorded as cells, so
    // the second replay must end on a byte-identical final screen.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"[WINDOWEDX:1280]", "[WINDOWEDX:700]"},
                                   {"[WINDOWEDY:600]", "[WINDOWEDY:333]"}}) {
        const size_t at = init.find(from);
        // Each setting must be found as copied; otherwise the size would stay as it was and the
        // comparison would prove nothing.
        ASSERT_NE(at, std::string::npos) << from;
        init.replace(at, from.size(), to);
    }
    sandbox.dir().write("data/init/init.txt", init);
    EXPECT_EQ(replay(), 0) << sandbox.dir().read("err.txt");
    EXPECT_EQ(sandbox.dir().read("final.txt"), final_screen);
}

}  // namespace
