// A replay watched from inside a running game leaves that game's window,
// display, drawing and sound device alone; watched on its own, it passes
// them on as ever.

#include <gtest/gtest.h>

#include "record/replayer.h"
#include "support/fake_platform.h"

namespace {

struct IdlePresenter final : platform::FramePresenter {
    void window_opened(platform::Graphics&) override {}
    void window_closing(platform::Graphics&) override {}
    bool draw(const platform::Frame&, platform::Graphics&) override { return false; }
};

struct PresenterSpy final : test_support::FakePlatform {
    void set_frame_presenter(platform::FramePresenter* presenter) override {
        ++presenters_set;
        last = presenter;
    }
    void restore_display_mode() override { ++restores; }
    bool change_display_mode(int, int, int) override {
        ++mode_changes;
        return true;
    }
    int presenters_set = 0, mode_changes = 0;
    platform::FramePresenter* last = nullptr;
};

TEST(ReplayInsideGame, TheGamesWindowDisplayDrawingAndSoundStayItsOwn) {
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside a game" : "on its own");
        PresenterSpy real;
        ASSERT_TRUE(real.create_window({}));  // the running game's window
        // The recorded game was given its display mode.
        bm::record::Recording recording;
        bm::record::Event had;
        had.kind = bm::record::EventKind::Answer;
        had.value = 1;
        bm::record::EventEncoder().encode(had, recording.bytes);
        recording.end = recording.bytes.size();
        bm::record::ReplayPlatform replay(real, recording, nullptr);
        if (inside) replay.watch_inside_game();

        IdlePresenter presenter;
        replay.set_frame_presenter(&presenter);
        EXPECT_EQ(real.presenters_set, inside ? 0 : 1);
        EXPECT_TRUE(replay.create_window({}));
        EXPECT_EQ(real.windows_created, inside ? 1 : 2);
        EXPECT_TRUE(replay.change_display_mode(640, 480, 32));
        replay.restore_display_mode();
        EXPECT_EQ(real.mode_changes, inside ? 0 : 1);
        EXPECT_EQ(real.restores, inside ? 0 : 1);
        EXPECT_EQ(&replay.audio() == &real.audio(), !inside);
        replay.destroy_window();
        EXPECT_EQ(real.has_window(), inside);
    }
}

}  // namespace
