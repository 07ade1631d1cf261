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

// Mounts the storage folder and reads it back from IndexedDB, with what a
// page that went left in its journal (web_storage.js); the game may start
// once storage_ready() says so (also when the browser has no storage: the
// game then plays without keeping anything), never in a tab that gave the
// game to another.
void open_storage();
bool storage_ready();
// Copies the storage folder to IndexedDB; a copy asked for while one runs
// follows it.
void keep_storage();

// The grid the last frame left, for the page's script; true when it differs
// from the one before.
bool keep_cells(const CellGrid& grid);
// The grid as the scripted dumps write it: 25 lines of 80 characters in
// UTF-8, glyph 0 as a space.
std::string screen_text();
// Frames run so far (each frame the game started, as the scripted run
// counts them).
uint64_t frames_shown();
// Another tab has the game: no more frames run here, and no sound plays.
void stop_running();

// A frame starts: counted, and the held tick count set to it.
void frame_started();

// The browser's frames pace the game: before each of them the page allows the
// frames due since the last (10 ms each, as the window runs them), and the
// game's frame counter moves on only while some are allowed and none is due,
// so the game never waits and never runs ahead. While the page's tests hold
// the frames, they allow them one by one and the tick count is 10 ms a frame,
// exactly as in the scripted run; otherwise it is the real one.
bool clock_held();
uint32_t held_tick_count();
int64_t frame_counter();
inline constexpr int64_t FRAME_COUNTER_FREQUENCY = 1'000'000;
// The counter moved on far enough for a frame to be due.
void advance_frame_counter();
// Before a browser frame on the real clock: the frames due by `now_ms`
// (the page's clock), a few at most, so a page that was hidden does not race.
void allow_frames_due(double now_ms);
// A frame was presented, showing something anew or not (a frame may be drawn
// again with nothing changed).
void frame_presented(bool showed);
// After a browser frame: a page that has shown nothing anew for a while rests
// (a few browser frames a second) until wake() or something shown.
void rest_if_quiet();
void wake();
// Whether frames are allowed that have not run. With none, the game still
// takes its messages, as the scripted run does between its frames, but no
// frame runs.
bool frames_wanted();
// After a step: the frames it ran use up what was allowed.
void stepped(uint64_t frames_before);

}  // namespace platform::web
