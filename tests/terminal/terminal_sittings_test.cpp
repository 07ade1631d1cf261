// --replay of a game's later sitting, watched in the terminal: beside the
// sittings before it among the game's own recordings it plays the whole game,
// its turns counted on to the end; alone it plays itself, and says so once.

#include <gtest/gtest.h>

#include <string>

#include "support/run_game.h"
#include "support/two_sittings.h"
#include "terminal/tmux_session.h"

namespace {

using test_support::shell_quote;
using test_support::TmuxSession;

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(TerminalSittings, ALaterSittingPlaysTheWholeGameWhenTheEarlierOnesAreBesideIt) {
    const std::string alone_told = "only this one plays.";
    const struct {
        const char* name;
        bool beside;
        const char* end_turn;  // the bar at the end
    } cases[] = {
        {"beside the first sitting", true, " Turn 5 "},
        {"alone", false, " Turn 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        sandbox.set_guided_interface(true);
        const std::string folder = "data/save/recordings";
        ASSERT_TRUE(test_support::record_two_sittings(sandbox));
        // The game's list of its own: both, or only the later one.
        sandbox.dir().write(folder + ".txt", c.beside ? "1 20000101-000000.bmrec\n2 20000101-000100.bmrec\n"
                                                      : "2 20000101-000100.bmrec\n");

        TmuxSession pane(sandbox.dir().path(),
                         shell_quote(BURROWMIRE_EXE) + " --terminal --replay " + test_support::SECOND_SITTING +
                             " 2>err.txt; echo \"status=$?\"; exec sleep 600",
                         80, 25);
        ASSERT_TRUE(pane.wait_for_text(" Turn ", 30)) << pane.capture() << sandbox.dir().read("err.txt");
        pane.keys("End");
        // The bar's turn and its end are drawn together, but a capture may
        // fall between two frames: waited for as one.
        EXPECT_TRUE(pane.wait_for(
            [&](const std::string&) {
                const std::string bar = pane.rows().back();
                return bar.rfind(c.end_turn, 0) == 0 && bar.find(" End of the recording ") != std::string::npos;
            },
            30))
            << pane.capture();
        pane.keys("Escape");
        ASSERT_TRUE(pane.wait_for_text("status=0", 30)) << pane.capture();
        EXPECT_EQ(count_of(sandbox.dir().read("err.txt"), alone_told), c.beside ? 0u : 1u)
            << sandbox.dir().read("err.txt");
    }
}

}  // namespace
