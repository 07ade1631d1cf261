#pragma once
// The game as a web page: where its files live in the browser, keeping what
// it writes in the browser's storage, the grid for the page's own script, and
// a gate on frames that the page's tests hold.

#include <cstdint>
#include <string>

#include "platform/cells.h"
#include "system/paths.h"

namespace platform::web {

// The folder under which everything the game writes lives; it is kept in
// IndexedDB.
inline constexpr const char* STORAGE_FOLDER = "/home/web_user/burrowmire";

// The data packed into the page at /data; the saved game, high scores, the
// player's settings and the logs under the storage folder.
GameFolders browser_folders();

// Mounts the storage folder and reads it back from IndexedDB; the game may
// start once storage_ready() says so (also when the browser has no storage:
// the game then plays without keeping anything).
void open_storage();
bool storage_ready();
// Copies the storage folder to IndexedDB; a copy asked for while one runs
// follows it.
void keep_storage();

// The grid the last frame left, for the page's script.
void keep_cells(const CellGrid& grid);
// The grid as the scripted dumps write it: 25 lines of 80 characters in
// UTF-8, glyph 0 as a space.
std::string screen_text();
// Frames run so far (each frame the game started, as the scripted run
// counts them).
uint64_t frames_shown();
// A frame starts: counted, and the held clock set to it.
void frame_started();

// While the page holds the frames (its tests), the game runs on a clock of
// its own, as the scripted run does: the tick count is 10 ms a frame, and the
// counter moves only when the driver finds no frame due.
bool clock_held();
uint32_t held_tick_count();
int64_t held_counter();
inline constexpr int64_t HELD_COUNTER_FREQUENCY = 1'000'000;
void advance_held_counter();

// Whether the page holds the frames and has allowed some not yet run: then
// the held clock moves on whenever no frame is due. Held and with none
// allowed, the game still takes its messages, as the scripted run does
// between its frames, but its clock stands still, so no frame runs.
bool frames_wanted();
// After a step: the frames it ran use up what the page allowed.
void stepped(uint64_t frames_before);

}  // namespace platform::web
