/*
 * These tests cover the Interface that reads the AppShell's input and talks to the platform.
 * Presses queued in the shell become at most one event per frame for the top screen of a doubly
 * linked screen stack. The event is matched against bindings with shift, caps lock and key
 * folding, and held keys repeat through repeat_scan on the platform's tick. Screen state requests
 * close or reorder screens on the next frame. RecordingScreen logs its id on each logic run and
 * its negated id when destroyed, so the shared log shows both the order of runs and the order of
 * removals.
 */
#include "interface/interface.h"
#include "interface/commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/app_shell.h"
#include "support/fake_platform.h"

namespace bm {
namespace {

// A screen that records the key event it saw in each frame it ran.
class RecordingScreen : public ViewScreen {
public:
    // The screen keeps references to the interface and to the log, so both must outlive it.
    RecordingScreen(Interface& interface, std::vector<int>& log, int id, uint8_t kind = 0)
        : interface_(interface), log_(log), id_(id), kind_(kind) {}
    // A negated id marks a removal, so runs and removals can be told apart in one log.
    ~RecordingScreen() override { log_.push_back(-id_); }
    void logic() override {
        // current.key is 0 in a frame that takes no event, so seen also records the frames that
        // ran without a key.
        seen.push_back(interface_.current.key);
        log_.push_back(id_);
    }
    // OptionsReturnsToTheOptionsScreenOrOpensOne gives kind 1 to the screen it treats as the
    // options screen.
    uint8_t kind() const override { return kind_; }
    std::vector<uint8_t> seen;

private:
    Interface& interface_;
    std::vector<int>& log_;
    int id_;
    uint8_t kind_;
};

class InterfaceTest : public ::testing::Test {
protected:
    // platform, shell and interface are declared in that order and built in that order, so each
    // one exists before the next is handed to it.
    InterfaceTest() : shell(platform, ""), interface(shell.input, platform, shell) {}

    RecordingScreen* open(int id, uint8_t kind = 0) {
        auto screen = std::make_unique<RecordingScreen>(interface, log, id, kind);
        // place_screen takes ownership; the raw pointer returned here stays usable only until the
        // interface removes that screen.
        return static_cast<RecordingScreen*>(interface.place_screen(std::move(screen), OnTop, nullptr));
    }
    void bind(int16_t command, uint8_t key, uint8_t shift) {
        // The binding table is indexed by command number and written directly, without going
        // through any key-binding screen.
        interface.bindings[command].key = key;
        interface.bindings[command].shift = shift;
    }
    // The press goes into the shell's key queue; the interface takes it only when a frame runs.
    void press(uint8_t key, uint8_t shift = 0, uint8_t caps = 0) { shell.input.push_key_event(key, shift, caps); }
    // The current event is set directly, bypassing the queue, so command_fired can be checked
    // without running a frame.
    void set_event(uint8_t key, uint8_t shift, uint8_t caps) { interface.current = {key, shift, caps}; }

    std::vector<int> log;  // outlives the interface, whose screens write to it as they go
    test_support::FakePlatform platform;
    AppShell shell;
    Interface interface;
};

// Shift with F10 fires every command in the range from 0 to below command_count(), whatever its
// binding. Indices outside that range never fire, and F10 alone or shift alone does not fire
// SELECT.
TEST_F(InterfaceTest, EveryCommandStartsOnShiftF10) {
    set_event(core::VKEY_F10, 1, 0);
    for (int16_t k = 0; k < command_count(); ++k) EXPECT_TRUE(interface.command_fired(k)) << k;
    EXPECT_FALSE(interface.command_fired(-1));
    EXPECT_FALSE(interface.command_fired(command_count()));
    set_event(core::VKEY_F10, 0, 0);
    EXPECT_FALSE(interface.command_fired(SELECT));
    set_event(0, 1, 0);
    EXPECT_FALSE(interface.command_fired(SELECT));
}

// For the letter A, caps lock inverts shift: caps without shift fires the shifted binding, and
// both together fire the plain one. For '1', caps changes nothing, so shift with caps fires WAIT,
// which is bound to shifted '1'.
TEST_F(InterfaceTest, CapsLockSwapsShiftForLettersOnly) {
    bind(STRING_A, 'A', 0);
    bind(STRING_A_CAP, 'A', 1);
    bind(WAIT, '1', 1);
    struct Case {
        uint8_t key, shift, caps;
        int16_t fires, silent;
    };
    for (Case c : {Case{'A', 0, 0, STRING_A, STRING_A_CAP}, Case{'A', 1, 0, STRING_A_CAP, STRING_A},
                   Case{'A', 0, 1, STRING_A_CAP, STRING_A}, Case{'A', 1, 1, STRING_A, STRING_A_CAP},
                   Case{'1', 1, 1, WAIT, STRING_A}}) {
        set_event(c.key, c.shift, c.caps);
        EXPECT_TRUE(interface.command_fired(c.fires)) << int(c.key) << int(c.shift) << int(c.caps);
        EXPECT_FALSE(interface.command_fired(c.silent)) << int(c.key) << int(c.shift) << int(c.caps);
    }
}

TEST_F(InterfaceTest, KeypadAndArrowsFoldOntoDigits) {
    // Each pair gives a raw key and its folded value. The last three pairs fold to themselves.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{96, 48},
                                                            {35, 49},
                                                            {97, 49},
                                                            {40, 50},
                                                            {98, 50},
                                                            {34, 51},
                                                            {37, 52},
                                                            {12, 53},
                                                            {101, 53},
                                                            {39, 54},
                                                            {36, 55},
                                                            {38, 56},
                                                            {104, 56},
                                                            {33, 57},
                                                            {105, 57},
                                                            {65, 65},
                                                            {106, 106},
                                                            {13, 13}})
        EXPECT_EQ(fold_key(static_cast<uint8_t>(from)), to) << from;

    // A command bound to Up never fires; one bound to 8 fires for 8, keypad 8 and Up.
    open(1);
    bind(CURSOR_UP, '8', 0);
    // 38 folds onto '8', so an event never carries 38 and a binding on 38 can never match.
    bind(CURSOR_DOWN, 38, 0);
    for (uint8_t key : {uint8_t('8'), uint8_t(104), uint8_t(38)}) {
        press(key);
        // Each press needs a frame before the interface makes it the current event.
        interface.run_interface_frame();
        EXPECT_TRUE(interface.command_fired(CURSOR_UP)) << int(key);
        EXPECT_FALSE(interface.command_fired(CURSOR_DOWN)) << int(key);
    }
}

TEST_F(InterfaceTest, SupportedKeys) {
    int count = 0;
    for (int c = 0; c < 256; ++c) count += is_supported_key(c);
    // Every one of the 256 codes is tried, and exactly 141 are accepted.
    EXPECT_EQ(count, 141);
    for (int c : {0, 16, 17, 18, 20, 91, 160, 165, 224, 255}) EXPECT_FALSE(is_supported_key(c)) << c;
    for (int c : {8, 13, 27, 48, 90, 96, 135, 144, 186, 245}) EXPECT_TRUE(is_supported_key(c)) << c;
}

// Five letters and then the unsupported 16 are queued. Over seven frames the screen sees the
// letters in order and then 0 twice; 16 is never delivered.
TEST_F(InterfaceTest, OnePressReachesTheScreensPerFrameInOrder) {
    RecordingScreen* screen = open(1);
    for (uint8_t key : {'A', 'B', 'C', 'D', 'E'}) press(key);
    press(16);  // an unsupported key is dropped, not delivered
    for (int i = 0; i < 7; ++i) interface.run_interface_frame();
    EXPECT_EQ(screen->seen, (std::vector<uint8_t>{'A', 'B', 'C', 'D', 'E', 0, 0}));
}

// The event queue already holds 100 events. The frame takes A and B from the shell, drops them
// because the queue is full, and then makes one Q current, leaving 99 waiting.
TEST_F(InterfaceTest, FullEventQueueThrowsAwayWaitingPresses) {
    open(1);
    for (int i = 0; i < 100; ++i) interface.event_queue.push_back({'Q', 0, 0});
    press('A');
    press('B');
    interface.run_interface_frame();  // takes one queued event; A and B are lost
    EXPECT_EQ(interface.current.key, 'Q');
    // The shell's queue is empty, so the dropped presses were taken out rather than left for a
    // later frame.
    EXPECT_EQ(shell.input.pop_key_event().key_code, 0);
    EXPECT_EQ(interface.event_queue.size(), 99u);
    press('C');
    interface.run_interface_frame();  // room again: C joins the back of the queue
    EXPECT_EQ(interface.event_queue.back().key, 'C');
}

// Trace: the first frame runs only the top screen, 3. Marking 3 Close makes the next frame remove
// it, run no screen and leave 'A' in the shell, so screen 2 gets 'A' one frame later.
TEST_F(InterfaceTest, StateRequestsTakeEffectOnTheNextFrame) {
    open(1);
    RecordingScreen* middle = open(2);
    RecordingScreen* top = open(3);
    EXPECT_FALSE(interface.run_interface_frame());
    EXPECT_EQ(log, (std::vector<int>{3}));

    top->state = Close;
    press('A');
    EXPECT_FALSE(interface.run_interface_frame());  // removes 3, runs nothing, takes no key
    EXPECT_EQ(log, (std::vector<int>{3, -3}));
    interface.run_interface_frame();
    EXPECT_EQ(middle->seen, (std::vector<uint8_t>{'A'}));

    open(4);
    // BackToBottom on 5 makes the next frame remove every screen above the bottom one, topmost
    // first (-5, -4, -2), and run none. Screen 1 is left on top.
    open(5)->state = BackToBottom;
    interface.run_interface_frame();
    EXPECT_EQ(interface.top_screen(), interface.root.above);
    EXPECT_EQ(log, (std::vector<int>{3, -3, 2, -5, -4, -2}));

    interface.top_screen()->state = EndProgram;
    // EndProgram makes the frame return true, yet the screen stays on the stack, since its state
    // is set again on the next line.
    EXPECT_TRUE(interface.run_interface_frame());
    interface.top_screen()->state = static_cast<ScreenState>(7);  // unknown requests are left alone
    EXPECT_FALSE(interface.run_interface_frame());
    interface.remove_screen(interface.top_screen());
    // Once the last screen is removed, an empty stack alone makes the frame return true.
    EXPECT_TRUE(interface.run_interface_frame());  // an empty stack ends the program
}

// The stack built here, from the bottom, is 5, 1, 4, 3, 2, 6. BelowAnchor of b sits just under b,
// AboveAnchor of a sits just over a, AtBottom sits directly above root, and AboveAnchor with no
// anchor goes on top.
TEST_F(InterfaceTest, PlacementsLinkTheStack) {
    RecordingScreen* a = open(1);
    RecordingScreen* b = open(2);
    auto make = [&](int id) { return std::make_unique<RecordingScreen>(interface, log, id); };
    ViewScreen* below_b = interface.place_screen(make(3), BelowAnchor, b);
    ViewScreen* above_a = interface.place_screen(make(4), AboveAnchor, a);
    ViewScreen* bottom = interface.place_screen(make(5), AtBottom, nullptr);
    ViewScreen* top = interface.place_screen(make(6), AboveAnchor, nullptr);
    std::vector<ViewScreen*> order;
    for (ViewScreen* s = interface.root.above; s; s = s->above) {
        order.push_back(s);
        // Walking up from root.above, each screen's below link must point back to it, so the links
        // agree in both directions.
        EXPECT_EQ(s->below->above, s);
    }
    EXPECT_EQ(order, (std::vector<ViewScreen*>{bottom, a, above_a, below_b, b, top}));
}

// The bound toggle key is taken by the interface: the screen runs that frame with key 0, and one
// DisplayToggle message is posted to the platform.
TEST_F(InterfaceTest, ToggleFullscreenIsConsumedBeforeTheScreenRuns) {
    RecordingScreen* screen = open(1);
    bind(TOGGLE_FULLSCREEN, 122, 0);
    press(122);
    interface.run_interface_frame();
    EXPECT_EQ(screen->seen, (std::vector<uint8_t>{0}));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages.front().kind, platform::MessageKind::DisplayToggle);
}

// With no options screen on the stack, the bound key calls open_options_screen once and no screen
// runs that frame. With an options screen (kind 1) under 3 and 4, the key removes 3 and then 4
// instead of opening another.
TEST_F(InterfaceTest, OptionsReturnsToTheOptionsScreenOrOpensOne) {
    int opened = 0;
    interface.open_options_screen = [&](Interface&) { ++opened; };
    bind(OPTIONS, 'O', 0);
    RecordingScreen* game = open(1);
    press('O');
    interface.run_interface_frame();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(game->seen.empty());  // no screen runs in that frame

    RecordingScreen* options = open(2, 1);
    open(3);
    open(4);
    press('O');
    interface.run_interface_frame();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(interface.top_screen(), options);
    EXPECT_EQ(log, (std::vector<int>{-3, -4}));  // the one directly above first
}

TEST_F(InterfaceTest, HeldRepeatCommandRepeatsAfterEachHoldInterval) {
    RecordingScreen* screen = open(1);
    bind(CURSOR_UP, '8', 0);
    bind(SELECT, 13, 0);
    auto frame_at = [&](uint32_t tick) {
        platform.tick = tick;
        interface.run_interface_frame();
    };
    // While a binding is idle, its timer is refreshed to the current tick, here 1000.
    frame_at(1000);  // idle bindings keep refreshing their timers
    platform::Message down;
    down.kind = platform::MessageKind::KeyDown;
    // Keypad 8 folds onto '8', so it drives CURSOR_UP, which is bound to '8'.
    down.key = 104;  // keypad 8, held
    shell.window_procedure(down);
    platform.hold(104, true);
    // Frames run every 10 ms, so seen[i] is the frame at 1000 + 10i. Repeats land at 1150 (the
    // refresh at 1000 plus 150) and again 150 later at 1300.
    for (uint32_t t = 1010; t <= 1400; t += 10) frame_at(t);
    int events = 0;
    for (size_t i = 0; i < screen->seen.size(); ++i)
        if (screen->seen[i]) ++events;
    // The press at 1010, then a repeat one interval after the timer's last
    // refresh (the idle frame at 1000) and one every interval after that.
    EXPECT_EQ(events, 3);
    // seen[0] is the idle frame at 1000.
    EXPECT_EQ(screen->seen[1], '8');   // frame at 1010
    EXPECT_EQ(screen->seen[15], '8');  // frame at 1150
    EXPECT_EQ(screen->seen[30], '8');  // frame at 1300

    // A key held only for a non-repeating command gives no more events.
    platform.hold(104, false);
    frame_at(1410);
    // The platform now reports the key up, so the next frame clears the shell's key_down entry.
    EXPECT_EQ(shell.input.key_down[104], 0);  // the system says it is up: forgotten
    down.key = 13;
    shell.window_procedure(down);
    platform.hold(13, true);
    size_t before = screen->seen.size();
    for (uint32_t t = 1420; t <= 2000; t += 10) frame_at(t);
    int select_events = 0;
    for (size_t i = before; i < screen->seen.size(); ++i) select_events += screen->seen[i] == 13;
    // Enter, bound to SELECT, is held from 1420 to 2000, yet only the press itself becomes an
    // event.
    EXPECT_EQ(select_events, 1);
}

// 'J' is bound with shift. Held without shift, it never repeats and its timer keeps refreshing, up
// to 500. Once shift is held, nothing comes at 510, and one shifted event comes at 650, 150 after
// that refresh.
TEST_F(InterfaceTest, LetterRepeatsOnlyWhileShiftMatches) {
    open(1);
    bind(STANDARDSCROLL_DOWN, 'J', 1);
    shell.input.key_down['J'] = 1;
    platform.hold('J', true);
    platform.tick = 0;
    interface.repeat_scan();
    platform.tick = 500;
    interface.repeat_scan();
    EXPECT_TRUE(interface.event_queue.empty());  // Shift is up: no repeat
    platform.hold(core::VKEY_SHIFT, true);
    platform.tick = 510;
    interface.repeat_scan();  // the timer was refreshed while the binding was idle
    EXPECT_TRUE(interface.event_queue.empty());
    platform.tick = 650;
    interface.repeat_scan();
    ASSERT_EQ(interface.event_queue.size(), 1u);
    EXPECT_EQ(interface.event_queue.front().shift, 1);
}

// The first repeat waits the hold interval; then the repeat rate, when set,
// paces the rest; a release starts the wait over.
TEST_F(InterfaceTest, RepeatRateFollowsTheFirstRepeat) {
    // With the hold interval at 150, a repeat rate of 0 repeats every 150 (150, 300). A rate of 50
    // repeats at 150 and then every 50 up to 300. A rate of 200 puts its second repeat at 350,
    // past the last scan at 340.
    struct Case {
        int32_t repeat_ms;
        std::vector<uint32_t> repeats;  // ticks of the frames that queue an event
    };
    for (const Case& c : {Case{0, {150, 300}}, Case{50, {150, 200, 250, 300}}, Case{200, {150}}}) {
        SCOPED_TRACE(c.repeat_ms);
        // The queue is cleared for each case, so events left over from the previous case are not
        // counted.
        interface.event_queue.clear();
        interface.key_hold_ms = 150;
        interface.key_repeat_ms = c.repeat_ms;
        bind(CURSOR_UP, '8', 0);
        std::vector<uint32_t> seen;
        auto scan = [&](uint32_t t) {
            platform.tick = t;
            const size_t before = interface.event_queue.size();
            interface.repeat_scan();
            if (interface.event_queue.size() > before) seen.push_back(t);
        };
        shell.input.key_down['8'] = 0;
        platform.hold('8', false);
        // The scan with the key up starts the timer at 0, so the first repeat falls at 150.
        scan(0);  // idle: the timer starts here
        shell.input.key_down['8'] = 1;
        platform.hold('8', true);
        for (uint32_t t = 10; t <= 340; t += 10) scan(t);
        EXPECT_EQ(seen, c.repeats);
        // Released and held again: the hold interval comes first once more.
        shell.input.key_down['8'] = 0;
        platform.hold('8', false);
        // The release at 350 restarts the timer, so the next repeat waits the full hold interval
        // and lands at 500.
        scan(350);
        shell.input.key_down['8'] = 1;
        platform.hold('8', true);
        seen.clear();
        for (uint32_t t = 360; t <= 500; t += 10) scan(t);
        EXPECT_EQ(seen, std::vector<uint32_t>{500});
    }
}

// Two repeating commands on '8', and keypad 8 folding onto '8', still yield a single event at 500.
// Once 99 more fill the queue to 100, the scan at 1000 adds nothing.
TEST_F(InterfaceTest, RepeatedEventsRespectTheQueueLimit) {
    bind(CURSOR_UP, '8', 0);
    bind(CURSOR_LEFT, '8', 0);  // two repeat commands on one key: one event
    shell.input.key_down['8'] = 1;
    shell.input.key_down[104] = 1;  // and keypad 8, folding to the same key
    platform.hold('8', true);
    platform.hold(104, true);
    platform.tick = 500;
    interface.repeat_scan();
    EXPECT_EQ(interface.event_queue.size(), 1u);
    for (int i = 0; i < 99; ++i) interface.event_queue.push_back({'Q', 0, 0});
    platform.tick = 1000;
    interface.repeat_scan();
    EXPECT_EQ(interface.event_queue.size(), 100u);
}

// Each case gives a start selection, an inclusive range, a page size, a scroll flag, the command
// to send and the expected result.
struct MenuCase {
    int32_t from, min, max, page;
    bool scroll;
    int16_t command;
    int32_t to;
};

TEST_F(InterfaceTest, MenuMoveWrapsStepsAndClampsPages) {
    bind(STANDARDSCROLL_UP, '8', 0);
    bind(STANDARDSCROLL_DOWN, '2', 0);
    bind(STANDARDSCROLL_PAGEUP, '9', 0);
    bind(STANDARDSCROLL_PAGEDOWN, '3', 0);
    const uint8_t keys[] = {'8', '2', '9', '3'};
    // Without scroll, single steps wrap at both ends (0 up gives 2), while page moves clamp, or
    // wrap only from the end itself (1 page up gives 0, 0 page up gives 2, 70 page down gives 82,
    // 82 page down gives 0). With scroll, 3 page up clamps to 0.
    for (MenuCase c : {
             MenuCase{0, 0, 2, 21, false, STANDARDSCROLL_UP, 2},
             MenuCase{2, 0, 2, 21, false, STANDARDSCROLL_DOWN, 0},
             MenuCase{0, 0, 2, 21, false, STANDARDSCROLL_PAGEUP, 2},
             MenuCase{1, 0, 2, 21, false, STANDARDSCROLL_PAGEUP, 0},
             MenuCase{82, 0, 82, 21, false, STANDARDSCROLL_PAGEDOWN, 0},
             MenuCase{70, 0, 82, 21, false, STANDARDSCROLL_PAGEDOWN, 82},
             MenuCase{25, 0, 50, 20, true, STANDARDSCROLL_PAGEDOWN, 31},
             MenuCase{3, 0, 50, 20, true, STANDARDSCROLL_PAGEUP, 0},
             MenuCase{5, 0, 50, 20, true, STANDARDSCROLL_DOWN, 6},
         }) {
        // The page commands are expected to sit two places further from STANDARDSCROLL_UP than
        // their index in keys.
        set_event(keys[c.command - STANDARDSCROLL_UP - (c.command >= STANDARDSCROLL_PAGEUP ? 2 : 0)], 0, 0);
        int32_t selection = c.from;
        bool changed = interface.menu_move(selection, c.min, c.max, c.page, c.scroll);
        EXPECT_EQ(selection, c.to) << c.from << " command " << c.command;
        // The returned flag must be true exactly when the selection moved.
        EXPECT_EQ(changed, c.to != c.from);
    }
    // '5' is bound to no scroll command here, so menu_move leaves the selection alone and returns
    // false.
    set_event('5', 0, 0);
    int32_t selection = 1;
    EXPECT_FALSE(interface.menu_move(selection, 0, 2, 21, false));
}

TEST_F(InterfaceTest, PointerCellAndPress) {
    shell.input.viewport_width = 640;
    shell.input.viewport_height = 300;
    // No pointer has been reported yet, so the pointer cell's column is -1.
    EXPECT_EQ(interface.pointer_cell().column, -1);
    platform::Message move;
    move.kind = platform::MessageKind::MouseMove;
    move.x = 639;
    move.y = 299;
    shell.window_procedure(move);
    // The window's far corner pixel maps to the last cell, column 79 and row 24.
    EXPECT_EQ(interface.pointer_cell().column, 79);
    EXPECT_EQ(interface.pointer_cell().row, 24);
    move.x = 7;
    move.y = 11;
    shell.window_procedure(move);
    EXPECT_EQ(interface.pointer_cell().column, 0);
    EXPECT_EQ(interface.pointer_cell().row, 0);
    EXPECT_FALSE(interface.pointer_pressed());
    platform::Message button;
    button.kind = platform::MessageKind::LeftButtonDown;
    shell.window_procedure(button);
    EXPECT_TRUE(interface.pointer_pressed());
    platform::Message leave;
    leave.kind = platform::MessageKind::MouseLeave;
    shell.window_procedure(leave);
    // Leaving the window clears both the press and the pointer's cell.
    EXPECT_FALSE(interface.pointer_pressed());
    EXPECT_EQ(interface.pointer_cell().column, -1);
}

// A back end of cells names the cell: the pointer is at its centre in the
// viewport's pixels (where its picture is drawn), whatever the viewport.
TEST_F(InterfaceTest, APointerCellIsAtTheCentreOfItsCell) {
    // The pointer is put at the cell's centre, truncated. At 640 x 300, column 79 gives 636, and
    // at 1000 x 700, column 3 gives 43 and row 5 gives 154. The maximum-size case only comes out
    // exact if the arithmetic does not overflow 32 bits.
    const struct {
        int width, height, column, row, x, y;
    } cases[] = {
        {640, 300, 0, 0, 4, 6},
        {640, 300, 79, 24, 636, 294},
        {640, 300, 40, 12, 324, 150},
        {1000, 700, 3, 5, 43, 154},
        {2147483647, 2147483647, 79, 24, 2134061874, 2104533974},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        shell.input.viewport_width = c.width;
        shell.input.viewport_height = c.height;
        platform::Message move;
        move.kind = platform::MessageKind::PointerCell;
        move.x = c.column;
        move.y = c.row;
        shell.window_procedure(move);
        EXPECT_EQ(shell.input.pointer_x, c.x);
        EXPECT_EQ(shell.input.pointer_y, c.y);
        EXPECT_EQ(interface.pointer_cell().column, c.column);
        EXPECT_EQ(interface.pointer_cell().row, c.row);
    }
    // A cell off the grid is off the window.
    platform::Message off;
    off.kind = platform::MessageKind::PointerCell;
    // 80 is one past the last column, so the pointer counts as off the window.
    off.x = 80;
    shell.window_procedure(off);
    EXPECT_EQ(interface.pointer_cell().column, -1);
}

// After a pointer move the system cursor shows. Setting pointer_picture hides it from the next
// frame, and once the pointer leaves the window it shows again even with the picture on.
TEST_F(InterfaceTest, SystemCursorFollowsThePointerPictureSetting) {
    open(1);
    platform::Message move;
    move.kind = platform::MessageKind::MouseMove;
    shell.window_procedure(move);
    interface.run_interface_frame();
    EXPECT_TRUE(platform.cursor_visible);
    interface.pointer_picture = true;
    interface.run_interface_frame();
    EXPECT_FALSE(platform.cursor_visible);
    platform::Message leave;
    leave.kind = platform::MessageKind::MouseLeave;
    shell.window_procedure(leave);
    interface.run_interface_frame();
    EXPECT_TRUE(platform.cursor_visible);
}

}  // namespace
}  // namespace bm
