/*
 * Shows the message log a page at a time, each message word-wrapped into rows with its turn on the
 * first row. history_rows rebuilds the rows from the log in the constructor and on every logic
 * call; the constructor starts scroll on the last page. logic draws the visible rows and a key
 * footer, presents them, then lets the movement keys change scroll and closes on LEAVESCREEN or
 * MESSAGE_HISTORY. The screen holds a reference to the log, so the log must outlive it.
 */
#include "screens/message_history_screen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/guided_rows.h"
#include "screens/options_screen.h"

namespace bm {

namespace {

// The turn, its gap and the text take 6 + 2 + 72 = 80 columns.
constexpr size_t TEXT_WIDTH = 72;  // right of the six-column turn and its gap

// One row of the history: a message's turn on its first row only.
struct HistoryRow {
    int32_t turn = -1;
    std::string text;
};

// Every message broken at words into rows of the text's width.
std::vector<HistoryRow> history_rows(const MessageLog& log) {
    std::vector<HistoryRow> rows;
    for (const LoggedMessage& message : log.history()) {
        std::string rest = message.text;
        int32_t turn = message.turn;
        // Each pass takes a row from the front of rest and skips the spaces after it. Every
        // message, even an empty one, gives at least one row, and only that first row carries the
        // turn.
        do {
            std::string row = cut_at_word(rest, TEXT_WIDTH);
            const size_t next = rest.find_first_not_of(' ', row.size());
            rest = next == std::string::npos ? std::string() : rest.substr(next);
            rows.push_back({turn, std::move(row)});
            turn = -1;
        } while (!rest.empty());
    }
    return rows;
}

}  // namespace

MessageHistoryScreen::MessageHistoryScreen(ScreenContext& context, const MessageLog& log)
    : context_(context), log_(log) {
    // Starts on the last page: with 30 rows, scroll is 30 - PAGE, and it is 0 when everything
    // fits.
    scroll = std::max<int32_t>(0, static_cast<int32_t>(history_rows(log_).size()) - PAGE);
}

void MessageHistoryScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.print_centred_title("  Messages  ");
    const std::vector<HistoryRow> rows = history_rows(log_);
    const int32_t count = static_cast<int32_t>(rows.size());
    if (count == 0) {
        screen.set_colour(7, 0, 0);
        screen.move_cursor(2, 1);
        screen.print("Nothing has happened yet.");
    }
    // Visible rows go from screen row 1, one per history row from scroll on.
    for (int32_t i = 0; i < PAGE && scroll + i < count; ++i) {
        const HistoryRow& row = rows[static_cast<size_t>(scroll + i)];
        screen.set_colour(7, 0, 0);
        screen.move_cursor(i + 1, 0);
        // Continuation rows get a blank turn. A turn is right-aligned in six columns, so 42
        // becomes four spaces and then 42.
        std::string turn = row.turn < 0 ? std::string() : int_to_text(row.turn);
        turn.insert(0, turn.size() < 6 ? 6 - turn.size() : 0, ' ');
        screen.print(turn + "  ");
        screen.set_colour(7, 0, 1);
        screen.print(row.text);
    }
    screen.set_colour(7, 0, 0);
    screen.move_cursor(24, 0);
    screen.print("Turn and message; ");
    print_command_key(context_, STANDARDSCROLL_UP);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_DOWN);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_PAGEUP);
    screen.print(" ");
    print_command_key(context_, STANDARDSCROLL_PAGEDOWN);
    screen.print(" scroll, ");
    print_command_key(context_, LEAVESCREEN);
    screen.print(" goes back.");
    screen.present();

    // Skipped when there are no rows, where the upper bound would be -1.
    if (count > 0) interface.menu_move(scroll, 0, count - 1, PAGE, true);
    // MESSAGE_HISTORY closes the screen just as LEAVESCREEN does.
    if (interface.command_fired(LEAVESCREEN) || interface.command_fired(MESSAGE_HISTORY)) {
        interface.consume_key_event();
        state = Close;
    }
}

void open_message_history_screen(ScreenContext& context, const MessageLog& log, ScreenPlacement placement,
                                 ViewScreen* anchor) {
    context.interface.place_screen(std::make_unique<MessageHistoryScreen>(context, log), placement, anchor);
}

}  // namespace bm
