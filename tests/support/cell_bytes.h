#pragma once
// Cells written as 4-byte records (glyph, fg, bg, bright), column by column,
// as the typed grid the display takes. Only whole records count.

#include <cstdint>
#include <vector>

#include "platform/cells.h"

namespace test_support {

class CellBytes {
public:
    CellBytes(const uint8_t* bytes, int64_t byte_count) {
        for (int64_t i = 0; i + 4 <= byte_count; i += 4)
            cells_.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    }
    explicit CellBytes(const std::vector<uint8_t>& bytes) : CellBytes(bytes.data(), int64_t(bytes.size())) {}

    // The cells as one column; the display reads them in order.
    platform::CellGrid grid() const { return {cells_.data(), int(cells_.size()), 1}; }

private:
    std::vector<platform::Cell> cells_;
};

}  // namespace test_support
