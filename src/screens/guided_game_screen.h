#pragma once
// The guided interface's game: a layer over the one game screen, which is
// drawn and played exactly as ever. It adds a message line over the top of
// the cave (the words of the world's events), a steady mark on the selected
// kobold, the help and message-history screens, the next kobold selected
// when the selected one dies, and a game-over summary.

#include <cstdint>
#include <functional>
#include <memory>

#include "screens/message_log.h"
#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/game_screen.h"

namespace bm {

class GameStore;
class World;

class GuidedGame final : public GameOverlay {
public:
    // `high_scores` opens the roll just below a screen; the game-over screen
    // goes on to it that way. Made on a world whose game is open.
    GuidedGame(ScreenContext& context, World& world, GameStore& store, std::function<void(ViewScreen*)> high_scores);
    ~GuidedGame() override;

    bool end_game(GameScreen& screen) override;
    bool draw_over(GameScreen& screen) override;
    void before_commands() override;
    void after_commands(bool turn_ran) override;

    MessageLog log;

private:
    void draw_guidance();
    void reselect_after_death(int32_t previous_index);

    ScreenContext& context_;
    World& world_;
    GameStore& store_;
    std::function<void(ViewScreen*)> high_scores_;
    // Read before the commands, for what they change.
    int32_t selected_index_ = -1;
    bool naming_ = false;
};

class MessageHistoryScreen final : public ViewScreen {
public:
    static constexpr int32_t PAGE = 22;
    MessageHistoryScreen(ScreenContext& context, const MessageLog& log);
    void logic() override;

    int32_t scroll = 0;  // the first line shown

private:
    ScreenContext& context_;
    const MessageLog& log_;
};

class GameOverScreen final : public ViewScreen {
public:
    GameOverScreen(ScreenContext& context, GameSummary summary, std::function<void(ViewScreen*)> high_scores)
        : context_(context), summary_(std::move(summary)), high_scores_(std::move(high_scores)) {}
    void logic() override;

private:
    ScreenContext& context_;
    GameSummary summary_;
    std::function<void(ViewScreen*)> high_scores_;
};

// Writes which kobold is selected at the right end of the bottom row, in the
// room the classic status texts there leave (one column apart from them):
// "Selected: Kobold #N", or "Kobold #N" or "#N" when that is all that fits.
void draw_selection_status(ScreenBuffer& screen, int32_t kobold_id);

void open_guided_game_screen(ScreenContext& context, World& world, GameStore& store,
                             std::function<void(ViewScreen*)> high_scores, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
