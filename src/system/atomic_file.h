#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same folder, are flushed to disk, and only then replace the old file. A
// crash at any moment leaves either the old file or the new one.

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// False when anything failed; the old file is then untouched, and `reason`
// (when given) says what failed and why, for the player.
bool write_file_atomically(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

// The same for a text whose lines end in "\n": each line end is written as
// this system's own (a carriage return and line feed on Windows), so the file
// reads naturally in the system's editors.
bool write_text_file_atomically(const std::string& path, const std::string& text, std::string* reason = nullptr);

// A file of the player's own (the settings, the key bindings) changed in place:
// what `path` holds is read whole, `change` makes the new text from it, and
// the new text replaces it as write_text_file_atomically does. A link is
// written through to the file it leads to, and that file keeps its mode.
// When nothing is at `path` yet, the text starts from `first_copy_of` (the
// shipped file; empty or unreadable: an empty text).
//
// Nothing is written unless the file could be read whole: false, and
// `reason` says why, for the player ("marked read-only", "a FIFO, not a
// file", "a link that leads nowhere", "unreadable: ...", "larger than N
// bytes", "not writable: ..."). The file is then as it was.
using TextChange = std::function<std::string(const std::string& old_text)>;
bool rewrite_kept_file(const std::string& path, const std::string& first_copy_of, size_t max_bytes,
                       const TextChange& change, std::string& reason);

// Points of a write where tests break in: half the bytes are in the
// temporary file; the temporary file is whole and synced but not yet renamed;
// the rename is done but the folder not yet synced.
enum class AtomicWriteStage { HalfWritten, Synced, Renamed };
// Called at each stage when set. Answering false fails the write there as a
// full disk (HalfWritten) or a refused rename (Synced) would; at Renamed the
// answer is ignored. A hook may also end the process to play a crash.
using AtomicWriteHook = std::function<bool(AtomicWriteStage stage)>;
void set_atomic_write_hook(AtomicWriteHook hook);

// Told of every file written whole, once it is in place: the browser build
// copies its storage to IndexedDB there, so a closed tab loses nothing.
using WrittenHook = std::function<void(const std::string& path)>;
void set_written_hook(WrittenHook hook);

}  // namespace platform
