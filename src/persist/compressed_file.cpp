#include "persist/compressed_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace bm {

namespace {

// The staging buffers are allocated once for the whole run and shared by
// every file, so only one file may be open at a time.
struct SharedBuffers {
    std::vector<unsigned char> plain = std::vector<unsigned char>(PLAIN_CAPACITY);
    std::vector<unsigned char> compressed = std::vector<unsigned char>(COMPRESSED_CAPACITY);
    bool in_use = false;
};

SharedBuffers& shared() {
    static SharedBuffers buffers;
    return buffers;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A new file can replace the old one only in a folder we may write to, and
// only over a plain file that is not marked read-only.
bool writable_target(const std::string& path) {
    if (::access(folder_of(path).c_str(), W_OK | X_OK) != 0) return false;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return true;
    return S_ISREG(status.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

ZlibFailure zlib_failure_ends_program(platform::Platform& platform) {
    return [&platform](const std::string& message) {
        platform.message_box("Error", message);
        std::exit(1);
    };
}

CompressedFile::CompressedFile(ZlibFailure on_zlib_error) : on_zlib_error_(std::move(on_zlib_error)) {}

CompressedFile::~CompressedFile() { release(); }

bool CompressedFile::open(const std::string& path, bool existing) {
    if (path.empty()) return false;
    release();
    if (shared().in_use) return false;

    plain_count_ = 0;
    read_position_ = 0;
    block_length_ = 0;
    readable_total_ = 0;
    delivered_ = 0;
    exhausted_ = false;
    write_failed_ = false;
    output_.clear();

    if (existing) {
        if (!platform::is_regular_file(path)) return false;
        handle_ = std::fopen(path.c_str(), "rb");
        if (!handle_) return false;
        shared().in_use = true;
        mode_ = Mode::Reading;
        readable_total_ = count_readable_bytes();
        if (std::fseek(handle_, 0, SEEK_SET) != 0) exhausted_ = true;
        plain_count_ = 0;
        read_position_ = 0;
        block_length_ = 0;
    } else {
        if (!writable_target(path)) return false;
        shared().in_use = true;
        mode_ = Mode::Writing;
    }
    path_ = path;
    return true;
}

bool CompressedFile::close() {
    if (mode_ == Mode::Closed) return true;
    bool ok = true;
    if (mode_ == Mode::Writing) ok = !write_failed_ && platform::write_file_atomically(path_, output_);
    release();
    return ok;
}

void CompressedFile::release() {
    if (mode_ == Mode::Closed) return;
    if (handle_) std::fclose(handle_);
    handle_ = nullptr;
    mode_ = Mode::Closed;
    shared().in_use = false;
    output_.clear();
    output_.shrink_to_fit();
}

void CompressedFile::zlib_failure(const char* call, int code) {
    const std::string message = std::string(call) + " error: " + std::to_string(code);
    if (on_zlib_error_) {
        on_zlib_error_(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(1);
}

bool CompressedFile::write_bytes(const void* data, size_t length) {
    if (mode_ != Mode::Writing) return false;
    const auto* from = static_cast<const unsigned char*>(data);
    while (length > 0) {
        if (plain_count_ == PLAIN_CAPACITY && !flush()) return false;
        size_t take = std::min(length, PLAIN_CAPACITY - plain_count_);
        std::memcpy(shared().plain.data() + plain_count_, from, take);
        plain_count_ += take;
        from += take;
        length -= take;
    }
    return true;
}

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
    stream.next_in = buffers.plain.data();
    stream.avail_in = static_cast<uInt>(plain_count_);
    stream.next_out = buffers.compressed.data();
    stream.avail_out = static_cast<uInt>(COMPRESSED_CAPACITY);
    while (stream.avail_in > 0 && stream.avail_out > 0) {
        result = deflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK) break;
    }
    if (result == Z_OK) {
        do {
            result = deflate(&stream, Z_FINISH);
        } while (result == Z_OK);
    }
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

    if (size != 0) {
        for (int shift = 0; shift < 32; shift += 8) output_.push_back(static_cast<char>((size >> shift) & 0xFF));
        output_.append(reinterpret_cast<const char*>(buffers.compressed.data()), size);
    }
    plain_count_ = 0;
    read_position_ = 0;
    return true;
}

bool CompressedFile::inflate_block(bool report, bool& zlib_failed) {
    SharedBuffers& buffers = shared();
    zlib_failed = false;
    plain_count_ = 0;
    read_position_ = 0;

    unsigned char header[4];
    if (std::fread(header, 1, 4, handle_) != 4) return false;
    const uint32_t length = uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 |
                            uint32_t{header[3]} << 24;
    if (length == 0 || length > COMPRESSED_CAPACITY) return false;  // also every negative length
    if (std::fread(buffers.compressed.data(), 1, length, handle_) != length) return false;
    block_length_ = length;

    auto fail = [&](const char* call, int code) {
        zlib_failed = true;
        if (report) zlib_failure(call, code);
        return false;
    };
    z_stream stream{};
    stream.next_in = buffers.compressed.data();
    stream.avail_in = static_cast<uInt>(length);
    int result = inflateInit(&stream);
    if (result != Z_OK) return fail("inflateInit", result);
    stream.next_out = buffers.plain.data();
    stream.avail_out = static_cast<uInt>(PLAIN_CAPACITY);
    // A block cut short gives what it holds; one that would inflate past the
    // buffer gives the first million bytes.
    for (;;) {
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            inflateEnd(&stream);
            return fail("inflate", result);
        }
        if (stream.avail_in == 0 || stream.avail_out == 0) break;
    }
    const size_t produced = stream.total_out;
    result = inflateEnd(&stream);
    if (result != Z_OK) return fail("inflateEnd", result);
    plain_count_ = produced;
    return true;
}

int64_t CompressedFile::count_readable_bytes() {
    // Reading stops at the first block that is missing, damaged or empty, so
    // the blocks before it are all a reader can ever get.
    int64_t total = 0;
    bool zlib_failed = false;
    while (inflate_block(false, zlib_failed) && plain_count_ > 0) total += static_cast<int64_t>(plain_count_);
    return total;
}

bool CompressedFile::refill() {
    read_position_ = 0;
    plain_count_ = 0;
    bool zlib_failed = false;
    return inflate_block(true, zlib_failed);
}

bool CompressedFile::read_bytes(void* destination, size_t length) {
    if (mode_ != Mode::Reading || exhausted_) return false;
    auto* to = static_cast<unsigned char*>(destination);
    while (length > 0) {
        if (read_position_ >= plain_count_ && (!refill() || plain_count_ == 0)) {
            // Past the end every read fails, even where more bytes might follow.
            exhausted_ = true;
            return false;
        }
        size_t take = std::min(length, plain_count_ - read_position_);
        std::memcpy(to, shared().plain.data() + read_position_, take);
        read_position_ += take;
        delivered_ += static_cast<int64_t>(take);
        to += take;
        length -= take;
    }
    return true;
}

bool CompressedFile::write_i16(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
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
    if (text.size() > MAX_STRING_LENGTH) return write_i16(0);
    return write_i16(static_cast<int16_t>(text.size())) && write_bytes(text.data(), text.size());
}

bool CompressedFile::read_string(std::string& text) {
    text.clear();
    int16_t length = 0;
    if (!read_i16(length) || length < 0) return false;
    if (length == 0) return true;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (!read_bytes(bytes.data(), bytes.size())) return false;
    bytes.resize(std::strlen(bytes.c_str()));  // cut at the first zero byte
    text = std::move(bytes);
    return true;
}

bool CompressedFile::write_flag(const void* reference) {
    write_u8(reference ? 1 : 0);
    return reference != nullptr;
}

bool CompressedFile::read_flag() {
    uint8_t flag = 0;
    return read_u8(flag) && flag != 0;
}

}  // namespace bm
