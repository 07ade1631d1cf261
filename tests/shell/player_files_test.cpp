// The player's own files (the settings and the key bindings): a writer that
// cannot read one whole leaves it as it is and says why, truly; one that can
// writes through a link and keeps the file's mode; and a write killed
// half-way leaves nothing behind once the game starts again.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <string>

#include "interface/interface_file.h"
#include "shell/game.h"
#include "shell/settings.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "system/atomic_file.h"
#include "system/files.h"

namespace bm {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

constexpr uint8_t RIGHT = '6';  // as the shipped key bindings have it

// The shipped settings and key bindings, afresh.
void fresh_init_folder() {
    fs::remove_all("data");
    fs::create_directories("data");
    fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data" / "init", "data/init", fs::copy_options::recursive);
}

// What is at a path, in enough detail to see that nothing changed it.
std::string state_of(const test_support::TempDir& dir, const std::string& path) {
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (!fs::exists(own)) return "nothing";
    if (fs::is_symlink(own)) return "link to " + fs::read_symlink(path).string();
    if (fs::is_fifo(own)) return "fifo";
    if (fs::is_directory(own)) return "folder";
    struct stat info {};
    ::stat(path.c_str(), &info);
    const std::string bytes = dir.read(path);
    return "file " + std::to_string(info.st_mode & 0777) + " " + std::to_string(bytes.size()) + " " +
           bytes.substr(0, 64);
}

// The writers are played as the player meets them: a setting changed on the
// Settings screen, and the key bindings saved or exported from the options.
struct Writer {
    const char* file;
    bool keeps_other_lines;  // a change in place, not the file written anew
    // Changes something and answers what the player is told (empty: kept).
    std::function<std::string(Game&)> change;
};

const Writer WRITERS[] = {
    {"data/init/init.txt", true,
     [](Game& game) {
         game.open_settings();
         game.run_interface_frame();
         game.shell.input.push_key_event(RIGHT, 0, 0);
         game.run_interface_frame();
         game.run_interface_frame();
         std::string note = game.screen.row_text(22);
         note.erase(0, note.find_first_not_of(' '));
         note.erase(note.find_last_not_of(' ') + 1);
         return note.rfind("Changes apply at once", 0) == 0 ? std::string() : note;
     }},
    {"data/init/interface.txt", true,
     [](Game& game) {
         const InterfaceSave result = save_interface_file(game.interface);
         return result.saved ? std::string() : result.problem;
     }},
    // The classic options' export writes the whole file anew, under the same rules.
    {"data/init/interface.txt", false,
     [](Game& game) {
         std::string problem;
         return export_interface_file(game.interface, INTERFACE_FILE_PATH, &problem) ? std::string() : problem;
     }},
};

const std::string PLAYERS_LINES = "[SOUND:ON]\n" + std::string(88 * 20, '#') + "\n";

struct Unreadable {
    const char* what;
    void (*make)(const std::string& path);
    const char* said;  // what the player is told of it
};

const Unreadable UNREADABLE[] = {
    {"a FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }, "a FIFO, not a file"},
    {"a folder", [](const std::string& path) { fs::create_directory(path); }, "a folder, not a file"},
    {"a link that leads nowhere", [](const std::string& path) { fs::create_symlink("gone.txt", path); },
     "a link that leads nowhere"},
    {"a link to /dev/null", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
     "not a regular file"},
    {"larger than anyone's", [](const std::string& path) { std::ofstream(path) << std::string(3 << 20, 'k'); },
     "larger than 1048576 bytes"},
    {"marked read-only",
     [](const std::string& path) {
         std::ofstream(path) << PLAYERS_LINES;
         ::chmod(path.c_str(), 0444);
     },
     "marked read-only"},
    {"unreadable",
     [](const std::string& path) {
         std::ofstream(path) << PLAYERS_LINES;
         ::chmod(path.c_str(), 0200);
     },
     "unreadable: Permission denied"},
};

class PlayerFilesTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    test_support::FakePlatform platform;
};

TEST_F(PlayerFilesTest, AFileThatCannotBeReadWholeIsLeftAsItIsAndTheWordsSayWhy) {
    for (const Writer& writer : WRITERS) {
        for (const Unreadable& state : UNREADABLE) {
            if (std::string(state.what) == "unreadable" && ::geteuid() == 0) continue;  // root reads everything
            fresh_init_folder();
            fs::remove(writer.file);
            Game game(platform, "-x");
            ASSERT_TRUE(game.start_up());
            // The file turns bad while the game runs, as the player's files may.
            state.make(writer.file);
            const std::string before = state_of(dir, writer.file);
            game.run_interface_frame();
            const std::string said = writer.change(game);
            EXPECT_EQ(state_of(dir, writer.file), before) << writer.file << ": " << state.what;
            EXPECT_NE(said.find(state.said), std::string::npos) << writer.file << ": " << state.what << ": " << said;
            EXPECT_EQ(said.find(" kept in"), std::string::npos) << said;
            for (const std::string& name : platform::list_directory("data/init"))
                EXPECT_FALSE(platform::is_temporary_name(name)) << name;
            // Never through a link: one of the states points at /dev/null.
            if (!fs::is_symlink(writer.file)) ::chmod(writer.file, 0644);
        }
    }
}

TEST_F(PlayerFilesTest, ALinkedFileIsWrittenThroughKeepingItsMode) {
    for (const Writer& writer : WRITERS) {
        fresh_init_folder();
        fs::remove_all("dotfiles");
        fs::remove(writer.file);
        dir.write("dotfiles/mine.txt", PLAYERS_LINES);
        ::chmod("dotfiles/mine.txt", 0640);
        fs::create_symlink("../../dotfiles/mine.txt", writer.file);
        Game game(platform, "-x");
        ASSERT_TRUE(game.start_up());
        EXPECT_EQ(writer.change(game), "") << writer.file;
        EXPECT_EQ(state_of(dir, writer.file), "link to ../../dotfiles/mine.txt") << writer.file;
        struct stat info {};
        ::stat("dotfiles/mine.txt", &info);
        EXPECT_EQ(info.st_mode & 0777, 0640u) << writer.file;
        const std::string now = dir.read("dotfiles/mine.txt");
        EXPECT_EQ(now.find(std::string(88 * 20, '#')) != std::string::npos, writer.keeps_other_lines)
            << writer.file << ": the player's lines";
        EXPECT_NE(now, PLAYERS_LINES) << writer.file << ": the change";
    }
}

// A write killed half-way (a real kill -9 of a child at that moment) leaves
// its temporary file; the next start clears it from every folder the game
// writes, and the player's files are whole.
TEST_F(PlayerFilesTest, KilledWritesLeaveNoTemporaryFileAfterTheNextStart) {
    fs::create_directories("data/init");
    fs::create_directories("data/save");
    dir.write("data/init/init.txt", PLAYERS_LINES);
    for (const char* path : {"data/init/init.txt", "data/init/interface.txt", "data/save/save.dat"}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::set_atomic_write_hook([&](platform::AtomicWriteStage stage) {
                if (stage == platform::AtomicWriteStage::HalfWritten) {
                    (void)!::write(ready[1], "h", 1);
                    for (;;) ::pause();
                }
                return true;
            });
            platform::write_text_file_atomically(path, std::string(100000, 'n'));
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    auto temporaries = [] {
        int count = 0;
        for (const char* folder : {"data/init", "data/save"})
            for (const std::string& name : platform::list_directory(folder)) count += platform::is_temporary_name(name);
        return count;
    };
    ASSERT_EQ(temporaries(), 3);
    Game game(platform, "-x");
    ASSERT_TRUE(game.start_up());
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(dir.read("data/init/init.txt"), PLAYERS_LINES);
}
#endif

}  // namespace
}  // namespace bm
