// A game that cannot be recorded is told so once, in the game's words, and
// "Watch the Last Game" then says why there is nothing to watch; the next
// start says it again only when it fails again. Nothing outside the
// recordings folder is written on the way.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/run_game.h"
#include "terminal/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::shell_quote;
using test_support::TmuxSession;

// Waits until `done` holds, for up to 30 seconds: a turn shows nowhere on
// the screen, only in what it leaves on disk.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The folder's name as the game shows it: the sandbox seen from inside.
std::string shown(const fs::path& path) { return path.lexically_normal().string(); }

TEST(TerminalNotRecorded, AFailedRecordingIsToldOnceAndWatchingSaysWhy) {
    struct Case {
        const char* what;
        // Made before the start (`before`) or once the game named its file (`after`).
        std::function<void(const fs::path&save)> before, after;
        std::string told;  // after "This game is not being recorded: "
    };
    const fs::path none;
    const Case cases[] = {
        {"recordings/ is a file", [](const fs::path& save) { std::ofstream(save / "recordings") << "mine"; }, nullptr,
         "RECORDINGS is a file, not a folder."},
        {"recordings/ leads to /dev/null",
         [](const fs::path& save) { fs::create_symlink("/dev/null", save / "recordings"); }, nullptr,
         "RECORDINGS is not a regular file, not a folder."},
        {"recordings/ leads nowhere", [](const fs::path& save) { fs::create_symlink("gone", save / "recordings"); },
         nullptr, "RECORDINGS is a link that leads nowhere, not a folder."},
        {"the recording's name is squatted once the game began", nullptr,
         [](const fs::path& save) {
             std::ifstream list(save / "recordings.txt");
             std::string began, name;
             list >> began >> name;
             fs::create_symlink("../../outside.txt", save / "recordings" / name);
         },
         "the recording data/save/recordings/NAME could not be made (the name is taken)."},
    };
    for (const Case& c : cases) {
        test_support::GameSandbox sandbox;
        sandbox.set_guided_interface(true);
        const fs::path save = sandbox.dir().path() / "data" / "save";
        fs::create_directories(save);
        std::ofstream(sandbox.dir().path() / "outside.txt") << "the player's";
        if (c.before) c.before(save);
        std::string told = c.told;
        if (size_t at = told.find("RECORDINGS"); at != std::string::npos)
            told.replace(at, 10, shown(save / "recordings"));

        TmuxSession pane(sandbox.dir().path(),
                         shell_quote(BURROWMIRE_EXE) + " --terminal --seed 7; echo \"status=$?\"; exec sleep 600", 80,
                         25);
        ASSERT_TRUE(pane.wait_for_text("View High Scores", 30)) << c.what << pane.capture();
        if (c.before) {
            // Offered though nothing was recorded: watching says why.
            ASSERT_TRUE(pane.wait_for_text("Watch the Last Game", 30)) << c.what << pane.capture();
            pane.keys("Down Down Enter");
            ASSERT_TRUE(pane.wait_for_text("\xE2\x96\xBAWatch the Last Game")) << c.what << pane.capture();
            pane.keys("Up Up");
        } else {
            // Nothing recorded and nothing gone wrong yet: nothing to offer.
            EXPECT_EQ(pane.capture().find("Watch the Last Game"), std::string::npos) << c.what << pane.capture();
        }
        pane.keys("Enter");
        ASSERT_TRUE(pane.wait_for_text("Name your cave:")) << c.what << pane.capture();
        pane.literal("Hole");
        pane.keys("Enter");
        ASSERT_TRUE(pane.wait_for_text(" XP")) << c.what << pane.capture();
        if (c.after) {
            c.after(save);
            std::ifstream list(save / "recordings.txt");
            std::string began, name;
            list >> began >> name;
            told.replace(told.find("NAME"), 4, name);
        }
        pane.keys("5 5 5");
        ASSERT_TRUE(eventually([&] {
            return sandbox.dir().read("errorlog.txt").find("This game is not being recorded: " + told) !=
                   std::string::npos;
        })) << c.what
            << sandbox.dir().read("errorlog.txt");
        pane.keys("C-c");
        ASSERT_TRUE(pane.wait_for_text("status=", 30)) << c.what << pane.capture();
        const std::string screen = pane.tmux("capture-pane -p -J -t game");
        EXPECT_EQ(count_of(screen, "This game is not being recorded: "), 1u) << c.what << screen;
        EXPECT_EQ(count_of(screen, "could not be"), c.after ? 1u : 0u) << c.what << screen;
        EXPECT_NE(screen.find("Burrowmire: This game is not being recorded: " + told), std::string::npos)
            << c.what << "\n"
            << told << "\n"
            << screen;
        if (c.before) {
            EXPECT_NE(screen.find("Burrowmire: No recorded game can be watched: " + told.substr(0, told.size() - 1)),
                      std::string::npos)
                << c.what << screen;
            EXPECT_EQ(screen.find("No game has been recorded yet."), std::string::npos) << c.what << screen;
        }
        EXPECT_EQ(sandbox.dir().read("outside.txt"), "the player's") << c.what;
    }
}

// Once the folder is mended, the next start records and says nothing of it.
TEST(TerminalNotRecorded, TheNextStartSaysNothingWhenTheRecordingWorks) {
    test_support::GameSandbox sandbox;
    const fs::path save = sandbox.dir().path() / "data" / "save";
    fs::create_directories(save);
    TmuxSession pane(sandbox.dir().path(),
                     shell_quote(BURROWMIRE_EXE) + " --terminal --seed 7; echo \"status=$?\"; exec sleep 600", 80, 25);
    ASSERT_TRUE(pane.wait_for_text("Play", 30)) << pane.capture();
    pane.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
    ASSERT_TRUE(pane.wait_for_text("Name your cave:")) << pane.capture();
    pane.literal("Hole");
    pane.keys("Enter");
    ASSERT_TRUE(pane.wait_for_text(" XP")) << pane.capture();
    pane.keys("5 5 5");
    auto recordings = [&] {
        int count = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(save / "recordings", error)) count += entry.is_regular_file();
        return count;
    };
    EXPECT_TRUE(eventually([&] { return recordings() == 1; }));
    pane.keys("C-c");
    ASSERT_TRUE(pane.wait_for_text("status=", 30)) << pane.capture();
    EXPECT_EQ(pane.capture().find("not being recorded"), std::string::npos) << pane.capture();
    EXPECT_EQ(recordings(), 1);
}

}  // namespace
