#include "platform/web/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace platform::web {

namespace {

std::vector<Cell> shown_cells;
int shown_columns = 0;
int shown_rows = 0;
uint64_t frame_count = 0;
bool frames_held = false;
uint64_t frames_allowed = 0;
uint32_t held_tick = 0;
int64_t counter_now = 0;
bool paced = false;
double paced_since_ms = 0;
double paced_owed_ms = 0;
// Frames the window runs a second, and the most one browser frame may run.
constexpr double FRAME_MS = 10;
constexpr double MOST_OWED_MS = 4 * FRAME_MS;
// After this many frames in a row that showed nothing anew, the page rests:
// it asks for a frame a few times a second instead of every animation frame
// (which alone costs a software-drawn page several per cent of a core), and
// any input or anything shown wakes it.
constexpr int QUIET_FRAMES = 50;
constexpr int RESTING_MS = 250;
int unchanged_frames = 0;
bool resting = false;
// A rest ended since the last browser frame: the time it spanned is still owed.
bool rested = false;
std::string text_for_page;

}  // namespace

// clang-format off
EM_JS(void, mount_storage_js, (const char* folder), {
    Module.burrowmireStore.open(UTF8ToString(folder));
});

EM_JS(int, storage_ready_js, (), {
    return Module.burrowmireStore.usable() ? 1 : 0;
});

EM_JS(void, keep_storage_js, (), {
    Module.burrowmireStore.copy();
});
// clang-format on

GameFolders browser_folders() {
    GameFolders folders;
    const std::string storage = STORAGE_FOLDER;
    folders.data = "/data";
    folders.save = storage + "/save";
    folders.logs = storage + "/logs";
    folders.settings = storage + "/settings";
    folders.installed = true;
    // The player never sees these paths: only the storage.
    folders.shown_as = "this browser's storage";
    return folders;
}

void open_storage() { mount_storage_js(STORAGE_FOLDER); }
bool storage_ready() { return storage_ready_js() != 0; }
void keep_storage() { keep_storage_js(); }

bool keep_cells(const CellGrid& grid) {
    const int columns = grid.count() > 0 ? grid.columns : 0;
    const int rows = grid.count() > 0 ? grid.rows : 0;
    if (columns == shown_columns && rows == shown_rows &&
        std::equal(grid.cells, grid.cells + grid.count(), shown_cells.begin(), shown_cells.end()))
        return false;
    shown_cells.assign(grid.cells, grid.cells + grid.count());
    shown_columns = columns;
    shown_rows = rows;
    return true;
}

std::string screen_text() {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            uint8_t glyph = 0;
            if (column < shown_columns && row < shown_rows)
                glyph = shown_cells[static_cast<size_t>(column * shown_rows + row)].glyph;
            append_cp437_utf8(text, glyph);
        }
        text += '\n';
    }
    return text;
}

uint64_t frames_shown() { return frame_count; }

void stop_running() {
    emscripten_pause_main_loop();
    // A sound left looping would go on in a page that plays nothing.
    SDL_PauseAudio(1);
}

void frame_started() {
    held_tick = static_cast<uint32_t>(frame_count) * 10u;
    ++frame_count;
}

bool clock_held() { return frames_held; }
uint32_t held_tick_count() { return held_tick; }
int64_t frame_counter() { return counter_now; }
void advance_frame_counter() { counter_now += FRAME_COUNTER_FREQUENCY; }

void allow_frames_due(double now_ms) {
    if (frames_held) return;
    if (!paced) {
        paced = true;
        paced_since_ms = now_ms;
    }
    const double most = resting || rested ? RESTING_MS + MOST_OWED_MS : MOST_OWED_MS;
    rested = false;
    paced_owed_ms = std::min(paced_owed_ms + std::max(now_ms - paced_since_ms, 0.0), most);
    paced_since_ms = now_ms;
    // What is not run in this browser frame is not owed in the next.
    frames_allowed = static_cast<uint64_t>(paced_owed_ms / FRAME_MS);
    paced_owed_ms -= static_cast<double>(frames_allowed) * FRAME_MS;
}

void frame_presented(bool showed) {
    if (!showed) {
        ++unchanged_frames;
        return;
    }
    wake();
}

void rest_if_quiet() {
    if (frames_held || resting || unchanged_frames < QUIET_FRAMES) return;
    resting = true;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, RESTING_MS);
}

void wake() {
    unchanged_frames = 0;
    if (!resting) return;
    resting = false;
    rested = true;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

bool frames_wanted() { return frames_allowed > 0; }

void stepped(uint64_t frames_before) {
    const uint64_t ran = frame_count - frames_before;
    frames_allowed = ran >= frames_allowed ? 0 : frames_allowed - ran;
}

}  // namespace platform::web

// What the page's script calls (see index.html): the grid as text, the frame
// count, and holding and releasing frames, for the page's tests.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* burrowmire_screen_text() {
    platform::web::text_for_page = platform::web::screen_text();
    return platform::web::text_for_page.c_str();
}

EMSCRIPTEN_KEEPALIVE double burrowmire_frames_shown() { return static_cast<double>(platform::web::frame_count); }

// Held from the start (before the game reads its clock) or not at all: the
// game's clock cannot change under it.
EMSCRIPTEN_KEEPALIVE void burrowmire_hold_frames(int hold) {
    if (platform::web::frame_count > 0) return;
    platform::web::frames_held = hold != 0;
    platform::web::frames_allowed = 0;
}

EMSCRIPTEN_KEEPALIVE void burrowmire_allow_frames(int count) {
    if (count > 0) platform::web::frames_allowed += static_cast<uint64_t>(count);
}

// Input, a resize or the page shown again: back to every animation frame.
EMSCRIPTEN_KEEPALIVE void burrowmire_wake() { platform::web::wake(); }

EMSCRIPTEN_KEEPALIVE int burrowmire_storage_ready() { return platform::web::storage_ready() ? 1 : 0; }
}
