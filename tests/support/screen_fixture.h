#pragma once
// A screen's surroundings without the program: a grid, an interface reading
// an input record the test fills, silent sound, a clock the test sets and a
// display that writes down what it is asked.

#include <string>
#include <vector>

#include "core/random.h"
#include "interface/display_controls.h"
#include "interface/input_record.h"
#include "interface/interface.h"
#include "interface/screen_context.h"
#include "render/screen_buffer.h"
#include "sound/sound_requests.h"
#include "sound/sound_system.h"
#include "support/fake_platform.h"

namespace test_support {

class RecordingDisplay final : public bm::DisplayControls {
public:
    void toggle_fullscreen() override { calls.push_back("toggle"); }
    void draw_pointer(int32_t x, int32_t y) override {
        calls.push_back("pointer " + std::to_string(x) + " " + std::to_string(y));
    }
    void show_system_cursor(bool visible) override { cursor_visible = visible; }
    void draw_picture(int32_t picture, int32_t x, int32_t y) override {
        calls.push_back("picture " + std::to_string(picture) + " " + std::to_string(x) + " " + std::to_string(y));
    }

    std::vector<std::string> calls;
    bool cursor_visible = true;
};

struct ScreenFixture {
    ScreenFixture() {
        screen.set_clip(0, bm::ScreenBuffer::COLUMNS - 1, 0, bm::ScreenBuffer::ROWS - 1);
        input.viewport_width = 640;
        input.viewport_height = 300;
    }
    // The pointer over the middle of a cell of a 640 × 300 surface.
    void point_at(int column, int row) {
        input.pointer_x = column * 8 + 4;
        input.pointer_y = row * 12 + 6;
        input.pointer_inside = 1;
    }
    // Binds a command to a key without Shift.
    void bind(int16_t command, uint8_t key) {
        interface.bindings[command].key = key;
        interface.bindings[command].shift = 0;
    }

    FakePlatform platform;
    bm::InputRecord input;
    RecordingDisplay display;
    bm::Interface interface { input, platform, display };
    bm::ScreenBuffer screen;
    bm::RandomGenerator random;
    bm::SoundSystem sound{platform.audio()};
    bm::SoundRequests sounds{sound, random};
    bm::ScreenContext context{screen, interface, sound, sounds, platform};
};

}  // namespace test_support
