#pragma once
// Every way the game touches the file system, in one place: the data folders,
// and opening the files the readers read. None of it throws: a missing folder
// or a refused operation simply answers "nothing" or false. Anything that is
// not a regular file (a folder, a FIFO, a device) is refused without blocking,
// so no file put in the game's way can hang it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The folder part of a path: "." for a bare name, "/" for a file at the root.
std::string folder_of(const std::string& path);

// Names of the entries directly inside `dir` (not "." or ".."), sorted in
// byte order so that the result does not depend on the file system. A folder
// that cannot be listed gives an empty list.
std::vector<std::string> list_directory(const std::string& dir);
// The same, keeping only regular files (or links that lead to one).
std::vector<std::string> list_regular_files(const std::string& dir);

// Creates one folder (its parent must exist). True when the folder exists
// afterwards, whether it was made now or was already there.
bool make_directory(const std::string& path);

// Deletes a file; folders are left alone. True when something was deleted.
bool remove_file(const std::string& path);

// Anything at all at `path`, even a dangling link.
bool exists(const std::string& path);
// True for a regular file, or a link that leads to one.
bool is_regular_file(const std::string& path);
// True for a link, whether or not it leads anywhere.
bool is_link(const std::string& path);

// Renames a file or folder within its file system; false with the reason.
bool rename_file(const std::string& from, const std::string& to, std::string& reason);

// Whether a new file written whole could replace `path`: its folder must be
// writable, and what is there now a plain file not marked read-only. False
// with the reason.
bool can_replace(const std::string& path, std::string& reason);

// Creates `path` as a new, empty file open for writing in binary. Nothing that
// is there already is opened: a name taken by anything, a link that leads
// nowhere included, is refused, so a new file is made where it is named and
// nowhere else. Null otherwise, with the reason ("the name is taken" when it is).
std::FILE* create_new_file(const std::string& path, std::string& reason);
// Opens a file the game made itself for appending, never through a link.
std::FILE* append_to_file(const std::string& path, std::string& reason);
// Opens a file the player named for writing, made anew or emptied, links
// followed as the player meant them; anything but a plain file there (a
// FIFO, which would wait for a reader for ever, a device, a folder) is
// refused with the reason.
std::FILE* open_to_replace(const std::string& path, std::string& reason);
// Renames `from` to `to` only when nothing is at `to`; false with the reason.
bool rename_to_new_name(const std::string& from, const std::string& to, std::string& reason);

// Opens a log for appending lines in text. A log that is there is appended
// to, through a link the player made; one that is not is made new, never
// through a link that leads nowhere. Anything but a file or a device (a FIFO,
// a folder) is refused without waiting on it. Null when it cannot be opened.
std::FILE* open_log_file(const std::string& path);

// Whether `name` is one of the temporary files a write whole makes beside its
// file ("save.dat.tmp-Ab3xYz"), which a write killed half-way leaves behind.
bool is_temporary_name(const std::string& name);
// Clears from a folder the game writes what killed writes and squatters
// leave: its temporary files and, when `links_too`, the links in it that lead
// nowhere. Folders and everything else are left alone.
void clear_leftovers(const std::string& folder, bool links_too);

// A regular file open for reading.
class InputFile {
public:
    InputFile() = default;
    ~InputFile() { close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` when it is a regular file; false otherwise, with the
    // reason in error(). A FIFO or a device is refused without waiting on it.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    // "missing", "not a regular file", or the system's reason.
    const std::string& error() const { return error_; }
    // The size when opened.
    int64_t size() const { return size_; }
    // Up to `length` bytes; 0 at the end of the file or on a read error.
    size_t read(void* into, size_t length);

private:
    int fd_ = -1;
    int64_t size_ = 0;
    std::string error_;
};

enum class ReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Reads a regular file whole into `bytes`, refusing one larger than
// `max_bytes` before reading any of it. `reason` says why it failed.
ReadStatus read_whole_file(const std::string& path, size_t max_bytes, std::string& bytes, std::string& reason);

}  // namespace platform
