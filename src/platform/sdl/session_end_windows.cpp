// The Windows side of the window's end-of-session seam: the console's
// control events and the window's end-of-session messages.

#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <utility>

#include "platform/sdl/session_end.h"

namespace platform {

namespace {

std::atomic<bool> end_requested{false};
HANDLE kept = nullptr;  // signalled once the game has kept what it must
bool console_caught = false;

HWND watched = nullptr;
WNDPROC sdl_procedure = nullptr;
std::function<void()> keep_game;
std::function<bool()> inside_frame;

BOOL WINAPI on_console_event(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: end_requested = true; return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // This runs on a thread of its own, and the process ends when it
            // returns: the loop gets a few seconds to save first.
            end_requested = true;
            if (kept) WaitForSingleObject(kept, 4000);
            return TRUE;
        default: return FALSE;
    }
}

LRESULT CALLBACK session_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
    if (message == WM_QUERYENDSESSION) return TRUE;
    if (message == WM_ENDSESSION) {
        // Once this returns the process may end at any moment, so the game
        // is kept now, unless a frame is half done (a message box inside a
        // frame pumps messages too).
        if (w_param) {
            end_requested = true;
            if (keep_game && !(inside_frame && inside_frame())) keep_game();
        }
        return 0;
    }
    return CallWindowProcW(sdl_procedure, window, message, w_param, l_param);
}

}  // namespace

void catch_session_end() {
    end_requested = false;
    if (!kept) kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!console_caught) console_caught = SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
}

void release_session_end() {
    if (console_caught) SetConsoleCtrlHandler(on_console_event, FALSE);
    console_caught = false;
}

bool session_end_requested() { return end_requested; }

bool session_end_caught() { return console_caught; }

namespace {

BOOL CALLBACK close_box(HWND window, LPARAM) {
    wchar_t name[16] = {};
    // The dialog class of a message box.
    if (GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, L"#32770") == 0) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

struct BoxWatch {
    DWORD thread;
    std::atomic<bool> answered{false};
};

DWORD WINAPI watch_box(void* data) {
    auto* watch = static_cast<BoxWatch*>(data);
    while (!watch->answered.load()) {
        if (end_requested) EnumThreadWindows(watch->thread, close_box, 0);
        Sleep(50);
    }
    return 0;
}

}  // namespace

void show_box_closed_by_session_end(const std::function<void()>& show) {
    BoxWatch watch;
    watch.thread = GetCurrentThreadId();
    HANDLE watcher = CreateThread(nullptr, 0, watch_box, &watch, 0, nullptr);
    show();
    watch.answered = true;
    if (watcher) {
        WaitForSingleObject(watcher, INFINITE);
        CloseHandle(watcher);
    }
}

void session_end_done() {
    if (kept) SetEvent(kept);
}

void watch_window_session_end(SDL_Window* window, std::function<void()> keep_now, std::function<bool()> in_frame) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    keep_game = std::move(keep_now);
    inside_frame = std::move(in_frame);
    HWND handle = info.info.win.window;
    if (handle == watched) return;
    sdl_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_procedure)));
    watched = sdl_procedure ? handle : nullptr;
}

}  // namespace platform
