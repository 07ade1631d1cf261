#pragma once
// The game's binary files (the saved game and the high scores). Callers see a
// plain little-endian byte stream; underneath it is a run of blocks, each a
// 4-byte little-endian length and one complete zlib stream of at most
// 1,000,000 plain bytes.
//
// A file being read is taken whole, checked and inflated on `open`, within
// bounds far above any real file, so a small hostile file can cost neither
// much memory nor much time. Anything that is not whole (a block cut short
// or damaged, bytes that are no block) makes the file damaged: reading then
// fails as at the end of the data, and `problem` says why.
//
// A file being written is gathered in memory and only replaces the old one on
// `close`, whole, through a synced temporary file: a crash or a full disk in
// the middle of a save leaves the previous file as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace bm {

inline constexpr size_t PLAIN_CAPACITY = 1000000;
inline constexpr size_t COMPRESSED_CAPACITY = 2000000;
// Bounds of a file being read: its plain bytes in all, its blocks, and its
// size on disk (compressed data is never much larger than the plain bytes).
// The same plain bound holds for writing: a file that would pass it is
// refused whole when written, so the game never writes what it cannot read.
inline constexpr size_t MAX_PLAIN_BYTES = 8 * PLAIN_CAPACITY;
inline constexpr int MAX_BLOCKS = 64;
inline constexpr size_t MAX_FILE_BYTES = MAX_PLAIN_BYTES + MAX_PLAIN_BYTES / 8;
// Longer texts are written as empty strings.
inline constexpr size_t MAX_STRING_LENGTH = 9999;

// What happens on a zlib failure while writing, given its message
// ("deflate error: -2"). The game shows it and ends; a handler that returns
// (tests) makes the write fail. A failure while reading only makes the file
// damaged.
using ZlibFailure = std::function<void(const std::string& message)>;

// While set, every file of this kind is read from and written to this map,
// keyed by path, instead of the disk: a replay plays the saved game and the
// roll it carries without touching the player's files. Null returns to the disk.
void keep_files_in_memory(std::map<std::string, std::string>* files);
bool files_kept_in_memory();
// Removes a file of this kind, on disk or in memory; true when it is gone
// (or was never there).
bool remove_compressed_file(const std::string& path);
class CompressedFile {
public:
    // Without a handler a zlib failure goes to standard error and ends the program.
    explicit CompressedFile(ZlibFailure on_zlib_error = {});
    // A writer that was not closed is dropped: the old file stays.
    ~CompressedFile();
    CompressedFile(const CompressedFile&) = delete;
    CompressedFile& operator=(const CompressedFile&) = delete;

    // `existing` true: reading a file that must exist. False: writing a new
    // file, which appears on `close`. Only one file may be open at a time
    // (the staging buffers are shared); a second open answers false. A file
    // that exists but cannot be read (a folder, too large, unreadable) also
    // answers false, with `problem` set; a missing one sets `absent`.
    bool open(const std::string& path, bool existing);
    // Ends the file. A writer's flushed blocks replace the old file here (a
    // writer must flush first, or the buffered bytes are lost); false when
    // that failed, and the old file is then untouched.
    bool close();
    bool is_open() const { return mode_ != Mode::Closed; }

    bool write_bytes(const void* data, size_t length);
    bool flush();
    // False once the data runs out; bytes copied before that stay in `destination`.
    bool read_bytes(void* destination, size_t length);

    bool write_string(const std::string& text);
    bool read_string(std::string& text);
    // 1 when `reference` is set; answers whether it is, so the caller writes
    // the referenced object's id only then.
    bool write_flag(const void* reference);
    bool read_flag();

    bool write_u8(uint8_t value) { return write_bytes(&value, 1); }
    bool write_i16(int16_t value);
    bool write_i32(int32_t value);
    // Each read stores into `value` only when all of its bytes were read.
    bool read_u8(uint8_t& value);
    bool read_i16(int16_t& value);
    bool read_i32(int32_t& value);

    // Plain bytes the rest of a file being read can still give, so that
    // readers can turn away counts the file could never hold.
    int64_t bytes_left() const { return exhausted_ ? 0 : static_cast<int64_t>(plain_.size() - read_position_); }
    // The reader found the data impossible: every later read fails, and the
    // file counts as damaged for `problem`.
    void damage(const std::string& problem);
    // A read has failed for lack of data, or the file is damaged.
    bool exhausted() const { return exhausted_; }
    // Why the file could not be opened, read whole or written; empty when
    // nothing went wrong.
    const std::string& problem() const { return problem_; }
    // The file to read was not there.
    bool absent() const { return absent_; }
    // After a failed `open` of an existing file: it could not be read at all
    // (no permission, not a regular file), as against too large to be real.
    bool unreadable() const { return unreadable_; }

private:
    enum class Mode { Closed, Reading, Writing };

    // Checks and inflates every block of a file read whole into plain_.
    void inflate_all(const std::string& raw);
    void zlib_failure(const char* call, int code);
    void release();

    ZlibFailure on_zlib_error_;
    Mode mode_ = Mode::Closed;
    std::string path_;
    std::string output_;  // the blocks of a file being written
    std::string plain_;   // the plain bytes of a file being read
    std::string problem_;
    bool absent_ = false;
    bool unreadable_ = false;
    bool write_failed_ = false;
    size_t plain_count_ = 0;
    size_t plain_written_ = 0;  // by a writer, in all blocks
    size_t read_position_ = 0;
    bool exhausted_ = false;
};

}  // namespace bm
