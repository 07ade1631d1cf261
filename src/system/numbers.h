#pragma once
// The one reader of whole numbers typed on a command line or in a script:
// digits only, no sign, no spaces, and nothing past `limit`, so a number a
// person got wrong is refused rather than read as something else.

#include <cstdint>
#include <string>

namespace platform {

inline bool parse_whole_number(const std::string& text, uint64_t limit, uint64_t& value) {
    // Twenty digits could overflow 64 bits before the limit is checked.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= limit;
}

}  // namespace platform
