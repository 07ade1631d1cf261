// The guided selection at the end of the status row never runs into the
// classic texts there, whatever their length and the kobold's number.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "screens/guided_game_screen.h"
#include "render/screen_buffer.h"

namespace {

// The glyph of each cell in the last row is narrowed to a char, so the row can be compared as
// text.
std::string bottom_row(const bm::ScreenBuffer& screen) {
    std::string row;
    for (int32_t x = 0; x < bm::ScreenBuffer::COLUMNS; ++x)
        row += static_cast<char>(screen.cell(x, bm::ScreenBuffer::ROWS - 1).glyph);
    return row;
}

// Each case places the classic texts, then draws kobold index n, which shows as #n+1 (0 gives #1;
// the top int32 gives #2147483648 without wrapping). The label shrinks until it fits: with the
// ground text at columns 40 to 62, "Kobold #2147483647" would start on column 62, so only
// "#2147483647" is drawn.
TEST(SelectionStatus, NeverRunsIntoTheClassicTexts) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    const struct {
        const char* pit;     // at column 0, as the classic screen writes it
        const char* ground;  // at column 40
        int32_t kobold;
        const char* shown;
    } cases[] = {
        {"", "", 0, "Selected: Kobold #1"},
        {"", "20 Critters On Ground", 0, "Kobold #1"},
        {"", "20 Critters On Ground", 9, "Kobold #10"},
        {"Open Pit", "1840 Critters On Ground", 99, "Kobold #100"},
        {"Covered Pit with 2147483647 Critters", "1840 Critters On Ground", 99998, "Kobold #99999"},
        {"", "1840 Critters On Ground", top - 1, "#2147483647"},
        {"", "1 Critter On Ground", top, "Kobold #2147483648"},
        {"", "", top, "Selected: Kobold #2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ground) + " / " + std::to_string(c.kobold));
        bm::ScreenBuffer screen;
        screen.set_clip(0, bm::ScreenBuffer::COLUMNS - 1, 0, bm::ScreenBuffer::ROWS - 1);
        screen.clear_screen();
        screen.move_cursor(24, 0);
        screen.print(c.pit);
        // An empty ground text means nothing is written at column 40.
        if (*c.ground) {
            screen.move_cursor(24, 40);
            screen.print(c.ground);
        }
        // The row is taken before drawing so the check below can show the selection left every
        // column to its left unchanged.
        const std::string classic = bottom_row(screen);
        bm::draw_selection_status(screen, c.kobold);
        const std::string row = bottom_row(screen);
        const std::string shown = c.shown;
        // The label must sit flush against the end of the row.
        EXPECT_EQ(row.substr(row.size() - shown.size()), shown) << row;
        const size_t start = row.size() - shown.size();
        EXPECT_EQ(row.substr(0, start), classic.substr(0, start)) << "the classic texts stay whole";
        // The column just before the label must be blank, keeping at least one column between the
        // label and the classic text.
        EXPECT_EQ(row[start - 1], ' ') << "a column apart: " << row;
    }
}

}  // namespace
