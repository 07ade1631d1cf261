// A system end of the program while a message box waits for its answer: the
// real program, in a window on the X display, is sent the real signal while
// its box is up; the box goes and the program ends. (SDL's box is a helper
// process of the program's, zenity or its own fork; without one it prints
// its text and no box waits.)

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "record/recording_format.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The processes `pid` started.
std::vector<pid_t> children_of(pid_t pid) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream list(task.path() / "children");
        for (long child = 0; list >> child;) found.push_back(static_cast<pid_t>(child));
    }
    return found;
}

bool gone(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    // A process reaped or left a zombie has ended.
    return !(status >> pid_field >> name >> state) || state == "Z";
}

// Waits up to `limit` for the program to end; -1 when it did not.
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    return -1;
}

TEST(WindowSessionEnd, AnEndSignalClosesAMessageBoxAndEndsTheProgram) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const struct {
        const char* name;
        const char* argument;      // the program's one argument, or none
        bool unreadable_settings;  // init.txt a folder: the start says so in a box
        int signal;
        int status;  // the exit status once the box is gone
    } cases[] = {
        {"a refused recording's box, SIGTERM", "--replay", false, SIGTERM, 4},
        {"a refused recording's box, SIGINT", "--replay", false, SIGINT, 4},
        {"the start's box, SIGTERM", nullptr, true, SIGTERM, 0},
        {"the start's box, SIGHUP", nullptr, true, SIGHUP, 0},
        {"the start's box, SIGINT", nullptr, true, SIGINT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::GameSandbox sandbox;
        const fs::path dir = sandbox.dir().path();
        sandbox.dir().write("not-a-recording.bmrec", "hello");
        if (c.unreadable_settings) {
            fs::remove(dir / "data" / "init" / "init.txt");
            fs::create_directory(dir / "data" / "init" / "init.txt");
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(99);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (c.argument)
                execl(BURROWMIRE_EXE, BURROWMIRE_EXE, c.argument, "not-a-recording.bmrec", static_cast<char*>(nullptr));
            else execl(BURROWMIRE_EXE, BURROWMIRE_EXE, static_cast<char*>(nullptr));
            _exit(98);
        }
        std::vector<pid_t> box;
        for (int i = 0; i < 500 && box.empty(); ++i) {
            std::this_thread::sleep_for(20ms);
            box = children_of(pid);
        }
        if (box.empty()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            GTEST_SKIP() << "no message box shows here (SDL finds no zenity and no X box)";
        }
        // The box up a moment, as a player would leave it.
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(kill(pid, c.signal), 0);
        const int status = wait_for_exit(pid, 10s);
        if (status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, c.status);
        for (pid_t helper : box) {
            EXPECT_TRUE(gone(helper)) << "the box outlived the program";
            if (!gone(helper)) kill(helper, SIGKILL);
        }
    }
}

// The system ending the program while a recording is watched in the window:
// the viewer leaves and the program ends, whichever signal it is.
TEST(WindowSessionEnd, AnEndSignalWhileWatchingEndsTheProgram) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    test_support::GameSandbox sandbox;
    std::string script = "frames 2\nclick 38 18\nframes 2\ntext Watched\nkey ENTER\nframes 12\n";
    for (int i = 0; i < 300; ++i) script += "key 5\nframes 2\n";
    ASSERT_EQ(sandbox.run(script, "--seed 3 --record game.bmrec").status, 0);
    // The same start, then frames and no turn's end up to the largest size
    // read: all of it would be read before anything more played.
    {
        using namespace bm::record;
        const std::string whole = sandbox.dir().read("game.bmrec");
        Header header;
        size_t at = 0;
        ASSERT_EQ(decode_header(whole, header, at), HeaderStatus::Read);
        EventDecoder decoder(whole, at, whole.size());
        Event event;
        while (decoder.next(event) == EventDecoder::Result::Event && event.kind != EventKind::Frame)
            at = decoder.position();
        std::ofstream endless(sandbox.dir().path() / "endless.bmrec", std::ios::binary);
        endless << whole.substr(0, at);
        const std::string frames(1 << 20, static_cast<char>(EventKind::Frame));
        for (size_t size = at; size + frames.size() <= MAX_RECORDING_BYTES; size += frames.size()) endless << frames;
    }
    const struct {
        const char* file;
        int signal_number;
        std::chrono::milliseconds limit;
    } cases[] = {{"game.bmrec", SIGTERM, 10s},
                 {"game.bmrec", SIGHUP, 10s},
                 {"game.bmrec", SIGINT, 10s},
                 // At once: a part is read in milliseconds, the whole in seconds.
                 {"endless.bmrec", SIGTERM, 3s}};
    for (const auto& [file, signal_number, limit] : cases) {
        SCOPED_TRACE(std::string(file) + " " + std::to_string(signal_number));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (chdir(sandbox.dir().path().c_str()) != 0) _exit(99);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(BURROWMIRE_EXE, BURROWMIRE_EXE, "--replay", file, static_cast<char*>(nullptr));
            _exit(98);
        }
        // Well into the game being watched (it lasts some seconds at x1).
        std::this_thread::sleep_for(2s);
        ASSERT_EQ(kill(pid, signal_number), 0);
        const int status = wait_for_exit(pid, limit);
        if (status == -1) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(status, 0);
    }
    std::filesystem::remove(sandbox.dir().path() / "endless.bmrec");
}

}  // namespace
