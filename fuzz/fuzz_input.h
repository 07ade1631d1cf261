#pragma once
// How an input of the saved-game and high-score targets becomes a file: its
// first byte chooses the form (bit 0 set: the rest is the plain stream,
// compressed here into one block; else the rest is the file as it lies on disk).

#include <zlib.h>

#include <cstdint>
#include <string>

namespace fuzz_input {

inline constexpr uint8_t PLAIN_STREAM = 1;

// The plain stream as one block: length, then a level 9 zlib stream.
inline std::string one_block(const std::string& stream) {
    uLongf size = compressBound(stream.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size(),
              9);
    out.resize(size);
    std::string file;
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    return file + out;
}

}  // namespace fuzz_input
