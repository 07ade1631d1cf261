// A recording made in the real window, watched in the real terminal: played
// to its end there, the grid is the committed final screen of its headless
// replay (tests/record/real_play/).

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
    fs::copy_file(REAL_PLAY / "classic.init.txt", sandbox.dir().path() / "data" / "init" / "init.txt",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(REAL_PLAY / "interface.txt", sandbox.dir().path() / "data" / "init" / "interface.txt",
                  fs::copy_options::overwrite_existing);
    std::ifstream file(REAL_PLAY / "window_end.expected", std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), {}};
    const std::vector<std::string> final_rows =
        test_support::dump_rows(expected, expected.substr(0, expected.find('\n')));
    ASSERT_EQ(final_rows.size(), 25u);

    TmuxSession pane(sandbox.dir().path(),
                     shell_quote(BURROWMIRE_EXE) + " --terminal --replay " +
                         shell_quote((REAL_PLAY / "window_end.bmrec").string()) +
                         "; echo \"status=$?\"; exec sleep 600",
                     80, 25);
    ASSERT_TRUE(pane.wait_for_text(" Turn ", 30)) << pane.capture();
    pane.keys("End");
    ASSERT_TRUE(pane.wait_for_text(" END ", 60)) << pane.capture();
    const std::vector<std::string> rows = pane.rows();
    ASSERT_GE(rows.size(), 24u);
    for (int row = 0; row < 24; ++row) {
        std::string want = final_rows[row];
        while (!want.empty() && want.back() == ' ') want.pop_back();
        EXPECT_EQ(rows[row], want) << "row " << row;
    }
    pane.keys("Escape");
    EXPECT_TRUE(pane.wait_for_text("status=0", 10)) << pane.capture();
}

}  // namespace
