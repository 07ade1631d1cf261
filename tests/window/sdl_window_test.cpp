// The SDL back end against a real X display (run under Xvfb); the window
// tests skip themselves when there is none. The sound tests need no display:
// they use SDL's dummy audio driver.

#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "support/temp_dir.h"

namespace {

// Defined at the end of the file: Xlib's macros (None, Bool) clash with
// names used above.
bool send_delete_window(SDL_Window* window);

using platform::Message;
using platform::MessageKind;

// Fixture holding one SDL platform per test; the tests open its window through open_window, then
// check it both through the platform's messages and directly through SDL and GL, which see the
// window via the current GL context.
class SdlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        platform_ = platform::make_sdl_platform(error);
        if (!platform_) {
            // rfind with position 0 is a prefix test: only an error starting "no display found"
            // skips the test, and any other failure to start fails it.
            if (error.rfind("no display found", 0) == 0) GTEST_SKIP() << error;
            FAIL() << error;
        }
    }

    // The 640 x 300 request is the size the drawable-size checks expect, and 320, 150, where
    // clear_and_read samples, is its centre.
    bool open_window(bool fullscreen = false) {
        platform::WindowRequest request;
        request.title = "Burrowmire";
        request.width = 640;
        request.height = 300;
        request.fullscreen = fullscreen;
        return platform_->create_window(request);
    }

    // Lets the X server deliver what the window's creation caused, and takes
    // every message that came of it.
    std::vector<Message> settle() {
        std::vector<Message> messages;
        // Five rounds of at least 20 ms each; every round empties the queue, so messages that
        // reach it between rounds are still collected.
        for (int round = 0; round < 5; ++round) {
            SDL_Delay(20);
            Message message;
            while (platform_->peek_message(message)) messages.push_back(message);
        }
        return messages;
    }

    // Takes only what is queued now, without waiting; the tests call it right after pushing events
    // into SDL's own queue.
    std::vector<Message> drain() {
        std::vector<Message> messages;
        Message message;
        while (platform_->peek_message(message)) messages.push_back(message);
        return messages;
    }

    static int count(const std::vector<Message>& messages, MessageKind kind) {
        int n = 0;
        // A bool adds as 0 or 1, so n is the number of messages of that kind.
        for (const Message& message : messages) n += message.kind == kind;
        return n;
    }

    // Found through the current GL context rather than the platform, so after destroy_window this
    // is null, as OpensAWindowThatDraws checks.
    static SDL_Window* current_window() { return SDL_GL_GetCurrentWindow(); }
    static Uint32 window_id() { return SDL_GetWindowID(current_window()); }

    // Any id may be given, including one no window has; CloseRequestArrivesOnceAndNeverAsQuit uses
    // that to check foreign events are ignored.
    static void push_window_event(Uint32 id, SDL_WindowEventID kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = kind;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // The event goes to the current window, with state following the type; repeat sets SDL's
    // auto-repeat flag, which must come out as Message::repeat. A failed ASSERT here returns only
    // from this helper.
    static void push_key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = window_id();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Clears the back buffer to a colour and reads one pixel back before the
    // swap, which shows the context really draws into this window.
    static std::array<uint8_t, 4> clear_and_read(float r, float g, float b) {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The back buffer is read before any swap, since its contents after a swap are undefined.
        glReadBuffer(GL_BACK);
        std::array<uint8_t, 4> pixel{};
        glReadPixels(320, 150, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    std::unique_ptr<platform::Platform> platform_;
};

TEST_F(SdlWindow, OpensAWindowThatDraws) {
    ASSERT_TRUE(open_window());
    ASSERT_TRUE(platform_->has_window());
    ASSERT_NE(current_window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(current_window()), "Burrowmire");
    settle();

    // The drawable, in pixels, must be exactly the requested 640 x 300, so nothing is scaled.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(current_window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 300);
    EXPECT_FALSE(SDL_GetWindowFlags(current_window()) & SDL_WINDOW_RESIZABLE);
    GLint depth_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    EXPECT_GE(depth_bits, 16);

    // Each pure colour must read 255 in its own channel and 0 in the other two, which also shows
    // the read-back channel order is RGBA.
    const std::array<std::array<float, 3>, 3> colours = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (const auto& colour : colours) {
        std::array<uint8_t, 4> pixel = clear_and_read(colour[0], colour[1], colour[2]);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_EQ(pixel[channel], colour[channel] > 0 ? 255 : 0) << "channel " << channel;
        SDL_GL_SwapWindow(current_window());
    }
    // Immediate mode is what the renderer draws with: it must exist.
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Destroying the window also leaves no current GL context, hence the null check.
    platform_->destroy_window();
    EXPECT_FALSE(platform_->has_window());
    EXPECT_EQ(current_window(), nullptr);
}

TEST_F(SdlWindow, CloseRequestArrivesOnceAndNeverAsQuit) {
    ASSERT_TRUE(open_window());
    settle();
    push_window_event(window_id(), SDL_WINDOWEVENT_CLOSE);
    std::vector<Message> messages = settle();
    // A close request is one Close and no EndSession, and the window stays open: closing is left
    // to whoever reads the messages.
    EXPECT_EQ(count(messages, MessageKind::Close), 1);
    EXPECT_EQ(count(messages, MessageKind::EndSession), 0);
    EXPECT_TRUE(platform_->has_window());

    // The close button as the X server delivers it: SDL would quit after the
    // last window's close unless told otherwise.
    ASSERT_TRUE(send_delete_window(current_window()));
    // The same holds for the close that came from the X server rather than SDL's queue.
    messages = settle();
    EXPECT_EQ(count(messages, MessageKind::Close), 1);
    EXPECT_EQ(count(messages, MessageKind::EndSession), 0);

    // Events of a window that no longer exists are not this window's.
    push_window_event(window_id() + 1000, SDL_WINDOWEVENT_CLOSE);
    // drain is enough: the pushed event is already in SDL's queue.
    EXPECT_EQ(count(drain(), MessageKind::Close), 0);
}

TEST_F(SdlWindow, KeysArriveAsVirtualKeyCodes) {
    ASSERT_TRUE(open_window());
    settle();
    push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    push_key(SDL_KEYUP, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT | KMOD_CAPS, true);
    push_key(SDL_KEYDOWN, SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE);  // no code: dropped
    push_key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT);

    std::vector<Message> keys;
    for (const Message& message : drain())
        if (message.kind == MessageKind::KeyDown || message.kind == MessageKind::KeyUp) keys.push_back(message);
    // Six presses were pushed and five are expected: the volume key has no code, so indexes 0 to 4
    // are the other presses in order.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].kind, MessageKind::KeyDown);
    EXPECT_EQ(keys[0].key, 104);
    EXPECT_FALSE(keys[0].repeat);
    // Num Lock alone counts as no shift, and Caps Lock is off here, so bit 0 of caps_state is
    // clear.
    EXPECT_EQ(keys[0].shift_state, 0);
    EXPECT_EQ(keys[0].caps_state & 1, 0);
    EXPECT_EQ(keys[1].kind, MessageKind::KeyUp);
    EXPECT_EQ(keys[1].key, 104);
    EXPECT_EQ(keys[2].key, 38);  // Num Lock off: the Up arrow
    EXPECT_EQ(keys[3].key, 65);
    // The shifted, caps-locked, auto-repeated letter key: its repeat flag and both modifier states
    // must come through.
    EXPECT_TRUE(keys[3].repeat);
    EXPECT_NE(keys[3].shift_state, 0);
    EXPECT_EQ(keys[3].caps_state & 1, 1);
    EXPECT_EQ(keys[4].key, 121);
    EXPECT_NE(keys[4].shift_state, 0);

    // Lock keys report their state in bit 0, as GetKeyState does.
    SDL_Keymod saved = SDL_GetModState();
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_CAPS));
    // With only Caps Lock set, only VKEY_CAPITAL reports bit 0; with only Num Lock set, only the
    // other lock key does.
    EXPECT_EQ(platform_->key_state(core::VKEY_CAPITAL) & 1, 1);
    EXPECT_EQ(platform_->key_state(144) & 1, 0);
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_NUM));
    EXPECT_EQ(platform_->key_state(core::VKEY_CAPITAL) & 1, 0);
    EXPECT_EQ(platform_->key_state(144) & 1, 1);
    SDL_SetModState(saved);
}

TEST_F(SdlWindow, PointerAndButtons) {
    ASSERT_TRUE(open_window());
    settle();
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_id();
    // 639, 299 is the last pixel of the 640 x 300 window, so coordinates must pass through
    // unchanged at the very edge.
    event.motion.x = 639;
    event.motion.y = 299;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    // The event is cleared before the button fields are used; the button-up event that follows
    // changes only type and button, keeping the window id.
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = window_id();
    event.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    push_window_event(window_id(), SDL_WINDOWEVENT_LEAVE);

    std::vector<Message> pointer;
    // Relies on the pointer kinds lying contiguously from MouseMove to MouseLeave in MessageKind,
    // so this range takes them and nothing else.
    for (const Message& message : drain())
        if (message.kind >= MessageKind::MouseMove && message.kind <= MessageKind::MouseLeave)
            pointer.push_back(message);
    ASSERT_EQ(pointer.size(), 4u);
    EXPECT_EQ(pointer[0].kind, MessageKind::MouseMove);
    EXPECT_EQ(pointer[0].x, 639);
    EXPECT_EQ(pointer[0].y, 299);
    EXPECT_EQ(pointer[1].kind, MessageKind::LeftButtonDown);
    EXPECT_EQ(pointer[2].kind, MessageKind::RightButtonUp);
    EXPECT_EQ(pointer[3].kind, MessageKind::MouseLeave);
}

TEST_F(SdlWindow, WindowEventsBecomeShellMessages) {
    ASSERT_TRUE(open_window());
    settle();
    push_window_event(window_id(), SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(window_id(), SDL_WINDOWEVENT_MINIMIZED);
    push_window_event(window_id(), SDL_WINDOWEVENT_EXPOSED);  // mapped again, no restore said
    push_window_event(window_id(), SDL_WINDOWEVENT_FOCUS_GAINED);
    std::vector<Message> messages = drain();
    // Four events become six messages: focus loss and gain each add an Activate, 0 then 1, and the
    // exposed window after minimising is reported as SizeRestored with its 640 x 300 size. drain
    // takes everything, so the exact count also shows nothing else was queued.
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].kind, MessageKind::KillFocus);
    EXPECT_EQ(messages[1].kind, MessageKind::Activate);
    EXPECT_EQ(messages[1].active, 0);
    EXPECT_EQ(messages[2].kind, MessageKind::SizeMinimised);
    EXPECT_EQ(messages[3].kind, MessageKind::SizeRestored);
    EXPECT_EQ(messages[3].x, 640);
    EXPECT_EQ(messages[3].y, 300);
    EXPECT_EQ(messages[4].kind, MessageKind::SetFocus);
    EXPECT_EQ(messages[5].kind, MessageKind::Activate);
    EXPECT_EQ(messages[5].active, 1);
}

TEST_F(SdlWindow, PostedMessagesComeFirstAndEndWaiting) {
    ASSERT_TRUE(open_window());
    settle();
    push_key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE);
    Message toggle;
    toggle.kind = MessageKind::DisplayToggle;
    // Posted after the Escape key was pushed, yet it must come out first.
    platform_->post_message(toggle);
    // If wait_for_event ignored the queued messages the test would hang here.
    platform_->wait_for_event(platform::WAIT_FOR_MESSAGE);  // something is waiting: must not block

    Message first, second;
    ASSERT_TRUE(platform_->peek_message(first));
    EXPECT_EQ(first.kind, MessageKind::DisplayToggle);
    ASSERT_TRUE(platform_->peek_message(second));
    EXPECT_EQ(second.kind, MessageKind::KeyDown);
    EXPECT_EQ(second.key, core::VKEY_ESCAPE);
}

TEST_F(SdlWindow, QuitArrivesAsEndSession) {
    ASSERT_TRUE(open_window());
    settle();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    platform_->wait_for_event(platform::WAIT_FOR_MESSAGE);
    std::vector<Message> messages = drain();
    // Unlike a window's close, SDL's quit is EndSession and never Close.
    EXPECT_EQ(count(messages, MessageKind::EndSession), 1);
    EXPECT_EQ(count(messages, MessageKind::Close), 0);
}

TEST_F(SdlWindow, DisplayToggleMakesANewWindowEachTime) {
    ASSERT_TRUE(open_window());
    settle();
    Uint32 first_id = window_id();

    // Windowed → full screen, the way the shell does it.
    platform_->destroy_window();
    ASSERT_TRUE(platform_->change_display_mode(640, 300, 32));
    ASSERT_TRUE(open_window(true));
    // SDL gives each new window a new id, so a different id shows the window was made anew rather
    // than switched.
    EXPECT_NE(window_id(), first_id);
    EXPECT_TRUE(SDL_GetWindowFlags(current_window()) & SDL_WINDOW_FULLSCREEN);
    settle();
    // Green read back shows the new window's context draws.
    std::array<uint8_t, 4> pixel = clear_and_read(0, 1, 0);
    EXPECT_EQ(pixel[1], 255);
    SDL_GL_SwapWindow(current_window());

    // Leaving full screen on focus loss gives the window its own size back.
    platform_->restore_display_mode();
    // Gives the server time to carry out the mode change before the flags and size are read.
    settle();
    EXPECT_FALSE(SDL_GetWindowFlags(current_window()) & SDL_WINDOW_FULLSCREEN);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(current_window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 300);
    // With the window still open, the mode change puts that same window back into full screen.
    ASSERT_TRUE(platform_->change_display_mode(640, 300, 32));
    EXPECT_TRUE(SDL_GetWindowFlags(current_window()) & SDL_WINDOW_FULLSCREEN);

    // Full screen → windowed.
    platform_->destroy_window();
    platform_->restore_display_mode();
    ASSERT_TRUE(open_window());
    settle();
    SDL_GL_GetDrawableSize(current_window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 300);
    pixel = clear_and_read(1, 0, 0);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A display cannot offer a mode larger than any it has.
    EXPECT_FALSE(platform_->change_display_mode(100000, 100000, 32));
}

// The window hands its frames to the presenter it was given: told as each
// window comes and goes, asked to draw only frames shown anew and never
// without a window.
TEST_F(SdlWindow, FramesReachThePresenterWhileAWindowIsOpen) {
    struct CountingPresenter final : platform::FramePresenter {
        void window_opened(platform::Graphics&) override { ++opened; }
        void window_closing(platform::Graphics&) override { ++closing; }
        // ++draws > 0 is always true, so every draw reports success.
        bool draw(const platform::Frame&, platform::Graphics&) override { return ++draws > 0; }
        int opened = 0, closing = 0, draws = 0;
    } presenter;
    platform_->set_frame_presenter(&presenter);
    platform::Frame frame;
    frame.show = true;
    // No window yet: the frame must not reach the presenter.
    platform_->present_frame(frame);
    EXPECT_EQ(presenter.draws, 0);

    ASSERT_TRUE(open_window());
    EXPECT_EQ(presenter.opened, 1);
    ASSERT_NE(platform_->window_graphics(), nullptr);
    // Of the two frames shown with a window open, only the one with show set is drawn, so draws
    // ends at 1.
    platform_->present_frame(frame);
    frame.show = false;
    platform_->present_frame(frame);
    EXPECT_EQ(presenter.draws, 1);

    platform_->destroy_window();
    EXPECT_EQ(presenter.closing, 1);
    // Unset before the stack presenter goes out of scope, so the platform is left with no pointer
    // to it.
    platform_->set_frame_presenter(nullptr);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    // The old value is kept, as an empty string with was_set false when unset; a null value unsets
    // the variable.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? old : "", old != nullptr});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Undone newest first, so a variable set twice in one scope ends at the value it had before
    // the scope.
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->was_set) setenv(it->name.c_str(), it->value.c_str(), 1);
            else unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name, value;
        // Tells an unset variable from one set to an empty string, which value alone cannot.
        bool was_set;
    };
    std::vector<Saved> saved_;
};

TEST(SdlStart, RefusesToRunWithoutADisplay) {
    const char* expected =
        "no display found; to play in this terminal use: burrowmire --terminal; "
        "to run without a window use: burrowmire --headless --script FILE";
    {
        ScopedEnvironment environment;
        // With neither display variable nor a driver named, start must fail with exactly this text
        // and its two suggestions.
        environment.set("DISPLAY", nullptr);
        environment.set("WAYLAND_DISPLAY", nullptr);
        environment.set("SDL_VIDEODRIVER", nullptr);
        std::string error;
        EXPECT_EQ(platform::make_sdl_platform(error), nullptr);
        EXPECT_EQ(error, expected);
    }
    {
        // A display that is named but not there: SDL would fall back to its
        // offscreen driver.
        ScopedEnvironment environment;
        // Named but not there: the platform must still refuse, with the same message, rather than
        // fall back.
        environment.set("DISPLAY", ":97");
        environment.set("WAYLAND_DISPLAY", nullptr);
        environment.set("SDL_VIDEODRIVER", nullptr);
        environment.set("XDG_RUNTIME_DIR", nullptr);
        std::string error;
        EXPECT_EQ(platform::make_sdl_platform(error), nullptr);
        EXPECT_EQ(error, expected);
    }
    {
        // Asked for by name, the offscreen driver is the user's choice.
        ScopedEnvironment environment;
        // Only the driver is set here, and the platform must start; the error is shown if it does
        // not.
        environment.set("SDL_VIDEODRIVER", "offscreen");
        std::string error;
        EXPECT_NE(platform::make_sdl_platform(error), nullptr) << error;
    }
}

TEST(SdlStart, SeedFromTheCommandLineMakesTheCave) {
    // --seed reaches the window too, so a cave can be shared by its number.
    ScopedEnvironment environment;
    environment.set("SDL_VIDEODRIVER", "offscreen");
    std::string error;
    // 4000000000 is above 2^31 but below 2^32, so it must come back whole as an unsigned 32-bit
    // seed.
    auto seeded = platform::make_sdl_platform(error, true, 4000000000u);
    ASSERT_NE(seeded, nullptr) << error;
    EXPECT_EQ(seeded->seed_tick_count(), 4000000000u);
}

// --- Sound ---------------------------------------------------------------------

// A mono 16-bit WAV file of `samples` samples of a quiet square wave.
std::string wav_file(uint32_t samples) {
    // Values are written little-endian, low byte first, as WAV files are.
    std::string data;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    };
    data += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus 2 per
    // sample; for 2205 samples, 36 + 4410 = 4446.
    u32(36 + samples * 2);
    data += "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, one channel, 44100 Hz, 88200 bytes a second, 2 bytes a
    // frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    data += "data";
    u32(samples * 2);
    // The level flips every 50 samples between 0x0400 and 0xFC00 (1024 and -1024 as signed
    // 16-bit), a 100-sample period, 441 Hz at 44100 Hz, quiet against the 32767 maximum.
    for (uint32_t i = 0; i < samples; ++i) u16((i / 50) % 2 ? 0x0400 : 0xFC00);
    return data;
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Override priority selects the dummy driver even over an SDL_AUDIODRIVER in the
        // environment; TearDown resets the hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        // 44100 * 5 samples is five seconds and 2205 is 50 ms; noise.wav has no header, cut.wav
        // stops after 30 bytes, inside the 44-byte header, and empty.wav has nothing.
        dir_.write("long.wav", wav_file(44100 * 5));
        dir_.write("short.wav", wav_file(2205));
        dir_.write("noise.wav", std::string(5000, '\x7f'));
        dir_.write("cut.wav", wav_file(44100).substr(0, 30));
        dir_.write("empty.wav", "");
    }
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

    test_support::TempDir dir_;
    platform::MixerAudio audio_;
};

TEST_F(MixerAudioTest, LoadsOnlyWhatDecodes) {
    // Handle 0 means no sample, the answer to every failed load.
    EXPECT_EQ(audio_.load_sample("long.wav"), 0) << "nothing loads before the device opens";
    std::string error;
    ASSERT_TRUE(audio_.open(16, error)) << error;
    EXPECT_EQ(audio_.load_sample("missing.wav"), 0);
    EXPECT_EQ(audio_.load_sample("noise.wav"), 0);
    EXPECT_EQ(audio_.load_sample("cut.wav"), 0);
    EXPECT_EQ(audio_.load_sample("empty.wav"), 0);
    // A directory, not a file.
    EXPECT_EQ(audio_.load_sample("."), 0);
    int first = audio_.load_sample("long.wav");
    int second = audio_.load_sample("short.wav");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    audio_.close();
    // Once closed, loading fails again, as before opening.
    EXPECT_EQ(audio_.load_sample("long.wav"), 0);
}

TEST_F(MixerAudioTest, PlayingAnswersTheSampleUntilItEnds) {
    std::string error;
    ASSERT_TRUE(audio_.open(16, error)) << error;
    int song = audio_.load_sample("long.wav");
    int effect = audio_.load_sample("short.wav");
    ASSERT_GT(song, 0);
    ASSERT_GT(effect, 0);

    // The song loops on channel 0, the effect plays once on channel 3; playing gives a channel's
    // handle, 0 when idle.
    audio_.play(0, song, true);
    audio_.play(3, effect, false);
    EXPECT_EQ(audio_.playing(0), song);
    EXPECT_EQ(audio_.playing(3), effect);
    EXPECT_EQ(audio_.playing(4), 0);

    // The 50 ms effect ends by itself; the dummy driver mixes in real time.
    for (int waited = 0; waited < 3000 && audio_.playing(3) != 0; waited += 10) SDL_Delay(10);
    EXPECT_EQ(audio_.playing(3), 0);
    // The looping song is still playing after the effect ends.
    EXPECT_EQ(audio_.playing(0), song);

    audio_.stop(0);
    EXPECT_EQ(audio_.playing(0), 0);

    // Freeing a sample stops it, and its handle plays nothing afterwards.
    audio_.play(5, song, false);
    // The sample is freed while channel 5 plays it.
    audio_.free_sample(song);
    EXPECT_EQ(audio_.playing(5), 0);
    audio_.play(5, song, false);
    EXPECT_EQ(audio_.playing(5), 0);

    // Nonsense from the caller is ignored.
    audio_.play(-1, effect, false);
    audio_.play(16, effect, false);
    audio_.play(1, 0, false);
    audio_.play(1, 99, false);
    audio_.stop(99);
    audio_.free_sample(-4);
    // Sixteen channels were opened, 0 to 15, so 16 is out of range.
    EXPECT_EQ(audio_.playing(16), 0);
    EXPECT_EQ(audio_.playing(1), 0);
    audio_.close();
    // After close every channel reports idle.
    EXPECT_EQ(audio_.playing(0), 0);
}

TEST_F(MixerAudioTest, RefusesImpossibleChannelCounts) {
    std::string error;
    // Both zero channels and 1 << 30 must be refused, each with a message in error.
    EXPECT_FALSE(audio_.open(0, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(audio_.open(1 << 30, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

// Xlib's types, and with them its macros, only from here on.
#include <SDL_syswm.h>

namespace {

// What a window manager sends when the close button is clicked. Xlib is
// reached through SDL's own copy, so the test needs no link to it.
bool send_delete_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
    SDL_VERSION(&info.version);
    // Only a window on X11 has an X window to send to.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // RTLD_NOLOAD only finds a libX11 already loaded in the process, never loads one; the dlclose
    // below balances this handle.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return false;
    // The three functions are looked up by name and cast to their Xlib prototypes; any that is
    // missing means nothing is sent.
    auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(xlib, "XInternAtom"));
    auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(xlib, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
    bool sent = false;
    if (intern && send && flush) {
        Display* display = info.info.x11.display;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = info.info.x11.window;
        // The window manager's close: a 32-bit ClientMessage of type WM_PROTOCOLS carrying the
        // WM_DELETE_WINDOW atom and the current time.
        event.xclient.message_type = intern(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(intern(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        // With propagate False and no event mask, the event goes to the client that made the
        // window; XSendEvent returns 0 when it fails.
        sent = send(display, info.info.x11.window, False, NoEventMask, &event) != 0;
        // Flushed so the server has the event by the time the test's settle looks for it.
        flush(display);
    }
    dlclose(xlib);
    return sent;
}

}  // namespace
