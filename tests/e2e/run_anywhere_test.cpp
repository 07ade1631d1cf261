// The built game started from a folder that has nothing of the game's in it,
// as a launcher or a menu starts it: it finds its data beside the executable
// or under its install prefix, writes where that way of running says, and
// refuses clearly — touching nothing — when it cannot run at all.

// These start the game through a POSIX shell with XDG folders and POSIX
// permissions; on Windows, scripts/windows starts the unzipped game from
// another folder instead.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "system/paths.h"

namespace {

namespace fs = std::filesystem;

// Plays a new game, stores it with the options menu's Save/Quit, and leaves.
const char* SAVE_SCRIPT =
    "frames 1\nclick 38 18\nframes 2\ntext Ash\nkey ENTER\nframes 6\n"
    "key F10\nframes 3\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\n"
    "key ESCAPE\nframes 3\n";
// Presses Play and shows what it opened.
const char* RESUME_SCRIPT = "frames 1\nclick 38 18\nframes 2\ndump\nkey ESCAPE\nframes 3\n";

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string read_all(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A game laid out somewhere of its own, started from an empty folder with
// the user's folders of its own, so nothing leaks into the real ones.
class Elsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir_.path();
        start = root / "start";
        fs::create_directories(start);
        xdg_data = root / "xdg-data";
        xdg_config = root / "xdg-config";
    }

    // A copy of the built executable at `exe` and, when asked, a data folder
    // at `data` made of the shipped data (read-only parts linked, settings copied).
    void lay_out(const fs::path& exe, const fs::path& data) {
        fs::create_directories(exe.parent_path());
        fs::copy_file(BURROWMIRE_EXE, exe);
        if (data.empty()) return;
        const fs::path shipped = fs::path(BURROWMIRE_SOURCE_DIR) / "data";
        fs::create_directories(data);
        for (const char* shared : {"objects", "text", "art", "sound"})
            fs::create_directory_symlink(shipped / shared, data / shared);
        fs::copy(shipped / "init", data / "init", fs::copy_options::recursive);
    }

    // Runs `exe` in the start folder; its output is kept outside that folder
    // so that what the game wrote there can be checked.
    Outcome run(const fs::path& exe, const std::string& args, const std::string& script = "") const {
        const fs::path script_file = root / "script.txt";
        std::ofstream(script_file, std::ios::binary) << script;
        const std::string command =
            "cd '" + start.string() + "' && env -u " + platform::DATA_FOLDER_VARIABLE + " XDG_DATA_HOME='" +
            xdg_data.string() + "' XDG_CONFIG_HOME='" + xdg_config.string() + "' '" + exe.string() + "' " +
            (script.empty() ? "" : "--headless --script '" + script_file.string() + "' ") + args + " >'" +
            (root / "out.txt").string() + "' 2>'" + (root / "err.txt").string() + "'";
        Outcome result;
        const int raw = std::system(command.c_str());
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read_all(root / "out.txt");
        result.err = read_all(root / "err.txt");
        return result;
    }

    // Saves a game, then starts again and checks that Play resumed it.
    void save_then_resume(const fs::path& exe, const fs::path& save_folder) {
        Outcome saved = run(exe, "", SAVE_SCRIPT);
        ASSERT_EQ(saved.status, 0) << saved.err;
        ASSERT_TRUE(fs::is_regular_file(save_folder / "save.dat")) << saved.err;
        Outcome resumed = run(exe, "", RESUME_SCRIPT);
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        ASSERT_NE(resumed.out.find("=== frame 4 ==="), std::string::npos) << resumed.out;
        EXPECT_EQ(resumed.out.find("Name your cave"), std::string::npos) << "Play began a new game:\n" << resumed.out;
    }

    test_support::TempDir dir_;
    fs::path root, start, xdg_data, xdg_config;
};

TEST_F(Elsewhere, BesideTheExecutableEverythingStaysInTheGamesOwnFolder) {
    const fs::path game = root / "game";
    lay_out(game / "burrowmire", game / "data");
    save_then_resume(game / "burrowmire", game / "data" / "save");
    EXPECT_TRUE(fs::is_regular_file(game / "gamelog.txt"));
    EXPECT_TRUE(entries(start).empty()) << entries(start).front();
    EXPECT_FALSE(fs::exists(xdg_data));
    EXPECT_FALSE(fs::exists(xdg_config));
}

TEST_F(Elsewhere, InstalledItWritesToTheUsersFoldersAndReadsTheirSettings) {
    const fs::path prefix = root / "prefix";
    const fs::path exe = prefix / "bin" / "burrowmire";
    lay_out(exe, prefix / "share" / "burrowmire" / "data");
    const auto shipped_before = entries(prefix / "share" / "burrowmire" / "data");
    save_then_resume(exe, xdg_data / "burrowmire");
    EXPECT_TRUE(fs::is_regular_file(xdg_data / "burrowmire" / "gamelog.txt"));
    EXPECT_TRUE(fs::is_directory(xdg_config / "burrowmire"));
    EXPECT_TRUE(entries(start).empty()) << entries(start).front();
    EXPECT_EQ(entries(prefix / "share" / "burrowmire" / "data"), shipped_before) << "the installed data was written";
    EXPECT_FALSE(fs::exists(prefix / "bin" / "gamelog.txt"));

    // The user's init.txt is the one read: one naming a font that is not
    // there stops the game before it starts.
    std::ofstream(xdg_config / "burrowmire" / "init.txt") << "[FONT:nowhere.bmp]\n";
    Outcome refused = run(exe, "", "frames 1\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("nowhere.bmp cannot be read"), std::string::npos) << refused.err;

    // --help names the folders in use.
    fs::remove(xdg_config / "burrowmire" / "init.txt");
    Outcome help = run(exe, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Save folder:     " + (xdg_data / "burrowmire").string()), std::string::npos) << help.out;
}

TEST_F(Elsewhere, AUserFolderThatCannotBeMadeIsSaidOnceAndTheGameStillRuns) {
    const fs::path prefix = root / "prefix";
    const fs::path exe = prefix / "bin" / "burrowmire";
    lay_out(exe, prefix / "share" / "burrowmire" / "data");
    std::ofstream(root / "not-a-folder") << "x";
    xdg_data = root / "not-a-folder" / "data";
    Outcome played = run(exe, "", SAVE_SCRIPT);
    EXPECT_EQ(played.status, 0) << played.err;
    const std::string said = "Burrowmire: The folder " + (xdg_data / "burrowmire").string() + " cannot be created";
    EXPECT_EQ(played.err.rfind(said, 0), 0u) << played.err;
    EXPECT_NE(played.err.find("nothing will be saved"), std::string::npos) << played.err;
    EXPECT_EQ(played.err.find("cannot be created", said.size()), std::string::npos) << "said more than once";
    EXPECT_TRUE(entries(start).empty()) << entries(start).front();
    EXPECT_FALSE(fs::exists(prefix / "bin" / "gamelog.txt"));
}

TEST_F(Elsewhere, APortableFolderThatCannotBeWrittenSendsTheWritesToTheUsersFolders) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write to any folder";
    const fs::path game = root / "game";
    lay_out(game / "burrowmire", game / "data");
    // A game saved while the folder could be written is still resumed from it.
    ASSERT_EQ(run(game / "burrowmire", "", SAVE_SCRIPT).status, 0);
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(game / "data" / "save", read_only);
    fs::permissions(game / "data", read_only);
    fs::permissions(game, read_only);
    Outcome resumed = run(game / "burrowmire", "", RESUME_SCRIPT);
    EXPECT_NE(resumed.err.find("cannot be written, so the saved game, high scores and logs go to " +
                               (xdg_data / "burrowmire").string()),
              std::string::npos)
        << resumed.err;
    EXPECT_EQ(resumed.out.find("Name your cave"), std::string::npos) << "Play began a new game:\n" << resumed.out;
    save_then_resume(game / "burrowmire", xdg_data / "burrowmire");
    EXPECT_TRUE(fs::is_regular_file(xdg_data / "burrowmire" / "gamelog.txt"));
    fs::permissions(game, fs::perms::owner_all);
    fs::permissions(game / "data", fs::perms::owner_all);
    fs::permissions(game / "data" / "save", fs::perms::owner_all);
}

// A file in place of the game's save folder: the player is told, as the
// game starts, where its saves and logs go instead and why; the log keeps it.
TEST_F(Elsewhere, AFileInPlaceOfTheSaveFolderIsToldAndTheWritesGoToTheUsersFolders) {
    const fs::path game = root / "game";
    lay_out(game / "burrowmire", game / "data");
    std::ofstream(game / "data" / "save") << "x";
    Outcome played = run(game / "burrowmire", "", SAVE_SCRIPT);
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string told = "Burrowmire: The game's folder " + (game / "data" / "save").string() +
                             " is a file, not a folder, so the saved game, high scores and logs go to " +
                             (xdg_data / "burrowmire").string() + " instead";
    EXPECT_EQ(played.err.rfind(told, 0), 0u) << played.err;
    EXPECT_NE(read_all(xdg_data / "burrowmire" / "errorlog.txt").find("Folders: The game's folder"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(xdg_data / "burrowmire" / "save.dat"));
    Outcome help = run(game / "burrowmire", "--help");
    EXPECT_NE(help.out.find(told.substr(std::string("Burrowmire: ").size())), std::string::npos) << help.out;
}

TEST_F(Elsewhere, WithoutUsableDataItSaysWhyExitsOneAndWritesNothing) {
    struct Case {
        const char* name;
        bool with_data;
        const char* remove;  // a part of the data taken away
        const char* said;
    };
    // The game would find an installed copy of the data once nothing nearer is left.
    const bool installed = fs::exists(fs::path(BURROWMIRE_INSTALLED_DATA) / "init" / "init.txt");
    for (const Case& c :
         {Case{"no data", false, "", "is in none of"}, Case{"no definitions", true, "objects", "creature definitions"},
          Case{"no font", true, "art", "font"}}) {
        SCOPED_TRACE(c.name);
        if (installed && !c.with_data) continue;
        const fs::path game = root / c.name;
        lay_out(game / "burrowmire", c.with_data ? game / "data" : fs::path());
        if (*c.remove) fs::remove(game / "data" / c.remove);
        Outcome run_ = run(game / "burrowmire", "", "frames 1\n");
        EXPECT_EQ(run_.status, 1);
        EXPECT_NE(run_.err.find(c.said), std::string::npos) << run_.err;
        EXPECT_NE(run_.err.find(c.with_data ? (game / "data").string() : start.string()), std::string::npos)
            << "the sentence names where it looked: " << run_.err;
        EXPECT_TRUE(entries(start).empty()) << entries(start).front();
        EXPECT_FALSE(fs::exists(game / "gamelog.txt") || fs::exists(game / "errorlog.txt"));
        EXPECT_FALSE(fs::exists(game / "data" / "save"));
        EXPECT_FALSE(fs::exists(xdg_data));
        fs::remove_all(game);
    }
}

TEST_F(Elsewhere, ASecondCopyOnTheSameSaveFolderLeavesItAlone) {
    const fs::path game = root / "game";
    lay_out(game / "burrowmire", game / "data");
    ASSERT_EQ(run(game / "burrowmire", "", SAVE_SCRIPT).status, 0);
    const fs::path save_folder = game / "data" / "save";
    const std::string save = read_all(save_folder / "save.dat");
    const std::string log = read_all(game / "gamelog.txt");

    {
        // This process stands for the first copy, holding the folder.
        platform::FolderLock first;
        bool held_elsewhere = false;
        ASSERT_TRUE(first.acquire(save_folder.string(), held_elsewhere));
        Outcome second = run(game / "burrowmire", "", SAVE_SCRIPT);
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
        EXPECT_EQ(read_all(save_folder / "save.dat"), save);
        EXPECT_EQ(read_all(game / "gamelog.txt"), log) << "the second copy wrote its log";
    }
    // The first copy is gone and its lock with it.
    save_then_resume(game / "burrowmire", save_folder);
}

TEST_F(Elsewhere, HelpVersionAndUnknownOptionsAnswerBeforeAnyWindow) {
    const fs::path exe = root / "lonely" / "burrowmire";
    lay_out(exe, {});
    struct Case {
        std::string args;
        int status;
        std::string out, err;
    };
    for (const Case& c :
         {Case{"--version", 0, "burrowmire ", ""}, Case{"--help", 0, "--data DIR", ""},
          Case{"--frobnicate", 2, "", "unknown option --frobnicate"}, Case{"stray", 2, "", "unexpected argument stray"},
          Case{"--seed", 2, "", "--seed needs a value"}}) {
        Outcome r = run(exe, c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.out.empty()) {
            EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        } else {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << ": " << r.out;
        }
        if (c.err.empty()) {
            EXPECT_TRUE(r.err.empty()) << c.args << ": " << r.err;
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Usage: burrowmire"), std::string::npos) << "the usage goes with the complaint";
        }
    }
    // Help still works, and says why, when there is no data to find.
    Outcome help = run(exe, "--help");
    EXPECT_NE(help.out.find("cannot start"), std::string::npos) << help.out;
    EXPECT_TRUE(entries(start).empty());
}

}  // namespace

#endif  // _WIN32
