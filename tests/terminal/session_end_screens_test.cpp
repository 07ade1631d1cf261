// The system ending the program in the terminal on each screen a player may
// be on when it comes (naming a cave, Settings from the title, Settings over
// a game being played): the program ends, and a game being played is kept.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/run_game.h"
#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quote;
using test_support::TmuxSession;

TEST(TerminalSessionEnd, AnEndSignalOnEveryScreenEndsTheProgramKeepingTheGame) {
    const struct {
        const char* name;
        const char* keys;   // from the title to the screen
        const char* shows;  // what the screen shows once there
        bool game_kept;     // a cave being played (or named) is saved on the way out
        int signal;
    } cases[] = {
        {"naming, SIGTERM", "Enter", "Name your cave:", true, SIGTERM},
        {"naming, SIGHUP", "Enter", "Name your cave:", true, SIGHUP},
        {"Settings from the title, SIGTERM", "Down Down Enter", "Left/right or Enter: change", false, SIGTERM},
        {"Settings from the title, SIGINT", "Down Down Enter", "Left/right or Enter: change", false, SIGINT},
        {"Settings over a game, SIGTERM", "Enter Kept Enter 5 F10 Up Enter", "Left/right or Enter: change", true,
         SIGTERM},
        {"Settings over a game, SIGHUP", "Enter Kept Enter 5 F10 Up Enter", "Left/right or Enter: change", true,
         SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        sandbox.set_guided_interface(true);
        TmuxSession pane(sandbox.dir().path(),
                         shell_quote(BURROWMIRE_EXE) + " --terminal; echo \"status=$?\"; exec sleep 600", 80, 25);
        // A first run: nothing recorded to watch, so Settings is the third entry.
        ASSERT_TRUE(pane.wait_for_text("View High Scores", 30)) << pane.capture();
        pane.keys(c.keys);
        ASSERT_TRUE(pane.wait_for_text(c.shows, 10)) << pane.capture();
        ASSERT_TRUE(pane.end_game(c.signal));
        EXPECT_TRUE(pane.wait_for_text("status=", 10)) << pane.capture();
        EXPECT_EQ(fs::exists(sandbox.dir().path() / "data" / "save" / "save.dat"), c.game_kept);
    }
}

}  // namespace
