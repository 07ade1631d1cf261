// Hostile files in the way of the real program: a FIFO in place of a file it
// reads at start-up, a folder or a FIFO as the script, a damaged save. Each
// run is bounded by `timeout`, so a hang fails the test instead of stalling it.

// These start the game through a POSIX shell with `timeout` and put FIFOs in
// its way; Windows has neither, and its devices are refused by the file
// helper's own tests there.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "content/text.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameRun;
using test_support::GameSandbox;

// The program in the sandbox, given at most 60 seconds (status 124 when it hangs).
GameRun run_bounded(const GameSandbox& game, const std::string& script_arg, const std::string& script = "") {
    if (!script.empty()) game.dir().write("script.txt", script);
    const std::string command = "timeout 60 '" + std::string(BURROWMIRE_EXE) + "' --headless --script " + script_arg +
                                " >stdout.txt 2>stderr.txt";
    GameRun result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = game.dir().read("stdout.txt");
    result.err = game.dir().read("stderr.txt");
    return result;
}

// The art folder as a copy the test may change (the sandbox shares the real one).
void own_art(const GameSandbox& game) {
    const fs::path art = game.dir().path() / "data" / "art";
    fs::remove(art);
    fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data" / "art", art, fs::copy_options::recursive);
}

TEST(HostileStart, AFifoInPlaceOfAFileReadAtStartUpIsRefusedWithoutHanging) {
    const struct {
        const char* label;
        const char* fifo;
        const char* init_line;  // appended to init.txt
        bool essential;         // the game cannot run without it: a clear refusal
        const char* told;       // what the player is told, when the game plays on
    } cases[] = {
        // The game's own data stays in use (never the data beside the
        // executable, with its other saves), on the default settings.
        {"init.txt", "data/init/init.txt", "", false,
         "init/init.txt cannot be read (a FIFO): the default settings are used."},
        {"interface.txt", "data/init/interface.txt", "", false,
         "init/interface.txt cannot be read (a FIFO): the default key bindings are used."},
        {"the font", "data/art/curses.bmp", "", true, ""},
        {"the pointer", "data/art/mouse.bmp", "", false, ""},
        {"the title picture", "data/art/title.bmp", "", false, ""},
        {"FONT naming a FIFO", "fifo.bmp", "[FONT:fifo.bmp]\n", true, ""},
        {"a word list", "data/text/advname_ending.txt", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameSandbox game;
        own_art(game);
        const fs::path fifo = game.dir().path() / c.fifo;
        if (std::string(c.fifo).rfind("data/text/", 0) == 0) {
            // The word lists are shared too: a FIFO among copies of them.
            const fs::path text = game.dir().path() / "data" / "text";
            fs::remove(text);
            fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data" / "text", text, fs::copy_options::recursive);
        }
        if (*c.init_line) game.dir().write("data/init/init.txt", game.dir().read("data/init/init.txt") + c.init_line);
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const GameRun run = run_bounded(game, "script.txt", "frames 2\ndump\nclick 38 18\nframes 3\ndump\n");
        if (c.essential) {
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_NE(run.err.find("cannot start: its font"), std::string::npos) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("=== frame 6 ==="), std::string::npos) << "the game played on";
        if (*c.told) {
            EXPECT_NE(run.err.find((game.dir().path() / "data").string() + "/" + c.told), std::string::npos) << run.err;
            EXPECT_NE(game.dir().read("errorlog.txt").find(c.told), std::string::npos) << "logged";
        }
    }
}

// The player is told the default keys are used, so they must be: a turn
// is played and F10 opens the options menu, from where the bindings can be
// set again. The recording carries those keys, so it plays as the game did.
TEST(HostileStart, AKeyBindingsFileThatCannotBeReadGivesTheDefaultKeys) {
    const std::string script =
        "frames 1\nclick 38 18\nframes 3\ntext Ab\nkey ENTER\nframes 3\nkey 5\nframes 3\nkey F10\nframes 3\ndump\n";
    const struct {
        const char* state;  // as the player is told it
        void (*make)(const fs::path& file);
    } cases[] = {
        {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a link that leads nowhere",
         [](const fs::path& file) { fs::create_symlink(file.parent_path() / "nowhere", file); }},
    };
    for (const auto& [state, make] : cases) {
        for (const bool guided : {false, true}) {
            SCOPED_TRACE(std::string(state) + (guided ? ", guided" : ", classic"));
            GameSandbox game;
            game.set_guided_interface(guided);
            const fs::path file = game.dir().path() / "data/init/interface.txt";
            fs::remove(file);
            make(file);
            const GameRun run = run_bounded(game, "script.txt --record game.bmrec", script);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.err.find(std::string("cannot be read (") + state + "): the default key bindings are used."),
                      std::string::npos)
                << run.err;
            const auto rows = test_support::dump_rows(run.out, run.out.substr(0, run.out.find('\n')));
            ASSERT_EQ(rows.size(), 25u) << run.out;
            EXPECT_EQ(rows[0].substr(34, 11), "  Options  ") << run.out;
            const int replay = std::system(
                ("timeout 60 '" + std::string(BURROWMIRE_EXE) + "' --headless --replay game.bmrec >replay.txt 2>&1")
                    .c_str());
            EXPECT_TRUE(WIFEXITED(replay) && WEXITSTATUS(replay) == 0) << game.dir().read("replay.txt");
        }
    }
}

TEST(HostileStart, AScriptThatIsNoFileIsUnreadable) {
    GameSandbox game;
    fs::create_directory(game.dir().path() / "folder");
    ASSERT_EQ(mkfifo((game.dir().path() / "fifo").c_str(), 0600), 0);
    for (const char* script : {"folder", "fifo", "missing.txt"}) {
        SCOPED_TRACE(script);
        const GameRun run = run_bounded(game, script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(std::string("unreadable script ") + script), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// A huge window size makes every pointer position a large product; a cell
// of the grid is still a cell of the window.
TEST(HostileStart, PointerPositionsInAHugeWindow) {
    GameSandbox game;
    game.dir().write("data/init/init.txt",
                     game.dir().read("data/init/init.txt") + "[WINDOWEDX:2147483647]\n[WINDOWEDY:2147483647]\n");
    const GameRun run = run_bounded(game, "script.txt", "frames 1\nclick 79 24\npointer 0 0\nframes 1\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

// Play over a damaged save: the player reads which file and where it went,
// and a new game begins (it asks for the cave's name).
TEST(HostileStart, PlayOverADamagedSaveTellsThePlayerAndBeginsANewGame) {
    GameSandbox game;
    game.dir().write("data/save/save.dat", std::string("\x10\x00\x00\x00", 4) + std::string(16, '\x7f'));
    const GameRun run = run_bounded(game, "script.txt", "frames 1\nclick 38 18\nframes 2\ndump\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Damaged file: data/save/save.dat could not be read whole (inflate error: -3); it was "
                           "moved to data/save/save.dat.damaged-"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(". A new game begins."), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Name your cave"), std::string::npos);
    // A second Play finds no damaged file: the player is told once.
    const GameRun again = run_bounded(game, "script.txt", "frames 1\nclick 38 18\nframes 2\n");
    EXPECT_EQ(again.err.find("Damaged file"), std::string::npos) << again.err;
}

// An interface file of nothing but unknown tokens reports a few of them,
// not one line each at every start.
TEST(HostileStart, UnknownInterfaceTokensAreReportedAFewTimesOnly) {
    GameSandbox game;
    std::string tokens;
    for (int i = 0; i < 50000; ++i) tokens += "[a]";
    game.dir().write("data/init/interface.txt", tokens + "\n");
    const GameRun run = run_bounded(game, "script.txt", "frames 1\n");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = game.dir().read(bm::ERROR_LOG_PATH);
    size_t lines = 0;
    for (char c : log) lines += c == '\n';
    EXPECT_EQ(lines, 101u);
    EXPECT_NE(log.find("Further unknown interface tokens not reported"), std::string::npos);
}

}  // namespace

#endif  // _WIN32
