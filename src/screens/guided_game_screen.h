#pragma once
// The guided interface's game: a layer over the one game screen, which is
// drawn and played exactly as ever. The cave keeps its rows; below it the
// status is folded into one row and the bottom row is the message line (the
// words of the world's events). It adds a steady mark on the selected
// kobold, the help and message-history screens, the next kobold selected
// when the selected one dies, and a game-over summary.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    void draw_guidance(GameScreen& screen);
    void draw_status_row(GameScreen& screen);
    void draw_message_row();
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

// One text of the folded status row, with the forms it may be shortened to,
// longest first.
struct StatusPiece {
    std::vector<std::string> forms;
    int16_t fg = 7, bg = 0;
    uint8_t bright = 1;
    bool at_right = false;  // at the row's right end, the others from its left
};

struct PlacedText {
    int32_t column = 0;
    std::string text;
    int16_t fg = 7, bg = 0;
    uint8_t bright = 1;
};

// The pieces laid out in a row of `width`, two columns apart. `pieces` come
// in priority order: while the row is too long the last ones are shortened
// first, then left out; the first is cut at a word last of all.
std::vector<PlacedText> fold_status_row(const std::vector<StatusPiece>& pieces, int32_t width);

// The message line: whole messages in order, two columns apart, as many as
// fit. `more` is the marker's text before the history key ("+3 more: "),
// empty when all were shown; a first message longer than the row is cut at
// a word and marked. `unlisted` messages count towards the marker only.
struct MessageRow {
    std::string text;
    std::string more;
};
MessageRow lay_out_messages(const std::vector<std::string>& messages, int32_t unlisted, int32_t width,
                            int32_t key_width);

// The text up to the last word that ends within `width` (a single word
// longer than that is cut at `width`).
std::string cut_at_word(const std::string& text, size_t width);

void open_guided_game_screen(ScreenContext& context, World& world, GameStore& store,
                             std::function<void(ViewScreen*)> high_scores, ScreenPlacement placement, ViewScreen* anchor);

}  // namespace bm
