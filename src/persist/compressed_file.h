#pragma once
// The game's binary files (the saved game and the high scores). Callers see a
// plain little-endian byte stream; underneath it is a run of blocks, each a
// 4-byte little-endian length and one complete zlib stream of at most
// 1,000,000 plain bytes.
//
// A file being written is gathered in memory and only replaces the old one on
// `close`, whole, through a synced temporary file: a crash or a full disk in
// the middle of a save leaves the previous file as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace platform {
class Platform;
}

namespace bm {

inline constexpr size_t PLAIN_CAPACITY = 1000000;
inline constexpr size_t COMPRESSED_CAPACITY = 2000000;
// Longer texts are written as empty strings.
inline constexpr size_t MAX_STRING_LENGTH = 9999;

// What happens on a zlib failure, given its message ("inflate error: -3").
// The game shows it and ends; a handler that returns (tests, fuzzing) makes
// the failing block count as the end of the data.
using ZlibFailure = std::function<void(const std::string& message)>;

// The game's handler: a message box, then exit status 1.
ZlibFailure zlib_failure_ends_program(platform::Platform& platform);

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
    // (the staging buffers are shared); a second open answers false.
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
    int64_t bytes_left() const { return exhausted_ ? 0 : readable_total_ - delivered_; }
    // Every later read fails, as at the end of the data.
    void end_reading() { exhausted_ = true; }
    // A read has failed for lack of data (or end_reading was called).
    bool exhausted() const { return exhausted_; }

private:
    enum class Mode { Closed, Reading, Writing };

    bool refill();
    // Inflates the block at the file position into the plain buffer; false
    // when there is no whole block there. `report` chooses whether a zlib
    // failure is reported or just ends the scan.
    bool inflate_block(bool report, bool& zlib_failed);
    // The plain bytes of every readable block, found once when a file is opened.
    int64_t count_readable_bytes();
    void zlib_failure(const char* call, int code);
    void release();

    ZlibFailure on_zlib_error_;
    Mode mode_ = Mode::Closed;
    std::FILE* handle_ = nullptr;
    std::string path_;
    std::string output_;  // the blocks of a file being written
    bool write_failed_ = false;
    size_t plain_count_ = 0;
    size_t read_position_ = 0;
    size_t block_length_ = 0;
    int64_t readable_total_ = 0;
    int64_t delivered_ = 0;
    bool exhausted_ = false;
};

}  // namespace bm
