/*
 * Tests ScreenBuffer on its 80 x 25 grid: cursor placement, writing single characters and strings,
 * clipping, clearing, centred titles and handing the grid to a presenter. SetUp sets the clip to
 * the whole screen and clears it, so every test starts from blank cells with nothing clipped.
 * Results are read back through cell(x, y), row_text(row) and the public cursor, colour and clip
 * fields.
 */
#include "render/screen_buffer.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

class ScreenBufferTest : public ::testing::Test {
protected:
    // Arguments are x_min, x_max, y_min, y_max, as the clamping test reads them back; this covers
    // columns 0 to 79 and rows 0 to 24.
    void SetUp() override {
        screen.set_clip(0, 79, 0, 24);
        screen.clear_screen();
    }
    ScreenBuffer screen;
};

TEST_F(ScreenBufferTest, MoveCursorSendsOffScreenPositionsToTheMiddle) {
    struct Case {
        int32_t row, column, x, y;
    };
    // move_cursor takes row first, then column; any off-screen position puts the cursor at column
    // 40, row 12, while the last cell (24, 79) is kept.
    for (Case c :
         {Case{25, 0, 40, 12}, Case{0, 80, 40, 12}, Case{-1, 5, 40, 12}, Case{24, 79, 79, 24}, Case{3, 7, 7, 3}}) {
        screen.move_cursor(c.row, c.column);
        EXPECT_EQ(screen.cursor_x, c.x) << c.row << "," << c.column;
        EXPECT_EQ(screen.cursor_y, c.y) << c.row << "," << c.column;
    }
}

TEST_F(ScreenBufferTest, PutCharAtTheRightEdgeAdvancesPastItAndWritesNoMore) {
    screen.move_cursor(2, 79);
    // Arguments are foreground, background and bright, as the cell checks below read them.
    screen.set_colour(3, 4, 1);
    // Column 79 is written and the cursor moves to 80; at 80 put_char only advances, to 81.
    screen.put_char('x');
    EXPECT_EQ(screen.cursor_x, 80);
    screen.put_char('y');
    EXPECT_EQ(screen.cursor_x, 81);
    const ScreenCell& cell = screen.cell(79, 2);
    EXPECT_EQ(cell.glyph, 'x');
    EXPECT_EQ(cell.fg, 3);
    EXPECT_EQ(cell.bg, 4);
    EXPECT_EQ(cell.bright, 1);
    EXPECT_EQ(screen.cell(0, 3).glyph, ' ');  // no wrap onto the next row
}

TEST_F(ScreenBufferTest, PrintCutsAtBothEdges) {
    screen.move_cursor(1, 0);
    screen.cursor_x = -3;
    // Characters at columns -3 to -1 are dropped, so 'd' lands at column 0 and 'e' at column 1.
    screen.print("abcde");
    EXPECT_EQ(screen.row_text(1).substr(0, 3), "de ");

    screen.move_cursor(2, 75);
    screen.print("0123456789A");
    EXPECT_EQ(screen.row_text(2).substr(75), "01234");
    // Five characters fit in columns 75 to 79; the cursor stops at 80, not at 86.
    EXPECT_EQ(screen.cursor_x, 80);

    screen.move_cursor(3, 0);
    screen.cursor_x = -10;
    screen.print("abc");  // wholly left of the screen
    EXPECT_EQ(screen.row_text(3), std::string(80, ' '));
}

TEST_F(ScreenBufferTest, PrintTakesCountedTextWithAnyBytes) {
    const char text[] = {'a', 0, static_cast<char>(0xDB)};
    screen.move_cursor(0, 0);
    screen.print(text, 3);
    // The counted form writes a NUL as glyph 0 instead of ending the text, and 0xDB reads back as
    // 0xDB, not as a negative char.
    EXPECT_EQ(screen.cell(1, 0).glyph, 0);
    EXPECT_EQ(screen.cell(2, 0).glyph, 0xDB);
}

TEST_F(ScreenBufferTest, ClipRectangleIsBoundedAndLimitsWriting) {
    screen.set_clip(-5, 100, -1, 30);
    EXPECT_EQ(screen.clip_x_min, 0);
    EXPECT_EQ(screen.clip_x_max, 79);
    EXPECT_EQ(screen.clip_y_min, 0);
    EXPECT_EQ(screen.clip_y_max, 24);

    // The clip becomes columns 10 to 20 of row 5 only; on row 6 nothing is written, yet the cursor
    // still moves over all six characters.
    screen.set_clip(10, 20, 5, 5);
    screen.move_cursor(6, 10);
    screen.print("hidden");
    EXPECT_EQ(screen.cursor_x, 16);
    EXPECT_EQ(screen.row_text(6), std::string(80, ' '));

    screen.move_cursor(5, 8);
    screen.print("abcdefghijklmnopqrstuvwxyz");
    // From column 8, 'a' and 'b' fall left of the clip and 'n' onward fall right of it, leaving c
    // to m in columns 10 to 20.
    EXPECT_EQ(screen.row_text(5).substr(8, 15), "  cdefghijklm  ");

    // An inverted rectangle leaves no writable cell, and clearing it is harmless.
    screen.set_clip(30, 20, 0, 24);
    screen.move_cursor(0, 25);
    screen.put_char('z');
    screen.clear_clip();
    EXPECT_EQ(screen.cell(25, 0).glyph, ' ');
}

TEST_F(ScreenBufferTest, ClearScreenKeepsCursorAndColourClearClipOnlyTheRectangle) {
    screen.move_cursor(4, 9);
    screen.set_colour(5, 2, 1);
    screen.print("ab");
    screen.clear_screen();
    // Printing "ab" from column 9 left the cursor at 11, and clearing keeps that position and the
    // colour.
    EXPECT_EQ(screen.cursor_x, 11);
    EXPECT_EQ(screen.cursor_y, 4);
    EXPECT_EQ(screen.fg, 5);
    EXPECT_EQ(screen.bg, 2);
    const ScreenCell& cleared = screen.cell(9, 4);
    // Cleared cells are a space with foreground 0 and bright 0, not the current colour.
    EXPECT_EQ(cleared.glyph, 32);
    EXPECT_EQ(cleared.fg, 0);
    EXPECT_EQ(cleared.bright, 0);

    screen.move_cursor(0, 0);
    screen.print("abcdef");
    // Clip columns 2 and 3 of row 0, so clear_clip blanks only "cd".
    screen.set_clip(2, 3, 0, 0);
    screen.clear_clip();
    EXPECT_EQ(screen.row_text(0).substr(0, 6), "ab  ef");
}

TEST_F(ScreenBufferTest, CentredTitle) {
    struct Case {
        std::string text;
        int32_t start;
    };
    // The start column is (80 - length) / 2, rounded down: 11 characters start at 34, 5 at 37 and
    // 2 at 39.
    for (const Case& c : {Case{"  Options  ", 34}, Case{"abcde", 37}, Case{"ab", 39}}) {
        screen.print_centred_title(c.text);
        EXPECT_EQ(screen.row_text(0).substr(c.start, c.text.size()), c.text);
        EXPECT_EQ(screen.cell(c.start, 0).fg, 7);
        EXPECT_EQ(screen.cell(c.start, 0).bright, 1);
    }

    screen.print_centred_title(std::string(100, 'x'));
    // A title of 100 characters fills columns 1 to 78, leaving the first and last columns blank.
    EXPECT_EQ(screen.row_text(0), " " + std::string(78, 'x') + " ");

    // A padded title stays padded on the right when cut.
    screen.print_centred_title("  " + std::string(98, 'y'));
    EXPECT_EQ(screen.row_text(0).substr(1, 78), "  " + std::string(74, 'y') + "  ");

    screen.move_cursor(3, 3);
    screen.print("zz");
    // Even an empty title blanks text elsewhere on the screen, as row 3 shows.
    screen.print_centred_title("");
    EXPECT_EQ(screen.row_text(3), std::string(80, ' '));
}

TEST_F(ScreenBufferTest, PresentHandsOverTheWholeColumnMajorGrid) {
    struct Recorder : CellPresenter {
        void present_cells(const platform::CellGrid& grid) override {
            ++calls;
            count = grid.count() * 4;
            // The grid is column-major, so cells[rows] is the top of column 1, where 'Q' was
            // printed; count() * 4 being 8000 means all 2000 cells were passed.
            second_column_top = grid.cells[grid.rows].glyph;
        }
        int calls = 0, count = 0;
        uint8_t second_column_top = 0;
    } recorder;
    screen.set_presenter(&recorder);
    screen.move_cursor(0, 1);
    screen.print("Q");
    screen.present();
    EXPECT_EQ(recorder.calls, 1);
    EXPECT_EQ(recorder.count, 8000);
    EXPECT_EQ(recorder.second_column_top, 'Q');
}

}  // namespace
}  // namespace bm
