/*
 * Reads and writes files made of zlib blocks, each preceded by its compressed length in four
 * little-endian bytes. Writing gathers plain bytes in a staging buffer shared by every
 * CompressedFile and deflates it into a block when it fills or when flush is called; close then
 * stores the whole output in the in-memory map when one is set, or replaces the file on disk.
 * Reading loads the whole file and inflates every block at open into one plain string, which
 * fixed-size little-endian reads consume; the first damage found sets a problem and makes every
 * later read fail. Because the buffers are shared, open refuses while another file holds them.
 */
#include "persist/compressed_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "system/atomic_file.h"
#include "system/files.h"

namespace bm {

namespace {

// The staging buffers are allocated once for the whole run and shared by
// every file, so only one file may be open at a time. Left uncleared (every
// byte is written before it is read): clearing 3 MB cost a start-up that only
// asks whether a saved game is there a tenth of its time.
struct SharedBuffers {
    // Used for staging plain bytes when writing and as the output of each inflate when reading.
    std::unique_ptr<unsigned char[]> plain{new unsigned char[PLAIN_CAPACITY]};
    std::unique_ptr<unsigned char[]> compressed{new unsigned char[COMPRESSED_CAPACITY]};
    // Set by whichever file opened last and cleared by its release; open fails while it is set.
    bool in_use = false;
};

// Built on first use, so a run that never opens a file allocates nothing.
SharedBuffers& shared() {
    static SharedBuffers buffers;
    return buffers;
}

// Little-endian, the order flush writes block lengths in.
uint32_t read_u32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Inflates one block, which must be one whole zlib stream of at most
// `room` plain bytes, appending them to `plain`. Empty with the reason
// when it is not.
std::string inflate_one(const unsigned char* data, size_t length, size_t room, std::string& plain) {
    unsigned char* out = shared().plain.get();
    z_stream stream{};
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = static_cast<uInt>(length);
    int result = inflateInit(&stream);
    if (result != Z_OK) return "inflateInit error: " + std::to_string(result);
    stream.next_out = out;
    // Output is bounded by room, so one block can never yield more than the caller allows.
    stream.avail_out = static_cast<uInt>(room);
    // A single Z_FINISH call must inflate the whole block; a block split across calls is not
    // supported.
    result = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    const size_t unused = stream.avail_in;
    inflateEnd(&stream);
    // Bytes produced are kept even on failure; the caller's damage then stops every read anyway.
    plain.append(reinterpret_cast<const char*>(out), produced);
    if (result == Z_STREAM_END) {
        // A block must be exactly one stream, with nothing trailing it.
        if (unused != 0) return "a block holds bytes after its data";
        if (produced == 0) return "an empty block";
        return std::string();
    }
    // The output filled before the stream ended: the block expands past room.
    if (result == Z_BUF_ERROR && stream.avail_out == 0) return "a block holds too much data";
    // The input ran out before the stream ended.
    if (result == Z_BUF_ERROR) return "a block is cut short";
    return "inflate error: " + std::to_string(result);
}

}  // namespace

namespace {
// Null means files live on disk.
std::map<std::string, std::string>* memory_files = nullptr;
}  // namespace

// The map is only pointed to, never freed here, so it must outlive every file opened while it is
// set.
void keep_files_in_memory(std::map<std::string, std::string>* files) { memory_files = files; }

bool files_kept_in_memory() { return memory_files != nullptr; }

bool remove_compressed_file(const std::string& path) {
    if (memory_files) {
        memory_files->erase(path);
        return true;
    }
    // A file that is not there counts as removed.
    return !platform::exists(path) || platform::remove_file(path);
}

CompressedFile::CompressedFile(ZlibFailure on_zlib_error) : on_zlib_error_(std::move(on_zlib_error)) {}

CompressedFile::~CompressedFile() { release(); }

bool CompressedFile::open(const std::string& path, bool existing) {
    if (path.empty()) return false;
    // Drops any file this object had open, without writing it.
    release();
    if (shared().in_use) return false;

    plain_count_ = 0;
    plain_written_ = 0;
    read_position_ = 0;
    exhausted_ = false;
    write_failed_ = false;
    output_.clear();

    problem_.clear();
    absent_ = false;
    unreadable_ = false;
    // Reading: the raw file is fetched whole, then inflated at once.
    if (existing) {
        std::string raw;
        std::string reason;
        if (memory_files) {
            auto found = memory_files->find(path);
            if (found == memory_files->end()) {
                absent_ = true;
                return false;
            }
            raw = found->second;
        } else {
            // Files larger than MAX_FILE_BYTES are not read whole.
            switch (platform::read_whole_file(path, MAX_FILE_BYTES, raw, reason)) {
                case platform::ReadStatus::Read: break;
                case platform::ReadStatus::Missing: absent_ = true; return false;
                case platform::ReadStatus::NotRegular:
                case platform::ReadStatus::Failed:
                    unreadable_ = true;
                    problem_ = reason;
                    return false;
                // Other statuses leave a problem without marking the file absent or unreadable.
                default: problem_ = reason; return false;
            }
        }
        // Taken before inflate_all, which inflates into the shared plain buffer.
        shared().in_use = true;
        mode_ = Mode::Reading;
        // Open succeeds even if the data is damaged; the problem shows when the first read fails.
        inflate_all(raw);
    } else {
        // On disk the path is checked first, but nothing is written until close.
        if (!memory_files && !platform::can_replace(path, problem_)) return false;
        shared().in_use = true;
        mode_ = Mode::Writing;
    }
    path_ = path;
    return true;
}

// Writes only the blocks flush has produced, so plain bytes still staged are left out unless flush
// runs first.
bool CompressedFile::close() {
    if (mode_ == Mode::Closed) return true;
    bool ok = true;
    if (mode_ == Mode::Writing) {
        if (write_failed_) {
            if (problem_.empty()) problem_ = "the data could not be compressed";
            ok = false;
        } else if (memory_files) {
            (*memory_files)[path_] = output_;
        } else {
            ok = platform::write_file_atomically(path_, output_, &problem_);
        }
    }
    // Released whether or not the write worked, freeing the buffers for the next file.
    release();
    return ok;
}

void CompressedFile::release() {
    if (mode_ == Mode::Closed) return;
    mode_ = Mode::Closed;
    shared().in_use = false;
    output_.clear();
    // Shrinking frees the memory, so a closed file holds none.
    output_.shrink_to_fit();
    plain_.clear();
    plain_.shrink_to_fit();
}

void CompressedFile::zlib_failure(const char* call, int code) {
    const std::string message = std::string(call) + " error: " + std::to_string(code);
    if (on_zlib_error_) {
        on_zlib_error_(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    // Without a handler a zlib failure ends the whole process with status 1.
    std::exit(1);
}

bool CompressedFile::write_bytes(const void* data, size_t length) {
    if (mode_ != Mode::Writing || write_failed_) return false;
    // Compared as remaining room rather than a sum so a huge length cannot overflow;
    // plain_written_ counts every block, unlike plain_count_.
    if (length > MAX_PLAIN_BYTES - plain_written_) {
        if (problem_.empty())
            problem_ =
                "the data would be larger than the " + std::to_string(MAX_PLAIN_BYTES) + " bytes the game reads back";
        write_failed_ = true;
        return false;
    }
    plain_written_ += length;
    const auto* from = static_cast<const unsigned char*>(data);
    while (length > 0) {
        // The buffer is flushed only when full and more bytes wait, so a write exactly filling it
        // leaves it for the next write or flush.
        if (plain_count_ == PLAIN_CAPACITY && !flush()) return false;
        size_t take = std::min(length, PLAIN_CAPACITY - plain_count_);
        std::memcpy(shared().plain.get() + plain_count_, from, take);
        plain_count_ += take;
        from += take;
        length -= take;
    }
    return true;
}

// Each call makes one complete zlib stream at level 9, which inflate_one expects per block.
bool CompressedFile::flush() {
    if (mode_ != Mode::Writing) return false;
    if (plain_count_ == 0) return true;
    SharedBuffers& buffers = shared();

    z_stream stream{};
    int result = deflateInit(&stream, 9);
    if (result != Z_OK) {
        zlib_failure("deflateInit", result);
        write_failed_ = true;
        return false;
    }
    stream.next_in = buffers.plain.get();
    stream.avail_in = static_cast<uInt>(plain_count_);
    stream.next_out = buffers.compressed.get();
    stream.avail_out = static_cast<uInt>(COMPRESSED_CAPACITY);
    // Feeds input until it is used up or the output room is gone.
    while (stream.avail_in > 0 && stream.avail_out > 0) {
        result = deflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK) break;
    }
    if (result == Z_OK) {
        do {
            result = deflate(&stream, Z_FINISH);
        } while (result == Z_OK);
    }
    // Anything but stream end, including running out of output room, fails the whole file.
    if (result != Z_STREAM_END) {
        zlib_failure("deflate", result);
        deflateEnd(&stream);
        write_failed_ = true;
        return false;
    }
    const size_t size = stream.total_out;
    result = deflateEnd(&stream);
    if (result != Z_OK) {
        zlib_failure("deflateEnd", result);
        write_failed_ = true;
        return false;
    }

    // The length prefix is little-endian, matching read_u32 on the reading side.
    if (size != 0) {
        for (int shift = 0; shift < 32; shift += 8) output_.push_back(static_cast<char>((size >> shift) & 0xFF));
        output_.append(reinterpret_cast<const char*>(buffers.compressed.get()), size);
    }
    plain_count_ = 0;
    read_position_ = 0;
    return true;
}

void CompressedFile::inflate_all(const std::string& raw) {
    plain_.clear();
    read_position_ = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    size_t at = 0;
    // An empty file is damage, not an empty payload.
    if (raw.empty()) return damage("the file is empty");
    for (int blocks = 0; at < raw.size(); ++blocks) {
        // Caps the block count so a crafted file cannot loop indefinitely.
        if (blocks == MAX_BLOCKS) return damage("the file has more blocks than any real file");
        if (raw.size() - at < 4) return damage("the file is cut short");
        const uint32_t length = read_u32(bytes + at);
        at += 4;
        // A zero length or one larger than any block flush could write is rejected before
        // inflating.
        if (length == 0 || length > COMPRESSED_CAPACITY) return damage("a block has an impossible length");
        if (raw.size() - at < length) return damage("the file is cut short");
        if (plain_.size() >= MAX_PLAIN_BYTES) return damage("the data is larger than any real file");
        // Near the limit room shrinks: with 100 bytes left under MAX_PLAIN_BYTES, a block may
        // yield only 100 bytes.
        const size_t room = std::min(PLAIN_CAPACITY, MAX_PLAIN_BYTES - plain_.size());
        std::string failure = inflate_one(bytes + at, length, room, plain_);
        if (!failure.empty()) return damage(failure);
        at += length;
    }
}

void CompressedFile::damage(const std::string& problem) {
    // Only the first problem is kept, since later ones usually follow from it.
    if (problem_.empty()) problem_ = problem;
    exhausted_ = true;
}

bool CompressedFile::read_bytes(void* destination, size_t length) {
    if (mode_ != Mode::Reading || exhausted_) return false;
    // Compared against what remains so the subtraction cannot wrap: 10 plain bytes read up to 8
    // leave 2, so a 4-byte read fails.
    if (length > plain_.size() - read_position_) {
        // Past the end every read fails, even where more bytes might follow.
        damage("the data ends too early");
        return false;
    }
    std::memcpy(destination, plain_.data() + read_position_, length);
    read_position_ += length;
    return true;
}

bool CompressedFile::write_i16(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    // Low byte first, the order read_i16 reassembles.
    const unsigned char bytes[2] = {static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>(bits >> 8)};
    return write_bytes(bytes, 2);
}

bool CompressedFile::write_i32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
    return write_bytes(bytes, 4);
}

bool CompressedFile::read_u8(uint8_t& value) {
    uint8_t byte = 0;
    if (!read_bytes(&byte, 1)) return false;
    value = byte;
    return true;
}

bool CompressedFile::read_i16(int16_t& value) {
    unsigned char bytes[2];
    if (!read_bytes(bytes, 2)) return false;
    value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
    return true;
}

bool CompressedFile::read_i32(int32_t& value) {
    unsigned char bytes[4];
    if (!read_bytes(bytes, 4)) return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t{bytes[i]} << (8 * i);
    value = static_cast<int32_t>(bits);
    return true;
}

bool CompressedFile::write_string(const std::string& text) {
    // A text longer than MAX_STRING_LENGTH is written as an empty one, not cut.
    if (text.size() > MAX_STRING_LENGTH) return write_i16(0);
    return write_i16(static_cast<int16_t>(text.size())) && write_bytes(text.data(), text.size());
}

bool CompressedFile::read_string(std::string& text) {
    text.clear();
    int16_t length = 0;
    if (!read_i16(length)) return false;
    // A length read as negative is damage, not an empty text.
    if (length < 0) {
        damage("a text has a negative length");
        return false;
    }
    if (length == 0) return true;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!read_bytes(bytes.data(), bytes.size())) return false;
    bytes.resize(std::strlen(bytes.c_str()));  // cut at the first zero byte
    text = std::move(bytes);
    return true;
}

// Returns whether the pointer was set, so the caller knows to write what it points to.
bool CompressedFile::write_flag(const void* reference) {
    write_u8(reference ? 1 : 0);
    return reference != nullptr;
}

// False both for a zero flag and for a failed read.
bool CompressedFile::read_flag() {
    uint8_t flag = 0;
    return read_u8(flag) && flag != 0;
}

}  // namespace bm
