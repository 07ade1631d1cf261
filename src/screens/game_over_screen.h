#pragma once
// The guided game's end: what the kobolds did in their cave, who killed
// them, and the way on to the high scores, the title or a replay.

#include <functional>
#include <string>
#include <utility>

#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/message_log.h"

namespace bm {

class GameOverScreen final : public ViewScreen {
public:
    // `high_scores` opens the roll just below a screen (this one, which then closes).
    GameOverScreen(ScreenContext& context, GameSummary summary, std::function<void(ViewScreen*)> high_scores)
        : context_(context), summary_(std::move(summary)), high_scores_(std::move(high_scores)) {}
    void logic() override;

private:
    ScreenContext& context_;
    GameSummary summary_;
    std::function<void(ViewScreen*)> high_scores_;
    bool offer_asked_ = false;
    bool can_watch_ = false;
};

}  // namespace bm
