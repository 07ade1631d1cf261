// Watching the last game from the guided menus: the title and the game-over
// summary offer the newest recording of the save folder, it plays in the
// viewer, Escape comes back to the title, and nothing of the player's is
// written on the way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "record/recording_format.h"
#include "screens/guided_title_screen.h"
#include "shell/recorded_run.h"
#include "support/live_player.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::dump_rows;
using test_support::GameSandbox;

const std::string RECORDED = "data/save/recordings/20000101-000000.bmrec";

std::string read_whole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every file under data/ (the settings, the save folder and its
// recordings), with its bytes.
std::map<std::string, std::string> data_files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator("data")) {
        if (entry.is_symlink() || !entry.is_regular_file()) continue;
        files[entry.path().generic_string()] = read_whole(entry.path());
    }
    return files;
}

std::string row(const std::string& out, int frame, int r) {
    auto rows = dump_rows(out, "=== frame " + std::to_string(frame) + " ===");
    return rows.size() == 25 ? rows[static_cast<size_t>(r)] : "(no dump)";
}

// A game of a few turns, recorded where the menus look for the last game.
void record_a_game() {
    fs::create_directories(fs::path(RECORDED).parent_path());
    std::ofstream("record.script", std::ios::binary)
        << "frames 2\nkey ENTER\nframes 2\ntext Watched\nkey ENTER\nframes 12\nkey 5\nframes 2\nkey 5\nframes 2\n";
    ASSERT_EQ(
        test_support::exit_status(test_support::run_shell_command(test_support::game_command(
            "--headless --script record.script --record " + RECORDED + " >" + test_support::NULL_DEVICE + " 2>&1"))),
        0);
    ASSERT_TRUE(fs::exists(RECORDED));
}

TEST(WatchLastGame, TheTitlePlaysTheNewestRecordingAndComesBackWritingNothing) {
    GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    record_a_game();
    // An older one beside it is not the one played.
    fs::copy_file(RECORDED, "data/save/recordings/19990101-000000.bmrec");
    const auto before = data_files();

    const test_support::GameRun run = sandbox.run(
        "frames 2\nkey DOWN\nkey DOWN\nframes 2\ndump\nkey ENTER\nframes 60\ndump\nkey ESCAPE\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(row(run.out, 4, 21).substr(31, 19), "Watch the Last Game");
    // The viewer shows the recorded game at its end, with its status line.
    const std::string status = row(run.out, 64, 24);
    EXPECT_EQ(status.rfind(" Turn 2 ", 0), 0u) << status;
    EXPECT_NE(status.find("End of the recording"), std::string::npos) << status;
    EXPECT_NE(row(run.out, 64, 0).find("\xE2\x96\x88"), std::string::npos);  // the cave's rock
    // Escape: the title again.
    EXPECT_EQ(row(run.out, 67, 18).substr(38, 4), "Play");
    EXPECT_EQ(data_files(), before);
}

// Offered only when there is a whole game to watch: a recording cut short
// (a run killed mid-game) is none. Without it the third entry is Settings.
TEST(WatchLastGame, TheTitleOffersItOnlyWhenAWholeGameWasRecorded) {
    const struct {
        const char* name;
        bool recorded, cut, offered;
    } cases[] = {
        {"nothing recorded", false, false, false},
        {"a run killed mid-game", true, true, false},
        {"a finished game", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSandbox sandbox;
        sandbox.set_guided_interface(true);
        if (c.recorded) record_a_game();
        if (c.cut) fs::resize_file(RECORDED, fs::file_size(RECORDED) - 10);  // its end: 'L', the hash, 'E'
        const test_support::GameRun run = sandbox.run("frames 2\ndump\nkey DOWN\nframes 1\nkey DOWN\nframes 2\ndump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t second = run.out.find("=== frame ", 1);
        ASSERT_NE(second, std::string::npos) << run.out;
        const auto first = dump_rows(run.out.substr(0, second), run.out.substr(0, run.out.find('\n')));
        const auto moved =
            dump_rows(run.out.substr(second), run.out.substr(second, run.out.find('\n', second) - second));
        ASSERT_EQ(first.size(), 25u);
        ASSERT_EQ(moved.size(), 25u);
        const std::string watch_row = first[bm::GuidedTitleScreen::WATCH_ROW];
        EXPECT_EQ(watch_row.find("Watch the Last Game") != std::string::npos, c.offered) << watch_row;
        // Two steps down light Watch where it is offered, Settings where it is not.
        const int lit = c.offered ? bm::GuidedTitleScreen::WATCH_ROW : bm::GuidedTitleScreen::SETTINGS_ROW;
        EXPECT_NE(moved[lit].find("\xE2\x96\xBA"), std::string::npos) << moved[lit];
    }
}

// The guided game played to its summary: every kobold taken away after a turn.
void reach_the_summary(test_support::LivePlayer& live) {
    live.key("ENTER", 2);
    live.send("text Over\nkey ENTER\nframes 12\nkey 5\nframes 2\n");
    bm::World& world = live.game().world;
    while (!world.kobolds.empty()) world.kobolds.pop_back();
    live.send("frames 3\n");
}

// With nothing recorded to watch, the summary does not offer it, and its key does nothing.
TEST(WatchLastGame, TheGameOverSummaryLeavesItOutWhenNothingWasRecorded) {
    test_support::LivePlayer live(5, true, "dumps.txt");
    bool watched = false;
    live.game().context.watch_last_game = [&watched] { watched = true; };
    live.game().context.last_game_watchable = [] { return bm::offer_watching("", ""); };
    reach_the_summary(live);
    ASSERT_NE(live.row(0).find("The Last Kobold Has Fallen"), std::string::npos);
    EXPECT_EQ(live.row(23).find("watch it again"), std::string::npos) << live.row(23);
    live.key("R", 3);
    EXPECT_FALSE(watched);
    EXPECT_NE(live.row(0).find("The Last Kobold Has Fallen"), std::string::npos);
}

TEST(WatchLastGame, TheGameOverSummaryPlaysItAndLeavesToTheTitle) {
    test_support::LivePlayer live(5, true, "dumps.txt");
    record_a_game();
    std::string version;
    {
        bm::record::Header header;
        size_t body = 0;
        ASSERT_EQ(bm::record::decode_header(read_whole(RECORDED), header, body), bm::record::HeaderStatus::Read);
        version = header.game_version;
    }
    live.game().context.watch_last_game = [&live, version] {
        bm::watch_newest_recording(live.game().platform, version);
    };
    live.game().context.last_game_watchable = [] { return bm::offer_watching("", ""); };
    reach_the_summary(live);
    ASSERT_NE(live.row(0).find("The Last Kobold Has Fallen"), std::string::npos);
    EXPECT_NE(live.row(23).find("r: watch it again."), std::string::npos) << live.row(23);
    const auto before = data_files();

    live.send("key R\nframes 60\ndump\n");
    const std::string shown = read_whole("dumps.txt");
    const size_t at = shown.rfind("=== frame ");
    ASSERT_NE(at, std::string::npos);
    const auto rows = dump_rows(shown.substr(at), shown.substr(at, shown.find('\n', at) - at));
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[24].rfind(" Turn 2 ", 0), 0u) << rows[24];

    live.key("ESCAPE", 3);
    EXPECT_EQ(live.row(18).substr(38, 4), "Play");
    EXPECT_EQ(data_files(), before);
}

}  // namespace
