#pragma once
// A recording of a game: a header that pins down everything the game starts
// from, then every answer the machine gave the game, in the order the game
// asked for them, with a check of the game's state at the end of each turn.
//
// The file is little-endian bytes, the same on every system:
//   header  "BMREC" 1A 0A 00, u16 format version, string game version,
//           u32 seed, u64 hash of the data files and the play settings below,
//           string command line, blob roll (score.dat as it was), blob saved
//           game (save.dat as it was), blob play settings (the settings and
//           key bindings that change play, as the game read them), u8 1 when
//           the game took its window as one of any size, u8 what the back end could
//           change while playing (bit 0 the window's size, 1 full screen,
//           2 the volume, 3 held keys), u32 checksum of all the bytes before it;
//           then, only when the sitting began from a saved game that had
//           one, 'H', blob account (save.dat.account as it was), u32
//           checksum of all the bytes before it
//   events  one tag byte each, then its fields (numbers as LEB128 varints):
//           'M' a message taken from the window, 'F' a frame begins,
//           'T' the tick count (the change from the last one, zig-zag),
//           'K' a key state, 'A' an answer (to a question, or whether a
//           display mode or full screen was had), 'S' a seed tick,
//           'C' the end of a turn (its number and the check), 'E' the end;
//           and what the game made of its input, whatever the window did:
//           'P' the pointer as a cell (flags: 1 over a cell, 2 the button
//           down; column, row), 'R' the presses held keys repeated into
//           (a count, then key, shift, caps each), 'V' the play settings
//           changed while playing (a varint length and the text), 'L' just
//           before the end mark: the saved game the run left (u64 hash of
//           save.dat, 0 for none), so the recording of the sitting that
//           takes it up again is known to follow this one; 'W' whether a
//           menu found a recorded game to offer for watching (u8 1 or 0;
//           a recording without one was made when it was always offered).
// A string is a u16 length and its bytes; a blob a u32 length plus one and
// its bytes, or a u32 0 for a file that was not there. A pointer message
// carries no position: the cell the game took it for is recorded instead.
//
// Events carry no checksum of their own: a cut file ends in a part of an
// event, which is dropped with everything after the last whole turn, and a
// changed byte shows as the replay falling out of step where it matters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bm::record {

inline constexpr char MAGIC[8] = {'B', 'M', 'R', 'E', 'C', 0x1A, '\n', 0};
// 2: the header carries the settings that change play, so a recording plays
// as it was played whatever the player has set since.
// 3: the pointer as a cell, held keys as the presses they made, and every
// change of the play settings at the frame it happened, so nothing the
// player does to the window or the Settings while playing puts a replay out
// of step; the header says what the back end could change.
inline constexpr uint16_t FORMAT_VERSION = 3;
// A file larger than this is refused unread; an hour of play is a few MB.
inline constexpr size_t MAX_RECORDING_BYTES = 256u * 1024 * 1024;
// The saved game and the roll are each at most this large in a header.
inline constexpr size_t MAX_CARRIED_FILE_BYTES = 16u * 1024 * 1024;
// The play settings are a few KB: 83 bindings and three settings.
inline constexpr size_t MAX_PLAY_SETTINGS_BYTES = 64u * 1024;
// A frame's repeats are at most one press a key.
inline constexpr size_t MAX_REPEATS_A_FRAME = 256;

struct Header {
    uint16_t format_version = FORMAT_VERSION;
    std::string game_version;
    uint32_t seed = 0;
    uint64_t data_hash = 0;
    std::string command_line;
    // score.dat's and save.dat's bytes as they were; an absent file is not
    // an empty one.
    bool has_roll = false;
    std::string roll;
    bool has_saved_game = false;
    std::string saved_game;
    // The settings and key bindings that change play, as the game read them
    // when it started (shell/play_settings.h writes and reads the text).
    std::string play_settings;
    // Whether the game took its window as one of any size (the back end
    // offered it and the settings asked for it): the Settings screen's
    // window lines depend on it, so a replay takes the window as it did.
    bool sizable_window = false;
    // What the back end could change while the game was played: the Settings
    // screen offers (and its cursor walks) only those.
    platform::LiveAbilities abilities;
    // save.dat.account as it was (the history, turns and summary figures the
    // saved game goes on with): a resumed game replays with its past.
    bool has_account = false;
    std::string account;
};

// The tag of the header's optional account block; no event begins with it.
inline constexpr char ACCOUNT_TAG = 'H';

// A press as the game took it into its queue.
struct Press {
    uint8_t key = 0, shift = 0, caps = 0;
    bool operator==(const Press&) const = default;
};

// What the game took the pointer for in a frame.
struct PointerCellState {
    bool inside = false, pressed = false;
    int16_t column = -1, row = -1;
    bool operator==(const PointerCellState&) const = default;
};

enum class EventKind : uint8_t {
    Message = 'M',
    Frame = 'F',
    Tick = 'T',
    KeyState = 'K',
    Answer = 'A',
    Seed = 'S',
    Check = 'C',
    End = 'E',
    Pointer = 'P',
    Repeats = 'R',
    Settings = 'V',
    Left = 'L',
    Watchable = 'W',
};

struct Event {
    EventKind kind = EventKind::End;
    platform::Message message;   // Message
    int32_t key = 0;             // KeyState
    uint32_t value = 0;          // Tick, KeyState, Answer, Seed, Watchable; the check of a Check
    uint32_t turn = 0;           // Check
    PointerCellState pointer;    // Pointer
    std::vector<Press> presses;  // Repeats
    std::string text;            // Settings
    uint64_t hash = 0;           // Left
};

std::string encode_header(const Header& header);

// Appends events to a byte string; keeps the last tick, which ticks are told against.
class EventEncoder {
public:
    void encode(const Event& event, std::string& out);

private:
    uint32_t last_tick_ = 0;
};

// How reading a recording's header went.
enum class HeaderStatus { Read, NotARecording, NewerFormat, OlderFormat, Damaged };

// Reads the header at the start of `bytes`; `body_at` is where the events begin.
HeaderStatus decode_header(const std::string& bytes, Header& header, size_t& body_at);

// Reads events one by one from a recording's bytes.
class EventDecoder {
public:
    EventDecoder(const std::string& bytes, size_t from, size_t end) : bytes_(&bytes), at_(from), end_(end) {}
    enum class Result { Event, Incomplete, Bad };
    // The next event; Incomplete when the bytes end inside it (or at once), Bad
    // for a byte that starts no event or a field no event can hold.
    Result next(Event& event);
    size_t position() const { return at_; }
    // More bytes have been read behind the ones it had.
    void extend_to(size_t end) { end_ = end; }

private:
    bool varint(uint64_t& value);
    const std::string* bytes_;
    size_t at_;
    size_t end_;
    uint32_t last_tick_ = 0;
};

// Where the events a replay plays end: after the 'E' of a whole file, else
// after the last whole turn ('C') of a cut one. `bad_at` is set (and the
// answer is 0) when an event is impossible, at the byte where it begins.
size_t playable_end(const std::string& bytes, size_t body_at, size_t& bad_at);

// The same a part at a time: looks at the whole events from `from` on,
// moving `from` past them and `playable` to after the last whole turn or
// the end mark; says why it stopped (`bad_at` is where an impossible event begins).
enum class ScanStop { Cut, Bad, End };
ScanStop scan_events(const std::string& bytes, size_t& from, size_t& playable, size_t& bad_at);

// FNV-1a, for the checks and hashes a recording carries.
uint64_t fnv1a64(const void* data, size_t length, uint64_t hash = 0xcbf29ce484222325ull);

}  // namespace bm::record
