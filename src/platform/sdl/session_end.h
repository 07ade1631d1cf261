#pragma once
// The system's ways of ending the window's program, caught so that the game
// keeps what is being played first. A handler only notes the request; the
// message loop turns it into EndSession and the game saves there.

#include <functional>

struct SDL_Window;

namespace platform {

// Starts catching. POSIX: SIGINT, SIGTERM and SIGHUP (a hang-up the player
// set to be ignored, as nohup does, stays ignored). Windows: the console
// closing, logging off and shutting down.
void catch_session_end();
void release_session_end();
// Whether the end is being caught now (a window's back end is running).
bool session_end_caught();
// Whether the system has asked the program to end.
bool session_end_requested();
// The program has kept what it must: a system waiting on it may end it now.
void session_end_done();

// Shows a message box (`show` blocks until it is answered) that a system
// end of the program closes: the box does not outlive a signal or a log-off,
// and the loop sees the end as soon as it returns. POSIX: the box is a
// helper process of SDL's (zenity, or its own fork), ended when the end is
// asked for. Windows: the box is sent WM_CLOSE.
void show_box_closed_by_session_end(const std::function<void()>& show);

// Windows ends the process as soon as the window has answered that the
// session ends, so `keep_now` runs there and then, from inside the message
// pump (never inside a frame: `in_frame` says). Elsewhere nothing.
void watch_window_session_end(SDL_Window* window, std::function<void()> keep_now, std::function<bool()> in_frame);

}  // namespace platform
