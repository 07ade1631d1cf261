// Sound in whole headless runs of the game: what the screens start, the
// SOUND setting, and a missing sound file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameSandbox;

// The lines of errorlog.txt in the sandbox.
std::vector<std::string> error_lines(const GameSandbox& game) {
    std::vector<std::string> lines;
    std::string text = game.dir().read("errorlog.txt");
    const std::string line_end = test_support::LINE_END;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(line_end, at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + line_end.size();
    }
    return lines;
}

// Replaces the shared sound folder with a copy the test may change.
void own_sound_folder(const GameSandbox& game) {
    const fs::path folder = game.dir().path() / "data/sound";
    fs::remove_all(folder);  // a link to the shipped sounds, or a copy of them
    fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data/sound", folder);
}

TEST(HeadlessSound, TitleSongStartsOnceAndAgainAfterTheOptionsScreen) {
    GameSandbox game;
    auto run = game.run(
        "frames 3\nsounds\n"
        "key F10\nframes 3\nsounds\n"        // the options screen stops the song
        "key ENTER\nframes 3\nsounds\n"      // back on the title, it starts from the beginning
        "click 38 18\nframes 1\nsounds\n");  // Play clicks
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("=== sounds 3 ===\nsong 0\n=== sounds 6 ===\n=== sounds 9 ===\nsong 0\n=== sounds 11 ===\n"
                           "effect 0\n"),
              std::string::npos)
        << run.out;
    for (const std::string& line : error_lines(game)) EXPECT_EQ(line.find("sound"), std::string::npos) << line;
}

TEST(HeadlessSound, SoundOffLoadsPlaysAndLogsNothing) {
    GameSandbox game;
    std::string init = game.dir().read("data/init/init.txt");
    init += "\n[SOUND:OFF]\n";
    game.dir().write("data/init/init.txt", init);
    fs::remove_all(game.dir().path() / "data/sound");  // nothing to load would be logged, were it looked for
    auto run = game.run("frames 3\nclick 38 18\nframes 1\nsounds\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("=== sounds 5 ===\n"), std::string::npos);
    EXPECT_EQ(run.out.find("song"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("effect"), std::string::npos) << run.out;
    for (const std::string& line : error_lines(game)) EXPECT_EQ(line.find("sound"), std::string::npos) << line;
}

TEST(HeadlessSound, MissingEffectFileIsLoggedAndTheGamePlaysOn) {
    GameSandbox game;
    own_sound_folder(game);
    fs::remove(game.dir().path() / "data/sound/kobold_drop_3.ogg");
    auto run = game.run("frames 3\nsounds\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> about_sound;
    for (const std::string& line : error_lines(game))
        if (line.find("sound") != std::string::npos) about_sound.push_back(line);
    EXPECT_EQ(about_sound, std::vector<std::string>{"data/sound/kobold_drop_3.ogg"});
    EXPECT_NE(run.out.find("=== sounds 3 ===\nsong 0\n"), std::string::npos) << run.out;
    auto rows = test_support::dump_rows(run.out, "=== frame 3 ===");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[18].substr(38, 4), "Play");
}

}  // namespace
