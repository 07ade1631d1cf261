#pragma once
// The guided interface's game. The cave keeps its rows as the classic game
// draws them; below it the status is folded into one row and the bottom row
// is the message line (the words of the world's events). It adds a steady
// mark on the selected kobold, the help and message-history screens, the
// next kobold selected when the selected one dies, and a game-over summary.
// It acts on a frame's key before it draws, so the frame shows what the key
// did.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "interface/screen_context.h"
#include "interface/view_screen.h"
#include "screens/guided_rows.h"
#include "screens/hints.h"
#include "screens/message_log.h"

namespace bm {

class GameStore;
class World;
struct AccountShelf;

class GuidedGameScreen final : public ViewScreen {
public:
    // A walk takes a step every this many frames (80 ms at the shell's 100
    // frames a second), slow enough to follow; frames, not the clock, so a
    // recording replays the same steps on the same frames.
    static constexpr int32_t TRAVEL_STEP_FRAMES = 8;

    // Opens a game in the world: the saved one, or a new cave. `high_scores`
    // opens the roll just below a screen; the game-over screen goes on to
    // it that way.
    // `hints` (none: no hints) says which first-time hints the player has had.
    // With `accounts` the log is kept beside the save and a resumed game
    // takes up its own.
    GuidedGameScreen(ScreenContext& context, World& world, GameStore& store,
                     std::function<void(ViewScreen*)> high_scores, Hints* hints = nullptr,
                     AccountShelf* accounts = nullptr);
    ~GuidedGameScreen() override;
    void logic() override;
    // The cave and the two guided rows, presented.
    void draw();

    MessageLog log;

private:
    // True when the command opened a screen of its own.
    bool open_screens();
    void play();
    void end_game();
    void draw_status_row();
    void draw_message_row();
    void reselect_after_death(int32_t previous_index);
    // The first-time hints the frame's events call for, after their messages.
    void give_hints();
    // Two clicks on a seen cell walk the selected kobold there, a step a turn.
    void begin_travel();
    void travel(int32_t selected_index);
    // After a step's turn: there, or an adventurer newly in view.
    void check_travel();
    // The look cursor's keys; true when it took the frame's key.
    bool look_commands();
    void follow_pointer();
    // The look box: at the cursor, or where the pointer rests.
    void draw_look();

    ScreenContext& context_;
    World& world_;
    std::function<void(ViewScreen*)> high_scores_;
    Hints* hints_;
    AccountShelf* accounts_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the shelf's callback
    struct Travel {
        bool on = false;
        bool asked = false;  // clicked once: a second click on (x, y) walks
        int16_t x = 0, y = 0;
        int32_t walker = -1;         // the kobold walking
        std::vector<int32_t> seen;   // adventurers in view as it began
        int32_t frames_to_step = 0;  // frames left before the next step
    };
    Travel travel_;
    struct LookCursor {
        bool on = false;
        int16_t x = 0, y = 0;
    };
    LookCursor look_;
    struct Pointer {
        bool known = false;
        bool moved = false;  // since the game began
        int16_t column = -1, row = -1;
        uint32_t since = 0;  // the frame tick it came to this cell
    };
    Pointer pointer_;
    // Read as the frame begins, for its drawing (see logic()).
    uint32_t frame_tick_ = 0;
    uint32_t cursor_tick_ = 0;
    bool flicker_ = false;
};

void open_guided_game_screen(ScreenContext& context, World& world, GameStore& store,
                             std::function<void(ViewScreen*)> high_scores, ScreenPlacement placement,
                             ViewScreen* anchor, Hints* hints = nullptr, AccountShelf* accounts = nullptr);

}  // namespace bm
