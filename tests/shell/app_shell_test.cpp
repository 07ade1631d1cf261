#include "shell/app_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/fake_platform.h"

namespace bm {
namespace {

using platform::Message;
using platform::MessageKind;

Message message(MessageKind kind, int key = 0) {
    Message m;
    m.kind = kind;
    m.key = key;
    return m;
}

// Hooks whose frames run a test-supplied body; the run ends when it says so.
struct ScriptedHooks : ShellHooks {
    bool start_up() override {
        if (start_up_hook) start_up_hook();
        return start_ok;
    }
    std::function<void()> start_up_hook;
    bool run_interface_frame() override { return frame ? frame(frames++) : true; }
    platform::CellGrid frame_grid() override { return {cells.data(), 80, 25}; }
    bool frame_was_quiet() override { return quiet; }
    std::function<bool(int)> frame;
    int frames = 0;
    bool start_ok = true;
    bool quiet = false;
    std::vector<platform::Cell> cells = std::vector<platform::Cell>(2000);
};

class AppShellTest : public ::testing::Test {
protected:
    AppShellTest() : shell(platform, "") {}
    test_support::FakePlatform platform;
    AppShell shell;
};

TEST_F(AppShellTest, KeyQueueHoldsAHundredPresses) {
    for (int i = 1; i <= 101; ++i) shell.input.push_key_event(i, 0, 0);
    EXPECT_EQ(shell.input.pop_key_event().key_code, 1);
    shell.input.push_key_event(200, 1, 1);  // room again after one was taken
    for (int i = 2; i <= 100; ++i) EXPECT_EQ(shell.input.pop_key_event().key_code, i);
    PendingKey last = shell.input.pop_key_event();
    EXPECT_EQ(last.key_code, 200);
    EXPECT_EQ(last.shift_state, 1);
    EXPECT_EQ(shell.input.pop_key_event().key_code, 0);
}

TEST_F(AppShellTest, WindowMessagesBecomeKeyAndPointerState) {
    shell.window_procedure(message(MessageKind::Close));
    Message held = message(MessageKind::KeyDown, 'A');
    held.shift_state = 1;
    shell.window_procedure(held);
    held.repeat = true;  // the system's auto-repeat is not queued
    shell.window_procedure(held);
    shell.window_procedure(message(MessageKind::KeyDown, 300));  // beyond the key table
    PendingKey close = shell.input.pop_key_event();
    EXPECT_EQ(close.key_code, 27);
    EXPECT_EQ(close.shift_state, 0);
    EXPECT_EQ(close.caps_state, 0);
    EXPECT_EQ(shell.input.pop_key_event().key_code, 'A');
    EXPECT_EQ(shell.input.pop_key_event().key_code, 0);
    EXPECT_EQ(shell.input.key_down['A'], 1);
    shell.window_procedure(message(MessageKind::KeyUp, 'A'));
    EXPECT_EQ(shell.input.key_down['A'], 0);
    shell.window_procedure(message(MessageKind::KeyDown, 'B'));
    shell.window_procedure(message(MessageKind::KillFocus));
    EXPECT_EQ(shell.input.key_down['B'], 0);
}

// What the frames see of the left button, for presses and releases sent
// before each frame (a tap puts both before one frame).
TEST_F(AppShellTest, EveryPressReachesOneFrameEvenWhenReleasedBeforeIt) {
    struct Case {
        const char* name;
        std::vector<std::vector<MessageKind>> before_frame;
        std::vector<int> seen;
    };
    const MessageKind down = MessageKind::LeftButtonDown, up = MessageKind::LeftButtonUp;
    const Case cases[] = {
        {"tap", {{down, up}, {}, {}}, {1, 0, 0}},
        {"held over two frames", {{down}, {}, {up}, {}}, {1, 1, 0, 0}},
        {"two taps in one frame", {{down, up, down, up}, {}}, {1, 0}},
        {"tap, then pressed again", {{down, up, down}, {}, {up}}, {1, 1, 0}},
        {"tap, then the pointer leaves", {{down, up, MessageKind::MouseLeave}, {}}, {0, 0}},
    };
    for (const Case& c : cases) {
        test_support::FakePlatform fake;
        AppShell tapped(fake, "");
        ScriptedHooks hooks;
        std::vector<int> seen;
        hooks.frame = [&](int n) {
            seen.push_back(tapped.input.left_button);
            if (static_cast<size_t>(n) + 1 >= c.before_frame.size()) return true;
            for (MessageKind kind : c.before_frame[static_cast<size_t>(n) + 1]) tapped.window_procedure(message(kind));
            return false;
        };
        for (MessageKind kind : c.before_frame[0]) tapped.window_procedure(message(kind));
        tapped.run(hooks);
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST_F(AppShellTest, SlowFrameIsNotFollowedByCatchUpFrames) {
    ScriptedHooks hooks;
    std::vector<int64_t> starts;
    hooks.frame = [&](int n) {
        starts.push_back(platform.now);
        if (n == 0) platform.now += 30;  // a 30 ms frame
        return n == 3;
    };
    shell.run(hooks);
    ASSERT_EQ(starts.size(), 4u);
    // 1000 counts a second: a frame is due once more than 10 have passed since
    // the previous frame's logic ended.
    EXPECT_EQ(starts[1] - (starts[0] + 30), 11);
    EXPECT_EQ(starts[2] - starts[1], 11);
}

TEST_F(AppShellTest, MinimisedWindowRunsNoFramesAndWaitsForAMessage) {
    ScriptedHooks hooks;
    hooks.frame = [](int) { return false; };
    shell.running = 1;
    shell.window.active = 1;
    platform.messages.push_back(message(MessageKind::SizeMinimised));
    std::vector<uint32_t> waits;
    for (int i = 0; i < 6; ++i) {
        platform.now += 100;
        waits.push_back(shell.pump_once(hooks).wait_ms);
    }
    EXPECT_EQ(hooks.frames, 0);
    const uint32_t message_only = platform::WAIT_FOR_MESSAGE;
    EXPECT_EQ(waits, (std::vector<uint32_t>{0, message_only, message_only, message_only, message_only, message_only}));

    Message restored = message(MessageKind::SizeRestored);
    restored.x = 800;
    restored.y = 600;
    shell.window_procedure(restored);
    EXPECT_EQ(shell.input.viewport_width, 800);
    platform.now += 100;
    EXPECT_EQ(shell.pump_once(hooks).wait_ms, 10u);  // a frame ran: the next is a frame away
    EXPECT_EQ(hooks.frames, 1);
    EXPECT_EQ(platform.wait_calls, 0);
}

// Frames that change nothing (no message, no key held, the same screen, and
// quiet by the hooks' word) come every 10 ms for a second, then every 80 ms
// until something happens; a message brings the next frame at the usual
// time. Anything that is not quiet keeps them at 10 ms.
TEST_F(AppShellTest, QuietFramesLetTheLoopIdleUntilAMessage) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHooks&, AppShell&, int)> each_frame;
        bool idles;
    };
    const Case cases[] = {
        {"quiet", [](ScriptedHooks&, AppShell&, int) {}, true},
        {"the hooks drew or asked for something", [](ScriptedHooks& hooks, AppShell&, int) { hooks.quiet = false; },
         false},
        {"the screen changed",
         [](ScriptedHooks& hooks, AppShell&, int n) { hooks.cells[size_t(n) % 2000].glyph = uint8_t(n); }, false},
        {"a key is held", [](ScriptedHooks&, AppShell& shell, int) { shell.input.key_down[65] = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::FakePlatform fake;
        AppShell idle_shell(fake, "");
        ScriptedHooks hooks;
        hooks.quiet = true;
        std::vector<int64_t> starts;
        hooks.frame = [&](int n) {
            c.each_frame(hooks, idle_shell, n);
            starts.push_back(fake.now);
            return false;
        };
        idle_shell.running = 1;
        idle_shell.window.active = 1;
        bool pressed = false;
        while (starts.size() < 160) {
            const uint32_t wait = idle_shell.pump_once(hooks).wait_ms;
            ASSERT_NE(wait, platform::WAIT_FOR_MESSAGE);
            if (starts.size() == 151 && !pressed) {
                // A key 30 ms into the wait after frame 150 ends the wait.
                pressed = true;
                fake.now += 30;
                fake.post_message(message(MessageKind::KeyDown, 'A'));
                continue;
            }
            fake.now += wait;
        }
        // Gap i runs from frame i to frame i + 1; the first frame's screen
        // is new, so the hundred quiet frames are frames 1 to 100.
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            const bool idle = c.idles && i >= 100 && i < 150;
            // The key's frame comes as it is handled, not when the idle wait would end.
            EXPECT_EQ(starts[i + 1] - starts[i], i == 150 ? 30 : idle ? 81 : 11) << "gap " << i;
        }
    }
}

// A step does its part and says how long nothing is due, never waiting
// itself: the start-up, each window (the display toggle re-creates it across
// steps), each message and each frame. The driver here moves the clock on.
TEST_F(AppShellTest, StepsNeverWaitAndSayWhenTheNextIsDue) {
    ScriptedHooks hooks;
    bool started = false;
    hooks.start_up_hook = [&] { started = true; };
    hooks.frame = [&](int n) {
        if (n == 0) shell.request_display_toggle();
        return n == 3;
    };
    shell.fullscreen = 0;

    StepResult first = shell.step(hooks);
    EXPECT_TRUE(started);
    EXPECT_EQ(platform.windows_created, 0);
    EXPECT_FALSE(first.finished);
    EXPECT_EQ(first.wait_ms, 0u);

    int steps = 1;
    uint32_t longest = 0;
    for (StepResult result = first; !result.finished; ++steps) {
        ASSERT_LT(steps, 1000);
        ASSERT_NE(result.wait_ms, platform::WAIT_FOR_MESSAGE);
        longest = std::max(longest, result.wait_ms);
        platform.now += result.wait_ms;
        result = shell.step(hooks);
    }
    EXPECT_EQ(platform.wait_calls, 0);
    EXPECT_EQ(hooks.frames, 4);
    EXPECT_EQ(platform.windows_created, 2);
    EXPECT_FALSE(platform.window_open);
    EXPECT_EQ(longest, 10u);                  // never longer than a frame
    EXPECT_TRUE(shell.step(hooks).finished);  // and stays finished
    EXPECT_EQ(hooks.frames, 4);
}

TEST_F(AppShellTest, DisplayToggleRecreatesTheWindowInTheOtherMode) {
    ScriptedHooks hooks;
    shell.windowed_size = {800, 400};
    shell.fullscreen_size = {1024, 768};
    hooks.frame = [&](int n) {
        if (n == 0) shell.request_display_toggle();
        return n == 2;
    };
    shell.fullscreen = 0;
    shell.run(hooks);
    EXPECT_EQ(platform.windows_created, 2);
    EXPECT_EQ(shell.fullscreen, 1);
    EXPECT_EQ(platform.last_request.width, 1024);
    EXPECT_TRUE(platform.last_request.fullscreen);
    EXPECT_EQ(shell.input.viewport_height, 768);
    EXPECT_EQ(platform.restores, 1);  // leaving the full-screen window restored the desktop
}

TEST_F(AppShellTest, FailedModeSwitchGivesACaptionedWindowOfTheFullScreenSize) {
    ScriptedHooks hooks;
    platform.mode_switch_works = false;
    shell.fullscreen = 1;
    shell.fullscreen_size = {1024, 768};
    hooks.frame = [](int) { return true; };
    shell.run(hooks);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], "Error: Mode Switch Failed.\nRunning In Windowed Mode.");
    EXPECT_FALSE(platform.last_request.fullscreen);
    EXPECT_EQ(platform.last_request.width, 1024);
    EXPECT_EQ(shell.window.fullscreen, 0);
    EXPECT_EQ(shell.fullscreen, 1);  // so the first toggle asks for windowed mode
}

TEST_F(AppShellTest, FailedWindowEndsTheProgramWithAMessage) {
    ScriptedHooks hooks;
    platform.fail_window = true;
    EXPECT_EQ(shell.run(hooks), 0);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0], "Error: Error Creating OpenGL Window");
    EXPECT_EQ(hooks.frames, 0);
}

TEST_F(AppShellTest, FailedStartUpRunsNoWindow) {
    ScriptedHooks hooks;
    hooks.start_ok = false;
    EXPECT_EQ(shell.run(hooks), 0);
    EXPECT_EQ(platform.windows_created, 0);
}

TEST_F(AppShellTest, FullScreenFocusLossRestoresTheDesktopAndMinimises) {
    shell.window.fullscreen = 1;
    Message lost = message(MessageKind::Activate);
    lost.active = 0;
    shell.window_procedure(lost);
    EXPECT_EQ(platform.restores, 1);
    EXPECT_EQ(platform.minimised, 1);
    shell.window.fullscreen = 0;
    shell.window_procedure(lost);
    EXPECT_EQ(platform.restores, 1);
}

// The back end is handed every frame: the grid as the frame left it, the
// palette, and the pictures asked for, the pointer marked; it is shown anew
// only after something was presented, and never as the program ends.
TEST_F(AppShellTest, EveryFrameIsHandedOverShownOnlyAfterAPresent) {
    shell.title_picture = 4;  // no such picture: named, without pixels
    shell.pointer_picture = 5;
    shell.input.viewport_width = 640;
    shell.input.viewport_height = 300;
    platform::Cell cells[2000] = {};
    cells[7].glyph = 'k';
    const platform::CellGrid grid{cells, 80, 25};

    shell.finish_frame(grid, false);
    ASSERT_EQ(platform.presented, 1);
    EXPECT_FALSE(platform.last_frame.show);
    EXPECT_EQ(platform.last_cells[7].glyph, 'k');
    EXPECT_EQ(platform.last_frame.palette, &shell.display.palette);

    shell.present_cells(grid);
    shell.draw_picture(shell.title_picture, 192, 0);
    shell.draw_pointer(30, 40);
    shell.finish_frame(grid, false);
    EXPECT_TRUE(platform.last_frame.show);
    EXPECT_EQ(platform.last_frame.viewport_width, 640);
    ASSERT_EQ(platform.last_pictures.size(), 2u);
    EXPECT_EQ(platform.last_pictures[0].x, 192);
    EXPECT_FALSE(platform.last_pictures[0].pointer);
    EXPECT_TRUE(platform.last_pictures[0].image.empty());
    EXPECT_NE(platform.last_pictures[0].image.id, platform.last_pictures[1].image.id);
    EXPECT_TRUE(platform.last_pictures[1].pointer);
    EXPECT_EQ(platform.last_pictures[1].y, 40);

    shell.finish_frame(grid, false);
    EXPECT_FALSE(platform.last_frame.show);
    shell.present_cells(grid);
    shell.finish_frame(grid, true);
    EXPECT_FALSE(platform.last_frame.show);
    EXPECT_EQ(platform.presented, 4);
}

}  // namespace
}  // namespace bm
