// The whole game in a real window: the title screen drawn through OpenGL from
// our font and pictures, and the window's close button quitting it.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/graphics.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/game.h"
#include "support/run_game.h"

namespace {

// Passes everything to the real back end; on the chosen swap it keeps the
// picture (read from the back buffer before the swap) and asks the window
// to close.
class ScreenshotPlatform final : public platform::Platform {
public:
    ScreenshotPlatform(platform::Platform& real, int shot_at) : real_(real), shot_at_(shot_at) {}

    bool create_window(const platform::WindowRequest& r) override { return real_.create_window(r); }
    void destroy_window() override { real_.destroy_window(); }
    bool has_window() const override { return real_.has_window(); }
    void minimise_window() override { real_.minimise_window(); }
    void swap_buffers() override {
        if (++swaps == shot_at_) {
            width = viewport_width;
            height = viewport_height;
            real_.graphics().read_pixels(0, 0, width, height, pixels);
            post_close();
        }
        real_.swap_buffers();
    }
    void post_close() {
        platform::Message close;
        close.kind = platform::MessageKind::Close;
        real_.post_message(close);
    }
    platform::Graphics& graphics() override { return real_.graphics(); }
    bool change_display_mode(int w, int h, int b) override { return real_.change_display_mode(w, h, b); }
    void restore_display_mode() override { real_.restore_display_mode(); }
    bool peek_message(platform::Message& out) override {
        bool got = real_.peek_message(out);
        if (got && out.kind == platform::MessageKind::SizeRestored) {
            viewport_width = out.x;
            viewport_height = out.y;
        }
        return got;
    }
    void wait_message() override { real_.wait_message(); }
    void post_message(const platform::Message& m) override { real_.post_message(m); }
    uint16_t key_state(int key) override { return real_.key_state(key); }
    uint32_t tick_count() override { return real_.tick_count(); }
    int64_t counter() override { return real_.counter(); }
    int64_t counter_frequency() override { return real_.counter_frequency(); }
    void sleep_ms(uint32_t ms) override { real_.sleep_ms(ms); }
    uint32_t seed_tick_count() override { return real_.seed_tick_count(); }
    void frame_started() override {
        // Never wait for ever on a picture that does not come.
        if (++frames == 500) post_close();
        real_.frame_started();
    }
    void message_box(const std::string& c, const std::string& t) override { boxes.push_back(c + ": " + t); }
    platform::Answer ask_yes_no(const std::string& c, const std::string& t) override {
        boxes.push_back(c + ": " + t);
        return platform::Answer::No;
    }
    void show_system_cursor(bool visible) override { real_.show_system_cursor(visible); }
    void show_cells(const platform::CellGrid& grid) override { real_.show_cells(grid); }
    platform::AudioDevice& audio() override { return real_.audio(); }

    int swaps = 0, frames = 0, width = 0, height = 0;
    int viewport_width = 1280, viewport_height = 600;
    std::vector<uint8_t> pixels;  // RGBA, top row first
    std::vector<std::string> boxes;

private:
    platform::Platform& real_;
    int shot_at_;
};

struct Rgb {
    int r, g, b;
};

Rgb pixel(const ScreenshotPlatform& shot, int x, int y) {
    const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// Counts the pixels of one colour in a text cell of the 80 × 25 grid.
int cell_pixels(const ScreenshotPlatform& shot, int column, int row, Rgb colour) {
    const int cw = shot.width / 80, ch = shot.height / 25;
    int count = 0;
    for (int y = row * ch; y < (row + 1) * ch; ++y)
        for (int x = column * cw; x < (column + 1) * cw; ++x) {
            Rgb p = pixel(shot, x, y);
            count += p.r == colour.r && p.g == colour.g && p.b == colour.b;
        }
    return count;
}

TEST(GameWindow, TitleScreenIsDrawnAndTheCloseButtonQuits) {
    std::string error;
    auto real = platform::make_sdl_platform(error);
    if (!real) GTEST_SKIP() << error;
    test_support::GameSandbox sandbox;
    sandbox.dir().write("data/init/init.txt", "[WINDOWED:YES][SOUND:OFF]\n[WINDOWEDX:1280]\n[WINDOWEDY:600]\n");
    ScreenshotPlatform shot(*real, 1);  // an idle title screen is drawn once
    bm::Game game(shot, "");
    EXPECT_EQ(game.run(), 0);  // the close request arrived as Escape: the title quits
    EXPECT_TRUE(shot.boxes.empty());
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 600);
    ASSERT_EQ(shot.pixels.size(), 1280u * 600u * 4u);

    // Menu text in light grey glyphs of our font on black, 16 × 24 cells.
    const Rgb grey{192, 192, 192}, black{0, 0, 0}, dark_grey{128, 128, 128};
    for (int column = 38; column < 42; ++column) {
        EXPECT_GT(cell_pixels(shot, column, 18, grey), 20) << "Play, column " << column;
        EXPECT_GT(cell_pixels(shot, column, 18, black), 100);
    }
    EXPECT_GT(cell_pixels(shot, 0, 24, dark_grey), 20);  // "Version 1.02"
    EXPECT_EQ(cell_pixels(shot, 10, 18, black), 16 * 24);  // nothing beside the menu

    // The title picture, 256 pixels wide and centred from the top edge.
    int lit = 0, outside = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 1280; ++x) {
            Rgb p = pixel(shot, x, y);
            bool any = p.r || p.g || p.b;
            if (x >= 512 && x < 768) lit += any;
            else outside += any;
        }
    }
    EXPECT_GT(lit, 2000);
    EXPECT_EQ(outside, 0);
}

}  // namespace
