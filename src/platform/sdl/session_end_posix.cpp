// The POSIX side of the window's end-of-session seam: signals.

#include "platform/sdl/session_end.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t end_requested = 0;
constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool caught[3] = {};

void on_end(int) { end_requested = 1; }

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

void session_end_done() {}

void watch_window_session_end(SDL_Window*, std::function<void()>, std::function<bool()>) {}

}  // namespace platform
