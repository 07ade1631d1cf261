// "View High Scores" on the title screen, run headless against a roll
// written here.

#include <gtest/gtest.h>

#include <filesystem>

#include "persist/high_scores.h"
#include "persist/sample_world.h"
#include "support/run_game.h"

namespace {

using test_support::dump_rows;
using test_support::GameSandbox;

std::string line(const std::string& out, int frame, int row) {
    // Returns "(no dump)" unless the frame has all 25 rows, and trims trailing blanks; an
    // all-blank row gives npos + 1 = 0 and so an empty string.
    auto rows = dump_rows(out, "=== frame " + std::to_string(frame) + " ===");
    if (rows.size() != 25) return "(no dump)";
    std::string text = rows[row];
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A roll of three: a living knight of the shipped classes, a dead adventurer
// whose class the game no longer has, and one with no class at all.
void write_roll(const GameSandbox& game) {
    test_support::PersistWorld ended;
    // Registering this class in the defs is what lets Brom's line read "Sir Brom, Knight Errant";
    // the reference itself is never used, hence the cast to void below.
    bm::AdventurerDef& knight = ended.world.defs.add_adventurer_def("KNIGHTERRANT");
    bm::Adventurer& brom = test_support::adventurer_with(ended.world, 0, "Brom", "KNIGHTERRANT");
    brom.kill_names = {"kobold chief", "kobold"};
    brom.kill_xp = {40, 10};
    // XP per kill times count adds up to Brom's total: 40 × 1 + 10 × 8 = 120.
    brom.kill_counts = {1, 8};
    bm::Adventurer& ilse = test_support::adventurer_with(ended.world, 1, "Ilse");
    // Ilse points at a class the game does not ship, and the list shows her with no class title.
    ilse.def = &ended.world.defs.add_adventurer_def("LONG_GONE_CLASS");
    ilse.kill_names = {"kobold"};
    ilse.kill_xp = {10};
    ilse.kill_counts = {1};
    ilse.death_text = " fell into a covered pit";
    ilse.death_place = "while exploring Mudhole";
    test_support::adventurer_with(ended.world, 2, "Nob");
    (void)knight;
    // The save directory has to exist before save_scores writes into it.
    std::filesystem::create_directories(game.dir().path() / "data/save");
    const std::string path = (game.dir().path() / "data/save/score.dat").string();
    // Inside a void helper, ASSERT_TRUE only returns from write_roll; the calling test still goes
    // on.
    ASSERT_TRUE(bm::save_scores(ended.world, path, {}));
}

TEST(HighScores, TitleOpensTheRankingAndEachAdventurersKills) {
    GameSandbox game;
    write_roll(game);
    // The roll's bytes are read before the run so the test can later prove that viewing left the
    // file unchanged.
    const std::string before = game.dir().read("data/save/score.dat");
    auto run = game.run(
        "frames 1\nclick 32 20\nframes 2\ndump\n"                             // 4: the list
        "key 2\nframes 1\nkey ENTER\nframes 2\ndump\n"                        // 7: Ilse's kills
        "key ESCAPE\nframes 1\nkey 8\nframes 1\nkey ENTER\nframes 2\ndump\n"  // 11: Brom's
        "key ESCAPE\nframes 2\ndump\n"                                        // 13: the list again
        "key ESCAPE\nframes 3\ndump\n");                                      // 16: the title
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 4, 0), "High Scores");
    EXPECT_EQ(line(run.out, 4, 2), "Sir Brom, Knight Errant, still adventuring, 120 XP.");
    // Ilse's death text and death place take two rows, which puts Nob on row 6 instead of row 5.
    EXPECT_EQ(line(run.out, 4, 4), "Ilse fell into a covered pit");
    EXPECT_EQ(line(run.out, 4, 5), " while exploring Mudhole, 10 XP.");
    EXPECT_EQ(line(run.out, 4, 6), "Nob still adventuring, 0 XP.");

    EXPECT_EQ(line(run.out, 7, 0), "High Scores: Ilse, 10 XP, Deceased");
    EXPECT_EQ(line(run.out, 7, 2), "kobold, 10 XP");
    EXPECT_EQ(line(run.out, 11, 0), "High Scores: Sir Brom, Knight Errant, 120 XP");
    EXPECT_EQ(line(run.out, 11, 2), "kobold chief, 40 XP");
    // A kill made more than once gets an " x N" count; a single kill shows none.
    EXPECT_EQ(line(run.out, 11, 3), "kobold, 10 XP x 8");
    EXPECT_EQ(line(run.out, 13, 2), "Sir Brom, Knight Errant, still adventuring, 120 XP.");
    EXPECT_NE(line(run.out, 16, 20).find("View High Scores"), std::string::npos);
    EXPECT_EQ(game.dir().read("data/save/score.dat"), before) << "looking changes nothing";
}

TEST(HighScores, WithoutARollNoneYet) {
    GameSandbox game;
    // With no score.dat, both the list and the screen opened by ENTER from it show "None yet".
    auto run = game.run("frames 1\nclick 32 20\nframes 2\ndump\nkey ENTER\nframes 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(line(run.out, 4, 0), "High Scores");
    EXPECT_EQ(line(run.out, 4, 2), "None yet");
    EXPECT_EQ(line(run.out, 6, 2), "None yet");
}

// Save/Quit from the options menu, over the roll or back on the title after
// it, has no game to store: the roll must come through untouched.
TEST(HighScores, SaveQuitAfterLookingLeavesTheRollAlone) {
    GameSandbox game;
    write_roll(game);
    const std::string before = game.dir().read("data/save/score.dat");
    // F10 opens the options menu, two presses of 2 move down to Save/Quit, and ENTER chooses it.
    const char* over_the_roll =
        "frames 1\nclick 32 20\nframes 2\nkey F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\n"
        "key ENTER\nframes 3\ndump\n";
    const char* back_on_the_title =
        "frames 1\nclick 32 20\nframes 2\nkey ESCAPE\nframes 2\nkey F10\nframes 2\n"
        "key 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\ndump\n";
    // Both scripts run in the same sandbox against the single roll written above, so each must
    // leave it byte for byte as it was and create no save.dat.
    for (const char* script : {over_the_roll, back_on_the_title}) {
        auto run = game.run(script);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("View High Scores"), std::string::npos) << script;
        EXPECT_EQ(game.dir().read("data/save/score.dat"), before) << script;
        EXPECT_FALSE(std::filesystem::exists(game.dir().path() / "data/save/save.dat")) << script;
    }
}

}  // namespace
