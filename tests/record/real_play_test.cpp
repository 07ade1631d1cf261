// Recordings of real play: games played in the window and the terminal by
// tools/make_real_recordings.sh, committed in tests/record/real_play/ with the
// final screen each replay must reach and the files each run left. A replay
// that falls out of step, ends elsewhere or writes a file is a fault here.
//
// NAME.bmrec is the recording and NAME.expected its final screen; the run
// that made it left NAME.save.dat and NAME.score.dat when it left them.
// Recordings whose name begins "guided_" were made with guided.init.txt, the
// others with classic.init.txt; interface.txt is every one's bindings.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "record/recording_format.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path REAL_PLAY = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "record" / "real_play";

std::string read_whole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> recording_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(REAL_PLAY))
        if (entry.path().extension() == ".bmrec") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_whole(entry.path());
    return files;
}

// A game folder with the settings the recording was made with.
class Sandbox : public test_support::GameSandbox {
public:
    explicit Sandbox(const std::string& name) {
        const bool guided = name.rfind("guided_", 0) == 0;
        fs::copy_file(REAL_PLAY / (guided ? "guided.init.txt" : "classic.init.txt"),
                      dir().path() / "data" / "init" / "init.txt", fs::copy_options::overwrite_existing);
        fs::copy_file(REAL_PLAY / "interface.txt", dir().path() / "data" / "init" / "interface.txt",
                      fs::copy_options::overwrite_existing);
    }
    // Replays the named recording, copied in beside the game.
    int replay(const std::string& name) const {
        fs::copy_file(REAL_PLAY / (name + ".bmrec"), dir().path() / "game.bmrec");
        return test_support::exit_status(test_support::run_shell_command(
            test_support::game_command("--headless --replay game.bmrec --out final.txt 2>err.txt")));
    }
};

TEST(RealPlay, EveryRecordingReplaysToItsFinalScreenAndWritesNothing) {
    const std::vector<std::string> names = recording_names();
    ASSERT_FALSE(names.empty()) << "no recordings in " << REAL_PLAY;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Sandbox sandbox(name);
        // The player's own files are other ones: the replay must start from
        // those in the recording and leave these as they are.
        sandbox.dir().write("data/save/save.dat", "not the recorded save");
        const auto before = files_under(sandbox.dir().path() / "data");

        EXPECT_EQ(sandbox.replay(name), 0);
        EXPECT_EQ(sandbox.dir().read("err.txt"), "");
        EXPECT_EQ(sandbox.dir().read("final.txt"), read_whole(REAL_PLAY / (name + ".expected")));
        EXPECT_EQ(files_under(sandbox.dir().path() / "data"), before);
    }
}

// A game taken up again starts from the very files the run before it left,
// and the game played to its end left its roll and no saved game.
TEST(RealPlay, AResumedGameStartsFromWhatTheSaveLeft) {
    const struct {
        const char* earlier;
        const char* later;
    } runs[] = {{"window_save", "window_end"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.later);
        const std::string bytes = read_whole(REAL_PLAY / (std::string(run.later) + ".bmrec"));
        bm::record::Header header;
        size_t body = 0;
        ASSERT_EQ(bm::record::decode_header(bytes, header, body), bm::record::HeaderStatus::Read);
        const fs::path save = REAL_PLAY / (std::string(run.earlier) + ".save.dat");
        const fs::path roll = REAL_PLAY / (std::string(run.earlier) + ".score.dat");
        ASSERT_TRUE(fs::exists(save));
        ASSERT_TRUE(header.has_saved_game);
        EXPECT_EQ(header.saved_game, read_whole(save));
        // The earlier recording ends by naming that save, which is how the
        // viewer knows the later one goes on with its game.
        const std::string earlier = read_whole(REAL_PLAY / (std::string(run.earlier) + ".bmrec"));
        std::string left;
        bm::record::Event event;
        event.kind = bm::record::EventKind::Left;
        event.hash = bm::record::fnv1a64(header.saved_game.data(), header.saved_game.size());
        bm::record::EventEncoder().encode(event, left);
        ASSERT_GE(earlier.size(), left.size() + 1);
        EXPECT_EQ(earlier.substr(earlier.size() - left.size() - 1), left + "E");
        EXPECT_EQ(header.has_roll, fs::exists(roll));
        if (header.has_roll) {
            EXPECT_EQ(header.roll, read_whole(roll));
        }
    }
    EXPECT_FALSE(fs::exists(REAL_PLAY / "window_end.save.dat"));
    EXPECT_TRUE(fs::exists(REAL_PLAY / "window_end.score.dat"));
}

// The guided game was played in a window of any size, made larger as it
// went, and clicked: its clicks map to cells through the scaled grid only
// because the recording says the window could take any size.
TEST(RealPlay, AWindowOfAnySizeIsReplayedAsOne) {
    const std::string bytes = read_whole(REAL_PLAY / "guided_window.bmrec");
    bm::record::Header header;
    size_t body = 0;
    ASSERT_EQ(bm::record::decode_header(bytes, header, body), bm::record::HeaderStatus::Read);
    EXPECT_TRUE(header.sizable_window);

    Sandbox sandbox("guided_window");
    header.sizable_window = false;
    sandbox.dir().write("game.bmrec", bm::record::encode_header(header) + bytes.substr(body));
    const int status = test_support::exit_status(test_support::run_shell_command(
        test_support::game_command("--headless --replay game.bmrec --out final.txt 2>err.txt")));
    EXPECT_EQ(status, 3) << "told a fixed window, the clicks land elsewhere";
}

}  // namespace
