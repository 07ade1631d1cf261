// The viewer in a real window: what it shows at the end of a recording and
// after going back into it, read back from the window's own pixels. (Going
// back plays the game again on the window the viewer keeps; the game begun
// again once drew nothing but its bar there.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/recorded_run.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"

namespace {

constexpr int KEY_ESCAPE = 27, KEY_END = 35, KEY_LEFT = 37, KEY_G = 71, KEY_ENTER = 13;

// Presses the viewer's keys, each a few frames after the picture of the
// last press was drawn, and keeps the picture of the first frame drawn
// after each press.
class ViewerSpy final : public test_support::WindowSpyPlatform {
public:
    ViewerSpy(platform::Platform& real, std::vector<std::vector<int>> presses)
        : WindowSpyPlatform(real, 20000), presses_(std::move(presses)) {}

    void frame_started() override {
        if (next_ < presses_.size() && !wanted_ && frames >= drawn_frame_ + 20) {
            for (int key : presses_[next_]) {
                platform::Message message;
                message.kind = platform::MessageKind::KeyDown;
                message.key = key;
                real_.post_message(message);
            }
            ++next_;
            wanted_ = true;
        }
        WindowSpyPlatform::frame_started();
    }
    void frame_drawn() override {
        if (!wanted_) return;
        wanted_ = false;
        take_picture();
        pictures.push_back(pixels);
        drawn_at.push_back(frames);
        drawn_frame_ = frames;
    }
    void stop() override {
        platform::Message message;
        message.kind = platform::MessageKind::KeyDown;
        message.key = KEY_ESCAPE;
        real_.post_message(message);
    }

    std::vector<std::vector<uint8_t>> pictures;
    std::vector<int> drawn_at;  // the frame of each picture

private:
    std::vector<std::vector<int>> presses_;
    size_t next_ = 0;
    int drawn_frame_ = 0;
    bool wanted_ = false;
};

// Pixels above the bottom row that are not black: the cave or the title drawn.
size_t lit_above_bottom_row(const std::vector<uint8_t>& rgba, int width, int height) {
    size_t lit = 0;
    const int rows = height - height / 25;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            lit += p[0] > 40 || p[1] > 40 || p[2] > 40;
        }
    return lit;
}

TEST(ReplayWindow, TheEndAndEveryTurnGoneBackToAreDrawn) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    std::string script = "frames 2\nclick 38 18\nframes 2\ntext Drawn\nkey ENTER\nframes 12\n";
    for (int i = 0; i < 30; ++i) script += "key 5\nframes 2\n";
    ASSERT_EQ(sandbox.run(script, "--seed 4 --record game.bmrec").status, 0);
    bm::record::Header header;
    size_t body = 0;
    ASSERT_EQ(bm::record::decode_header(sandbox.dir().read("game.bmrec"), header, body),
              bm::record::HeaderStatus::Read);
    bm::record::Recording recording;
    ASSERT_EQ(bm::record::read_recording("game.bmrec", header.game_version, recording), "");

    // The end (the recorded game's end keeps the window), one turn back, then turn 0.
    ViewerSpy spy(*real, {{KEY_END}, {KEY_LEFT}, {KEY_G, '0', KEY_ENTER}, {KEY_ESCAPE}});
    bm::play_recording(spy, recording, true, nullptr);
    std::string when;
    for (int frame : spy.drawn_at) when += std::to_string(frame) + " ";
    ASSERT_GE(spy.pictures.size(), 3u) << "pictures at frames " << when << "of " << spy.frames;
    const char* names[] = {"the end", "one turn back", "turn 0"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(spy.pictures[i].size(), size_t(spy.width) * spy.height * 4);
        // Far more than a bar's worth: the game's own screen is there.
        EXPECT_GT(lit_above_bottom_row(spy.pictures[i], spy.width, spy.height), size_t(spy.width) * spy.height / 50);
    }
}

}  // namespace
