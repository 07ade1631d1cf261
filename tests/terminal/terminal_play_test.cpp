// The real game in a terminal (tmux): what it shows, that it plays, and that
// the terminal is always given back.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_game.h"
#include "terminal/tmux_session.h"

namespace {

using test_support::GameSandbox;
using test_support::shell_quote;
using test_support::TmuxSession;

constexpr int SEED = 7;

// The game in the pane, then what the terminal is like after it: its exit
// status, and whether the line discipline has flow control, canonical input
// and echo back.
std::string game_then_report(const std::string& arguments) {
    return shell_quote(BURROWMIRE_EXE) + " " + arguments +
           "; echo \"status=$?\"; stty -a | tr ' ;' '\\n\\n' | grep -x -e ixon -e -ixon -e icanon -e -icanon -e echo "
           "-e -echo |"
           " tr '\\n' ' '; echo '<end>'; exec sleep 600";
}

std::string rtrim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

// Where the kobolds are on a captured screen.
std::set<std::pair<int, int>> kobolds(const std::vector<std::string>& rows) {
    std::set<std::pair<int, int>> found;
    for (int row = 0; row < 23 && row < int(rows.size()); ++row) {
        // Columns count characters, not bytes: the cave is drawn in blocks.
        int column = 0;
        for (unsigned char c : rows[row]) {
            if ((c & 0xC0) == 0x80) continue;
            if (c == 'k') found.insert({column, row});
            ++column;
        }
    }
    return found;
}

TEST(TerminalPlay, TitleNamingAndTheSameCaveAsHeadless) {
    // The first game screen of the seed, headless.
    std::vector<std::string> expected;
    {
        GameSandbox headless;
        auto run = headless.run("frames 1\nclick 38 18\nframes 2\ntext Testcave\nkey ENTER\nframes 30\ndump\n",
                                "--seed " + std::to_string(SEED));
        ASSERT_EQ(run.status, 0) << run.err;
        expected = test_support::dump_rows(run.out, run.out.substr(0, run.out.find('\n')));
        ASSERT_EQ(expected.size(), 25u) << run.out;
    }

    GameSandbox sandbox;
    TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal --seed " + std::to_string(SEED)), 80, 25);
    ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
    std::vector<std::string> title = terminal.rows();
    ASSERT_GE(title.size(), 25u);
    EXPECT_EQ(rtrim(title[18]), std::string(38, ' ') + "Play");
    EXPECT_EQ(rtrim(title[24]), "Version 1.02");
    // The title picture in half blocks above the menu.
    int picture_cells = 0;
    for (int row = 0; row < 17; ++row)
        for (const char* half : {"\u2580", "\u2584"})
            for (size_t at = title[row].find(half); at != std::string::npos; at = title[row].find(half, at + 1))
                ++picture_cells;
    EXPECT_GT(picture_cells, 200) << terminal.capture();

    // Play is chosen with the mouse, as the terminal reports it (SGR form,
    // cells counted from 1): press and release in one write.
    terminal.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
    ASSERT_TRUE(terminal.wait_for_text("Name your cave:")) << terminal.capture();
    terminal.literal("Testcave");
    ASSERT_TRUE(terminal.wait_for_text("live in Testcave")) << terminal.capture();
    terminal.keys("Enter");
    ASSERT_TRUE(terminal.wait_for([](const std::string& screen) { return screen.find(" XP") != std::string::npos; }))
        << terminal.capture();

    // The same cave, character for character.
    const std::vector<std::string> first = terminal.rows();
    ASSERT_GE(first.size(), 25u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(rtrim(first[row]), rtrim(expected[row])) << "row " << row;

    // The arrow moves the selected kobold one cell right, the digit 4 back.
    const auto before = kobolds(first);
    terminal.keys("Right");
    std::set<std::pair<int, int>> moved;
    // A capture may fall between the two cells of the step: the same number
    // of kobolds in other places is the step done.
    ASSERT_TRUE(terminal.wait_for([&](const std::string&) {
        moved = kobolds(terminal.rows());
        return moved != before && moved.size() == before.size();
    })) << terminal.capture();
    std::vector<std::pair<int, int>> gone, came;
    for (const auto& at : before)
        if (!moved.count(at)) gone.push_back(at);
    for (const auto& at : moved)
        if (!before.count(at)) came.push_back(at);
    ASSERT_EQ(gone.size(), 1u) << terminal.capture();
    ASSERT_EQ(came.size(), 1u) << terminal.capture();
    EXPECT_EQ(came[0], std::make_pair(gone[0].first + 1, gone[0].second));
    terminal.literal("4");
    EXPECT_TRUE(terminal.wait_for([&](const std::string&) { return kobolds(terminal.rows()) == before; }))
        << terminal.capture();

    // F10 opens the options menu.
    terminal.keys("F10");
    EXPECT_TRUE(terminal.wait_for_text("Return to Game")) << terminal.capture();
}

// How a run ends, and the status the pane's shell sees.
struct Ending {
    const char* name;
    int signal;   // sent to the game; 0: keys end it
    int status;   // -1: any status but 0 (a crash)
    bool shrink;  // the pane shrinks below 80 x 25 and grows back first
};

TEST(TerminalPlay, TerminalIsGivenBack) {
    const Ending endings[] = {
        {"Escape on the title", 0, 0, false},
        {"shrunk and grown, then Escape", 0, 0, true},
        {"SIGTERM", SIGTERM, 128 + SIGTERM, false},
        {"Ctrl+C", SIGINT, 128 + SIGINT, false},
        {"SIGSEGV", SIGSEGV, -1, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        GameSandbox sandbox;
        TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal"), 80, 25);
        ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
        EXPECT_EQ(terminal.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "1 0 1");

        if (ending.shrink) {
            terminal.resize(60, 20);
            ASSERT_TRUE(terminal.wait_for_text("Please enlarge the terminal to 80 x 25")) << terminal.capture();
            terminal.resize(80, 25);
            ASSERT_TRUE(terminal.wait_for([](const std::string& screen) {
                return screen.find("View High Scores") != std::string::npos &&
                       screen.find("enlarge") == std::string::npos;
            })) << terminal.capture();
        }
        if (ending.signal == SIGINT) {
            terminal.keys("C-c");
        } else if (ending.signal != 0) {
            const int game = terminal.child_pid();
            ASSERT_GT(game, 0);
            ::kill(game, ending.signal);
        } else {
            terminal.keys("Escape");
        }

        ASSERT_TRUE(terminal.wait_for_text("<end>")) << terminal.capture();
        const std::string screen = terminal.capture();
        if (ending.status >= 0) {
            EXPECT_NE(screen.find("status=" + std::to_string(ending.status) + "\n"), std::string::npos) << screen;
        } else {
            EXPECT_EQ(screen.find("status=0\n"), std::string::npos) << screen;
        }
        EXPECT_NE(screen.find("ixon icanon echo <end>"), std::string::npos) << screen;
        // The normal screen, the cursor shown, mouse reports off.
        EXPECT_EQ(terminal.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
    }
}

// Plays from the title into Testcave of the seed; answers the first game screen.
std::vector<std::string> start_testcave(const TmuxSession& terminal) {
    if (!terminal.wait_for_text("View High Scores")) return {};
    terminal.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
    if (!terminal.wait_for_text("Name your cave:")) return {};
    terminal.literal("Testcave");
    if (!terminal.wait_for_text("live in Testcave")) return {};
    terminal.keys("Enter");
    if (!terminal.wait_for([](const std::string& screen) { return screen.find(" XP") != std::string::npos; }))
        return {};
    return terminal.rows();
}

TEST(TerminalPlay, TooSmallTheGameWaitsAndWhatIsTypedMeanwhileIsDropped) {
    GameSandbox sandbox;
    TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal --seed 7 --record game.bmrec"), 80, 25);
    const std::vector<std::string> first = start_testcave(terminal);
    ASSERT_EQ(first.size(), 25u) << terminal.capture();

    terminal.resize(60, 20);
    ASSERT_TRUE(terminal.wait_for_text("Please enlarge the terminal to 80 x 25 (it is 60 x 20)")) << terminal.capture();
    // Moves, a selection, the options menu's key, Escape and a click on a
    // cell of the cave: none may reach the game, now or later.
    terminal.keys("Right Right Down 6 Tab F10");
    terminal.literal("\x1b[<0;20;10M\x1b[<0;20;10m");
    terminal.keys("Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(terminal.capture().find("Please enlarge"), std::string::npos) << terminal.capture();

    terminal.resize(80, 25);
    ASSERT_TRUE(terminal.wait_for([](const std::string& screen) {
        return screen.find(" XP") != std::string::npos && screen.find("enlarge") == std::string::npos;
    })) << terminal.capture();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> back = terminal.rows();
    ASSERT_EQ(back.size(), 25u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(back[row], first[row]) << "row " << row;

    // The game goes on: the selected kobold steps right.
    const auto before = kobolds(first);
    terminal.keys("Right");
    ASSERT_TRUE(terminal.wait_for([&](const std::string&) {
        const auto now = kobolds(terminal.rows());
        return now != before && now.size() == before.size();
    })) << terminal.capture();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<std::string> last = terminal.rows();

    // The recording of it, across the request, replays to the same screen.
    const int game = terminal.child_pid();
    ASSERT_GT(game, 0);
    ::kill(game, SIGTERM);
    ASSERT_TRUE(terminal.wait_for_text("<end>")) << terminal.capture();
    const int status = test_support::exit_status(test_support::run_shell_command(
        test_support::game_command("--headless --replay game.bmrec >final.txt 2>replay-err.txt")));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sandbox.dir().read("replay-err.txt").find("out of step"), std::string::npos)
        << sandbox.dir().read("replay-err.txt");
    const std::string out = sandbox.dir().read("final.txt");
    const std::vector<std::string> replayed = test_support::dump_rows(out, out.substr(0, out.find('\n')));
    ASSERT_EQ(replayed.size(), 25u) << out;
    ASSERT_EQ(last.size(), 25u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(rtrim(replayed[row]), rtrim(last[row])) << "row " << row;
}

// Whether the process has gone (or only waits to be reaped).
bool process_gone(int pid) {
    const std::string stat = test_support::run_output("cat /proc/" + std::to_string(pid) + "/stat 2>/dev/null");
    const size_t state = stat.rfind(") ");
    return stat.empty() || (state != std::string::npos && stat.compare(state + 2, 1, "Z") == 0);
}

TEST(TerminalPlay, AHangUpDuringAGameSavesItAndPlayResumesIt) {
    const struct {
        const char* name;
        bool kill_pane;  // the pane itself closes; otherwise SIGHUP to the game alone
    } endings[] = {{"SIGHUP", false}, {"the pane killed", true}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        GameSandbox sandbox;
        TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal --seed 7"), 80, 25);
        ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
        terminal.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
        ASSERT_TRUE(terminal.wait_for_text("Name your cave:")) << terminal.capture();
        terminal.literal("Testcave");
        ASSERT_TRUE(terminal.wait_for_text("live in Testcave")) << terminal.capture();
        terminal.keys("Enter");
        ASSERT_TRUE(terminal.wait_for([](const std::string& screen) {
            return screen.find(" XP") != std::string::npos;
        })) << terminal.capture();

        const int game = terminal.child_pid();
        ASSERT_GT(game, 0);
        if (ending.kill_pane) {
            terminal.tmux("kill-pane -t game");
        } else {
            ::kill(game, SIGHUP);
            ASSERT_TRUE(terminal.wait_for_text("<end>")) << terminal.capture();
            EXPECT_NE(terminal.capture().find("status=" + std::to_string(128 + SIGHUP) + "\n"), std::string::npos);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!process_gone(game) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(process_gone(game));
        ASSERT_TRUE(std::filesystem::exists(sandbox.dir().path() / "data/save/save.dat"));

        sandbox.set_guided_interface(true);
        auto resumed = sandbox.run("frames 1\ndump\nkey ENTER\nframes 3\ndump\n");
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_NE(resumed.out.find("Play resumes your kobolds in Testcave."), std::string::npos) << resumed.out;
        EXPECT_EQ(resumed.out.find("Name your cave"), std::string::npos) << resumed.out;
    }
}

// A game resumed and hung up before a turn was played makes no recording,
// and the recordings folder's list names only recordings that are there.
TEST(TerminalPlay, AHangUpBeforeATurnLeavesNoNameOnTheRecordingsList) {
    GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    ASSERT_EQ(
        sandbox
            .run("frames 1\nclick 38 18\nframes 2\ntext Kept\nkey ENTER\nframes 12\nkey 5\nframes 2\nclose\nframes 3\n")
            .status,
        0);
    ASSERT_TRUE(std::filesystem::exists(sandbox.dir().path() / "data/save/save.dat"));

    TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal --seed 7"), 80, 25);
    ASSERT_TRUE(terminal.wait_for_text("Play")) << terminal.capture();
    terminal.keys("Enter");
    ASSERT_TRUE(terminal.wait_for_text("Turn 1")) << terminal.capture();
    const int game = terminal.child_pid();
    ASSERT_GT(game, 0);
    ::kill(game, SIGHUP);
    ASSERT_TRUE(terminal.wait_for_text("<end>")) << terminal.capture();

    ASSERT_TRUE(std::filesystem::exists(sandbox.dir().path() / "data/save/recordings.txt"));
    const std::string list = sandbox.dir().read("data/save/recordings.txt");
    for (size_t at = 0, end; at < list.size(); at = end + 1) {
        end = list.find('\n', at);
        const std::string line = list.substr(at, end - at);
        const std::string name = line.substr(line.find(' ') + 1);
        EXPECT_TRUE(std::filesystem::exists(sandbox.dir().path() / "data/save/recordings" / name)) << list;
    }
}

TEST(TerminalPlay, CtrlZStopsAndFgResumes) {
    GameSandbox sandbox;
    // An interactive shell with job control, as a player has.
    TmuxSession terminal(sandbox.dir().path(), "PS1='ready> ' exec bash --norc --noprofile -i", 80, 25);
    ASSERT_TRUE(terminal.wait_for_text("ready>")) << terminal.capture();
    terminal.literal(shell_quote(BURROWMIRE_EXE) + " --terminal");
    terminal.keys("Enter");
    ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();

    terminal.keys("C-z");
    ASSERT_TRUE(terminal.wait_for_text("Stopped")) << terminal.capture();
    EXPECT_EQ(terminal.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");

    terminal.literal("fg");
    terminal.keys("Enter");
    ASSERT_TRUE(terminal.wait_for([](const std::string& screen) {
        return screen.find("View High Scores") != std::string::npos && screen.find("ready>") == std::string::npos;
    })) << terminal.capture();
    EXPECT_EQ(terminal.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "1 0 1");

    terminal.keys("Escape");
    ASSERT_TRUE(terminal.wait_for_text("ready>")) << terminal.capture();
    EXPECT_EQ(terminal.format("#{alternate_on} #{cursor_flag} #{mouse_any_flag}"), "0 1 0");
}

// What the pane holds with its escape sequences (colours and attributes).
std::vector<std::string> styled_rows(const TmuxSession& terminal) {
    std::vector<std::string> rows;
    std::string text = terminal.tmux("capture-pane -p -e -t game");
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        rows.push_back(text.substr(at, end - at));
    }
    return rows;
}

TEST(TerminalPlay, ColoursFollowWhatTheTerminalOffers) {
    // "Version 1.02" is bright black, (128, 128, 128) in the shipped palette.
    const struct {
        const char* term;
        const char* version_line;  // how the pane starts the bottom row
        bool picture;
    } cases[] = {
        {"tmux-direct", "\x1b[38;2;128;128;128mVersion 1.02", true},  // true colour
        {"tmux-256color", "\x1b[38;5;244mVersion 1.02", true},        // the nearest of 256
        {"xterm-16color", "\x1b[90mVersion 1.02", true},              // bright black of the sixteen
        {"tmux", "\x1b[1mVersion 1.02", true},                        // eight colours: black in bold
        {"vt100", "\x1b[1mVersion 1.02", false},                      // none: bold, and no picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        GameSandbox sandbox;
        TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal"), 80, 25, c.term);
        ASSERT_TRUE(terminal.wait_for_text("Version 1.02")) << terminal.capture();
        const std::vector<std::string> rows = styled_rows(terminal);
        ASSERT_GE(rows.size(), 25u);
        EXPECT_EQ(rows[24].rfind(c.version_line, 0), 0u) << rows[24];
        const std::string plain = terminal.capture();
        EXPECT_EQ(plain.find("\u2580") != std::string::npos, c.picture) << plain;
    }
}

// The guided menus' lit entry reads in a terminal as in the window: black
// on light grey, no bold, a white triangle before it.
TEST(TerminalPlay, TheLitMenuEntryIsBlackOnLightGrey) {
    GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    TmuxSession terminal(sandbox.dir().path(), game_then_report("--terminal"), 80, 25, "tmux-256color");
    ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
    terminal.keys("Down");
    ASSERT_TRUE(terminal.wait_for([&](const std::string&) {
        const std::vector<std::string> rows = styled_rows(terminal);
        return rows.size() >= 25 && rows[20].find("\u25ba") != std::string::npos;
    })) << terminal.capture();
    const std::vector<std::string> rows = styled_rows(terminal);
    EXPECT_NE(rows[20].find("\x1b[38;5;231m\u25ba\x1b[38;5;16m\x1b[48;5;250mView High Scores"), std::string::npos)
        << rows[20];
    EXPECT_EQ(rows[18].find("\u25ba"), std::string::npos) << rows[18];
    EXPECT_EQ(rows[20].find("\x1b[1m"), std::string::npos) << rows[20];
}

TEST(TerminalPlay, PlainAsciiWithoutAUtf8Locale) {
    GameSandbox sandbox;
    TmuxSession terminal(sandbox.dir().path(), "LC_ALL=C " + game_then_report("--terminal --seed 7"), 80, 25);
    ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
    // Pressing Enter chooses nothing on the title; the mouse does.
    terminal.literal("\x1b[<0;39;19M\x1b[<0;39;19m");
    ASSERT_TRUE(terminal.wait_for_text("Name your cave:")) << terminal.capture();
    const std::string screen = terminal.capture();
    for (unsigned char c : screen) ASSERT_LT(c, 0x80) << screen;
    // The walls are full blocks, here #.
    EXPECT_EQ(terminal.rows()[0].substr(0, 10), "##########") << screen;
}

TEST(TerminalPlay, TheTitleNamesTheGameInLargeLetters) {
    // BURROWMIRE on rows 1 to 5, centred over the picture; '#' marks the cells.
    const std::vector<std::string> name = {
        "            ####  #   # ####  ####   ###  #   # #   # ### ####  #####",
        "            #   # #   # #   # #   # #   # #   # ## ##  #  #   # #",
        "            ####  #   # ####  ####  #   # # # # # # #  #  ####  ####",
        "            #   # #   # #  #  #  #  #   # ## ## #   #  #  #  #  #",
        "            ####   ###  #   # #   #  ###  #   # #   # ### #   # #####",
    };
    const struct {
        const char* term;
        const char* locale;
        const char* ink;  // how an inked cell reads
        bool picture;     // the picture under the name, in half blocks
    } cases[] = {
        {"tmux-256color", "C.UTF-8", "\u2588", true},
        {"vt100", "C.UTF-8", "\u2588", false},  // no colours: the name alone
        {"vt100", "C", "#", false},
        {"tmux-256color", "C", "#", false},  // the picture in coloured cells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.locale);
        GameSandbox sandbox;
        TmuxSession terminal(sandbox.dir().path(),
                             std::string("LC_ALL=") + c.locale + " " + game_then_report("--terminal"), 80, 25, c.term);
        ASSERT_TRUE(terminal.wait_for_text("View High Scores")) << terminal.capture();
        const std::vector<std::string> rows = terminal.rows();
        ASSERT_GE(rows.size(), 25u);
        EXPECT_EQ(rtrim(rows[0]), "");
        for (size_t r = 0; r < name.size(); ++r) {
            std::string expected;
            for (char cell : name[r]) expected += cell == '#' ? std::string(c.ink) : std::string(1, cell);
            EXPECT_EQ(rtrim(rows[r + 1]), rtrim(expected)) << "row " << r + 1;
        }
        EXPECT_EQ(terminal.capture().find("\u2580") != std::string::npos, c.picture) << terminal.capture();
    }
}

TEST(TerminalPlay, WithoutATerminalItSaysSoAndExits2) {
    GameSandbox sandbox;
    const std::string command = shell_quote(BURROWMIRE_EXE) + " --terminal </dev/null >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(sandbox.dir().read("err.txt"), "burrowmire: --terminal needs a terminal on standard input and output\n");
    EXPECT_EQ(sandbox.dir().read("out.txt"), "");
}

}  // namespace
