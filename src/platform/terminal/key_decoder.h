#pragma once
// Raw terminal input in the game's terms: the bytes a terminal sends for keys
// and for its mouse reports, decoded into virtual-key presses and pointer
// events. Pure: the back end feeds it what it reads, with the time it read it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TerminalInput {
    enum class Kind : uint8_t { Key, PointerMove, ButtonDown, ButtonUp };
    Kind kind = Kind::Key;
    int key = 0;              // Key: the virtual-key code
    bool shift = false;       // Key: Shift was part of it
    int column = 0, row = 0;  // pointer events: the cell, from 0
    bool left = true;         // ButtonDown, ButtonUp: the left button (else the right)

    bool operator==(const TerminalInput&) const = default;
};

class KeyDecoder {
public:
    // How long a lone Escape byte waits for the rest of a sequence before it
    // counts as the Escape key. Terminals send a whole sequence in one write,
    // so a short wait is enough and Escape answers at once.
    static constexpr uint32_t ESCAPE_WAIT_MS = 25;

    // Decodes `bytes` read at `now_ms`; what is complete is appended to `out`,
    // an unfinished sequence waits for more bytes or for expire().
    void feed(const char* bytes, size_t count, uint32_t now_ms, std::vector<TerminalInput>& out);
    void feed(const std::string& bytes, uint32_t now_ms, std::vector<TerminalInput>& out) {
        feed(bytes.data(), bytes.size(), now_ms, out);
    }
    // Gives up waiting once ESCAPE_WAIT_MS has passed: a lone Escape becomes
    // the Escape key, and the bytes after it are read as keys.
    void expire(uint32_t now_ms, std::vector<TerminalInput>& out);
    // Milliseconds until expire() would act; -1 when nothing waits.
    int wait_ms(uint32_t now_ms) const;

private:
    // Decodes from the front of the buffer; false when it needs more bytes.
    bool decode_one(std::vector<TerminalInput>& out, bool force);

    std::string pending_;
    uint32_t pending_since_ = 0;
};

}  // namespace platform
