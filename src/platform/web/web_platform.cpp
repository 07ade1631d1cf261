#include "platform/web/web_platform.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>
#include <vector>

#include "platform/forwarding_platform.h"
#include "platform/later_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/web/web_page.h"

namespace platform {

namespace {

class WebPlatform final : public ForwardingPlatform {
public:
    WebPlatform(std::unique_ptr<Platform> window, bool seed_given, uint32_t seed)
        : ForwardingPlatform(*window),
          window_(std::move(window)),
          seed_given_(seed_given),
          seed_(seed),
          audio_(inner_.audio()) {}

    bool create_window(const WindowRequest& request) override {
        if (!inner_.create_window(request)) return false;
        // The browser's animation frames drive the loop (see web_page.h): a
        // page hidden or idle costs next to nothing, where the window's
        // unpaced swap would run it on a zero-delay timer.
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        return true;
    }
    LiveAbilities live_abilities() const override {
        LiveAbilities abilities = inner_.live_abilities();
        // The page decides the canvas's size (the grid's scaling in it is
        // the game's), and the browser keeps F11 (and may refuse a frame
        // full screen): the page offers its own button.
        abilities.window_size = false;
        abilities.full_screen = false;
        return abilities;
    }
    // Held by the page's tests, the tick count is theirs too.
    uint32_t tick_count() override { return web::clock_held() ? web::held_tick_count() : SDL_GetTicks(); }
    int64_t counter() override { return web::frame_counter(); }
    int64_t counter_frequency() override { return web::FRAME_COUNTER_FREQUENCY; }
    uint32_t seed_tick_count() override { return seed_given_ ? seed_ : tick_count(); }
    void frame_started() override {
        inner_.frame_started();
        web::frame_started();
    }
    void present_frame(const Frame& frame) override {
        // The page's script reads the grid as text.
        const bool cells_changed = web::keep_cells(frame.grid);
        web::frame_presented(frame.show && (cells_changed || pictures_changed(frame)));
        inner_.present_frame(frame);
        // The sounds are decoded once the page shows something (see later_audio.h).
        audio_.frame_shown();
    }
    AudioDevice& audio() override { return audio_; }

private:
    // Whether the palette or the pictures differ from the last frame's.
    bool pictures_changed(const Frame& frame) {
        std::vector<PictureSeen> seen;
        for (int i = 0; i < frame.picture_count; ++i) {
            const FramePicture& picture = frame.pictures[i];
            seen.push_back({picture.image.id, picture.image.version, picture.x, picture.y});
        }
        const Palette palette = frame.palette ? *frame.palette : Palette{};
        const bool changed = seen != pictures_ || palette != palette_;
        pictures_ = std::move(seen);
        palette_ = palette;
        return changed;
    }
    struct PictureSeen {
        uint32_t id, version;
        int x, y;
        bool operator==(const PictureSeen&) const = default;
    };

    std::unique_ptr<Platform> window_;
    std::vector<PictureSeen> pictures_;
    Palette palette_{};
    bool seed_given_ = false;
    uint32_t seed_ = 0;
    LaterAudio audio_;
};

}  // namespace

std::unique_ptr<Platform> make_web_platform(std::string& error, bool seed_given, uint32_t seed) {
    // The page's canvas is the display.
    SdlDisplay canvas;
    canvas.always_present = true;
    canvas.compatibility_profile = false;
    canvas.may_draw_without_gl = false;
    canvas.fits_onto_screen = false;
    std::unique_ptr<Platform> window = make_sdl_platform(error, seed_given, seed, canvas);
    if (!window) return nullptr;
    return std::make_unique<WebPlatform>(std::move(window), seed_given, seed);
}

}  // namespace platform
