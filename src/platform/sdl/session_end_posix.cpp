// The POSIX side of the window's end-of-session seam: signals.

#include "platform/sdl/session_end.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

volatile std::sig_atomic_t end_requested = 0;
constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool caught[3] = {};

void on_end(int) { end_requested = 1; }

// Ends the processes this one started, and waits a moment for each: while
// a box is shown they are the box's (the game starts no others).
void end_children() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return;
    std::vector<pid_t> ended;
    while (const dirent* task = ::readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        long pid = 0;
        while (children >> pid)
            if (pid > 1 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0) ended.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(tasks);
    for (pid_t pid : ended)
        for (int i = 0; i < 50 && ::waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

void catch_session_end() {
    end_requested = 0;
    for (int i = 0; i < 3; ++i) {
        struct sigaction now {};
        if (caught[i] || ::sigaction(END_SIGNALS[i], nullptr, &now) != 0) continue;
        if (now.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = on_end;
        sigemptyset(&action.sa_mask);
        caught[i] = ::sigaction(END_SIGNALS[i], &action, &previous[i]) == 0;
    }
}

void release_session_end() {
    for (int i = 0; i < 3; ++i) {
        if (caught[i]) ::sigaction(END_SIGNALS[i], &previous[i], nullptr);
        caught[i] = false;
    }
}

bool session_end_requested() { return end_requested != 0; }

bool session_end_caught() { return caught[0] || caught[1] || caught[2]; }

void session_end_done() {}

void show_box_closed_by_session_end(const std::function<void()>& show) {
#ifdef __EMSCRIPTEN__
    // The page's box is the browser's, and the page has no threads or signals.
    show();
    return;
#endif
    std::atomic<bool> answered{false};
    std::thread watcher([&answered] {
        bool ended = false;
        while (!answered.load()) {
            // Once asked, every few moments: the box's helper may still be starting.
            if (end_requested != 0) {
                end_children();
                ended = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(ended ? 100 : 50));
        }
    });
    show();
    answered = true;
    watcher.join();
    // The signal may cut SDL's wait for the box short, leaving the box up.
    if (end_requested != 0) end_children();
}

void watch_window_session_end(SDL_Window*, std::function<void()>, std::function<bool()>) {}

}  // namespace platform
