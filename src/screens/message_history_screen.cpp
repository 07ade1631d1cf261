#include "screens/message_history_screen.h"

#include <algorithm>
#include <memory>

#include "content/text.h"
#include "interface/interface.h"
#include "render/screen_buffer.h"
#include "screens/options_screen.h"

namespace bm {

MessageHistoryScreen::MessageHistoryScreen(ScreenContext& context, const MessageLog& log)
    : context_(context), log_(log) {
    scroll = std::max<int32_t>(0, static_cast<int32_t>(log_.history().size()) - PAGE);
}

void MessageHistoryScreen::logic() {
    ScreenBuffer& screen = context_.screen;
    Interface& interface = context_.interface;
    screen.print_centred_title("  Messages  ");
    const auto& history = log_.history();
    const int32_t count = static_cast<int32_t>(history.size());
    if (count == 0) {
        screen.set_colour(7, 0, 0);
        screen.move_cursor(2, 1);
        screen.print("Nothing has happened yet.");
    }
    for (int32_t i = 0; i < PAGE && scroll + i < count; ++i) {
        const LoggedMessage& message = history[static_cast<size_t>(scroll + i)];
        screen.set_colour(7, 0, 0);
        screen.move_cursor(i + 1, 0);
        std::string turn = int_to_text(message.turn);
        turn.insert(0, turn.size() < 6 ? 6 - turn.size() : 0, ' ');
        screen.print(turn + "  ");
        screen.set_colour(7, 0, 1);
        std::string text = message.text;
        if (text.size() > 72) text.resize(72);
        screen.print(text);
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

    if (count > 0) interface.menu_move(scroll, 0, count - 1, PAGE, true);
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
