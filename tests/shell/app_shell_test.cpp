#include "shell/app_shell.h"

#include <gtest/gtest.h>

#include <functional>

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
    bool start_up() override { return start_ok; }
    bool run_interface_frame() override { return frame ? frame(frames++) : true; }
    std::function<bool(int)> frame;
    int frames = 0;
    bool start_ok = true;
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

TEST_F(AppShellTest, MinimisedWindowRunsNoFrames) {
    ScriptedHooks hooks;
    hooks.frame = [](int) { return false; };
    shell.running = 1;
    shell.window.active = 1;
    platform.messages.push_back(message(MessageKind::SizeMinimised));
    for (int i = 0; i < 6; ++i) {
        platform.now += 100;
        shell.pump_once(hooks);
    }
    EXPECT_EQ(hooks.frames, 0);
    EXPECT_EQ(platform.waits, 5);  // blocked for a message instead

    Message restored = message(MessageKind::SizeRestored);
    restored.x = 800;
    restored.y = 600;
    shell.window_procedure(restored);
    EXPECT_EQ(shell.input.viewport_width, 800);
    platform.now += 100;
    shell.pump_once(hooks);
    EXPECT_EQ(hooks.frames, 1);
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

TEST_F(AppShellTest, RenderOnlyAfterAPresent) {
    shell.render_frame();
    EXPECT_FALSE(shell.render_needed());
    platform::Cell cells[2000] = {};
    shell.present_cells({cells, 80, 25});
    EXPECT_TRUE(shell.render_needed());
    shell.render_frame();
    EXPECT_FALSE(shell.render_needed());
}

}  // namespace
}  // namespace bm
