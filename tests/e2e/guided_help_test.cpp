// The guided help's second page, the rules of the cave, through the running
// program; and Escape at a new game's name prompt going back to the title
// with nothing of the player's written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "support/run_game.h"
#include "support/sample_roll.h"

namespace {

namespace fs = std::filesystem;
using test_support::dump_rows;
using test_support::GameSandbox;

// Every text dump in `out`, in order, each its rows trimmed and joined by
// line feeds.
std::vector<std::string> screens(const std::string& out) {
    std::vector<std::string> all;
    // Each dump starts with a header line beginning "=== frame "; that whole line is passed to
    // dump_rows, which picks out that dump's rows, and the search resumes one character further on
    // to reach the next header.
    for (size_t at = out.find("=== frame "); at != std::string::npos; at = out.find("=== frame ", at + 1)) {
        std::string text;
        for (std::string row : dump_rows(out, out.substr(at, out.find('\n', at) - at))) {
            // Trailing spaces are cut so that expected phrases can end at a line feed: "ab  "
            // keeps "ab", and an all-space row wraps npos + 1 to 0 and becomes empty.
            row.erase(row.find_last_not_of(' ') + 1);
            text += row + "\n";
        }
        all.push_back(text);
    }
    return all;
}

std::string row_of(const std::string& screen, int row) {
    size_t at = 0;
    // Rows count from 0; each pass moves past one more line feed, and the result runs up to the
    // next line feed.
    for (int r = 0; r < row && at != std::string::npos; ++r) at = screen.find('\n', at) + 1;
    return screen.substr(at, screen.find('\n', at) - at);
}

// Opens a new game from the title's Play entry and names the cave "Ash", so the keys that follow
// reach the running game.
constexpr const char* NAMED_GAME = "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n";

TEST(GuidedHelp, TheRulesPageTellsWhatHappensAndTheBoundKeysTurnTo) {
    GameSandbox game;
    game.set_guided_interface(true);
    std::string bindings = game.dir().read("data/init/interface.txt");
    // Binding N to the scroll-right command is what lets N turn to the rules page, and the keys
    // page's footer then names "n" as that key.
    game.dir().write("data/init/interface.txt", bindings + "\n[STANDARDSCROLL_RIGHT:N]\n");
    auto run = game.run(std::string(NAMED_GAME) +
                        "key F1\nframes 2\ndump\n"        // 12: the keys
                        "key N\nframes 2\ndump\n"         // 14: the rules
                        "key 4\nframes 2\ndump\n"         // 16: the keys again
                        "key 3\nframes 2\ndump\n"         // 18: Page Down: the rules
                        "key ESCAPE\nframes 3\ndump\n");  // 21: the game
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<std::string> shown = screens(run.out);
    // Five dumps are expected, one per "dump" in the script, in the order the pages were shown.
    ASSERT_EQ(shown.size(), 5u) << run.out;
    const std::string& keys = shown[0];
    EXPECT_EQ(row_of(keys, 0).substr(36), "  Help") << keys;
    EXPECT_EQ(row_of(keys, 23), " Escape goes back to the game.   n turns to the rules.");

    const std::string& rules = shown[1];
    EXPECT_EQ(row_of(rules, 0).substr(31), "Help: What Happens") << rules;
    EXPECT_EQ(row_of(rules, 23), " Escape goes back to the game.   4 turns back to the keys.");
    // Phrases that span two rows only match because screens() trims each row before joining with
    // line feeds.
    for (const char* told : {
             " Covered pits\n",
             "   An adventurer that steps onto a covered pit falls in, unless it has seen\n"
             "   that pit open: then it steps over the cover unharmed.",
             " What kills\n",
             "   An adventurer kills a kobold by stepping onto its cell;",
             "   A fall into an empty pit kills one time in three;",
             "   A thrown critter kills one time in three; otherwise it is dodged.",
             " Promotions\n",
             "   A kobold rises a rank (its colour shows it) when a critter it threw, or\n"
             "   a pit it covered, kills an adventurer",
             "   Adventurers rise to stronger classes with the kobolds they kill",
         }) {
        EXPECT_NE(rules.find(told), std::string::npos) << told << "\n" << rules;
    }
    // Going back and forth between the pages must redraw exactly the text first shown.
    EXPECT_EQ(shown[2], keys);
    EXPECT_EQ(shown[3], rules);
    EXPECT_NE(shown[4].find("Selected: Kobold #"), std::string::npos) << shown[4];
}

TEST(GuidedNaming, EscapeGoesBackToTheTitleWritingNothing) {
    GameSandbox game;
    game.set_guided_interface(true);
    const fs::path save = game.dir().path() / "data/save/save.dat";
    const fs::path score = game.dir().path() / "data/save/score.dat";
    // The score file's bytes are kept so the test can show that a name prompt left by Escape, and
    // the later game, write nothing to it.
    ASSERT_TRUE(test_support::write_sample_roll(game, {"Brom"}));
    const std::string roll = game.dir().read("data/save/score.dat");

    // Play, half a name, Escape: the title, and nothing recorded or written.
    auto left = game.run("frames 1\nclick 38 18\nframes 2\ntext As\nframes 3\nkey ESCAPE\nframes 3\ndump\n",
                         "--record game.bmrec");
    ASSERT_EQ(left.status, 0) << left.err;
    ASSERT_EQ(screens(left.out).size(), 1u) << left.out;
    const std::string title = screens(left.out)[0];
    EXPECT_EQ(row_of(title, 18), "                                     \xE2\x96\xBAPlay") << "Play lit: " << title;
    // An empty row 16 means the title offers no saved game to resume.
    EXPECT_EQ(row_of(title, 16), "") << "no game to resume";
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(game.dir().read("data/save/score.dat"), roll);
    EXPECT_FALSE(fs::exists(game.dir().path() / "game.bmrec"));
    EXPECT_EQ(left.err, "");

    // Play again in the same run: a new cave, named and played as ever.
    auto again = game.run(
        "frames 1\nclick 38 18\nframes 2\nkey ESCAPE\nframes 3\nkey ENTER\nframes 3\n"
        "text Deepwell\nkey ENTER\nframes 12\nkey 5\nframes 3\ndump\nclose\nframes 2\n");
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_EQ(screens(again.out).size(), 1u) << again.out;
    const std::string played = screens(again.out)[0];
    EXPECT_NE(played.find("Selected: Kobold #"), std::string::npos) << played;
    ASSERT_TRUE(fs::exists(save));
    EXPECT_EQ(game.dir().read("data/save/score.dat"), roll);
    // A fresh run opens on the title, whose row 16 now offers the kept Deepwell game.
    auto resumed = game.run("frames 1\ndump\n");
    EXPECT_EQ(row_of(screens(resumed.out).at(0), 16), "                     Play resumes your kobolds in Deepwell.");

    // The classic game waits for the name, as ever.
    fs::remove(save);
    game.set_guided_interface(false);
    auto classic = game.run("frames 1\nclick 38 18\nframes 3\nkey ESCAPE\nframes 3\ndump\n");
    ASSERT_EQ(classic.status, 0) << classic.err;
    // In the classic game, Escape at the prompt leaves the prompt on screen.
    EXPECT_EQ(row_of(screens(classic.out).at(0), 23), "Name your cave:") << classic.out;
}

}  // namespace
