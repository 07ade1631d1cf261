// Playing from a source checkout with ./scripts/play leaves the checkout as
// it was committed: the settings changed, the key bindings saved, the game
// saved and (with a display) the window's place all go to the user's folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

#ifndef _WIN32
TEST(PlayFromCheckout, GitStatusStaysCleanAndThePlayersFilesAreInTheUsersFolders) {
    test_support::TempDir dir;
    const std::string source = BURROWMIRE_SOURCE_DIR;
    // A checkout of the files as they are now: the tracked ones, committed.
    const std::string make_checkout =
        "mkdir checkout && (cd " + shell_quote(source) +
        " && git ls-files -z) | "
        "(cd " +
        shell_quote(source) + " && xargs -0 cp -P --parents -t " + shell_quote((dir.path() / "checkout").string()) +
        ")"
        " && cd checkout && git init -q && git add -A && git -c user.name=t -c user.email=t@t commit -qm checkout";
    ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(make_checkout)), 0);

    // Settings: Sound changed; Options: a key binding changed and saved; a
    // game begun and kept with Save/Quit. (No game is recorded yet: the
    // title's third entry is Settings.)
    std::ofstream("settings.txt") << "frames 2\nkey DOWN\nkey DOWN\nframes 2\nkey ENTER\nframes 2\n"
                                     "key RIGHT\nframes 3\nkey ESCAPE\nframes 2\n";
    std::ofstream("bindings.txt")
        << "frames 1\nkey F10\nframes 2\nkey 2\nframes 1\nkey ENTER\nframes 2\n"
           "key ENTER\nframes 2\nkey F2\nframes 2\nkey ESCAPE\nframes 2\nkey ESCAPE\nframes 2\n";
    std::ofstream("save.txt") << "frames 1\nkey ENTER\nframes 2\ntext Ash\nkey ENTER\nframes 6\nkey F10\nframes 3\n"
                                 "key 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\nkey ESCAPE\nframes 3\n";
    const std::string env = "cd checkout && env HOME=" + shell_quote((dir.path() / "home").string()) +
                            " XDG_DATA_HOME= XDG_CONFIG_HOME= BURROWMIRE_PLAY_EXE=" + shell_quote(BURROWMIRE_EXE) + " ";
    for (const char* script : {"settings.txt", "bindings.txt", "save.txt"}) {
        const int status = test_support::exit_status(test_support::run_shell_command(
            env + "./scripts/play --headless --script ../" + script + " >/dev/null 2>../err.txt"));
        EXPECT_EQ(status, 0) << script << dir.read("err.txt");
    }
    // The window, where the game keeps its place when it ends.
    if (std::getenv("DISPLAY")) {
        test_support::run_shell_command(env + "timeout -s TERM 5 ./scripts/play >/dev/null 2>&1");
    }

    std::string status;
    {
        const std::string command =
            "cd checkout && git status --porcelain --untracked-files=all --ignored >../status.txt";
        ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(command)), 0);
        status = dir.read("status.txt");
    }
    EXPECT_EQ(status, "");
    const fs::path config = dir.path() / "home" / ".config" / "burrowmire";
    const fs::path data = dir.path() / "home" / ".local" / "share" / "burrowmire";
    EXPECT_NE(dir.read((config / "init.txt").string()).find("[SOUND:OFF]"), std::string::npos);
    EXPECT_NE(dir.read((config / "interface.txt").string()).find("[HELP:F2]"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "save.dat"));
    EXPECT_TRUE(fs::exists(data / "gamelog.txt"));
    if (std::getenv("DISPLAY")) {
        EXPECT_NE(dir.read((config / "init.txt").string()).find("[WINDOW_LEFT:"), std::string::npos);
    }
}
#endif

}  // namespace
