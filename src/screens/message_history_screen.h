#pragma once
// The guided game's message history: every message of the game with its
// turn, a long one broken at words over rows, a page at a time, newest at
// the bottom.

#include <cstdint>

#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/message_log.h"

namespace bm {

class MessageHistoryScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 22;
    MessageHistoryScreen(ScreenContext& context, const MessageLog& log);
    void logic() override;

    int32_t scroll = 0;  // the first row shown

private:
    ScreenContext& context_;
    const MessageLog& log_;
};

void open_message_history_screen(ScreenContext& context, const MessageLog& log, ScreenPlacement placement,
                                 ViewScreen* anchor);

}  // namespace bm
