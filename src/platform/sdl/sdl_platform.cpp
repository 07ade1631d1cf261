#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/sdl/gl_graphics.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/session_end.h"
#include "platform/sdl/window_fit.h"

namespace platform {

namespace {

constexpr const char* NO_DISPLAY_ERROR =
    "no display found; to play in this terminal use: burrowmire --terminal; "
    "to run without a window use: burrowmire --headless --script FILE";

bool has_text(const char* value) { return value && *value; }

Uint32 pixel_format_for(int colour_bits) {
    if (colour_bits >= 24) return SDL_PIXELFORMAT_RGB888;
    if (colour_bits == 16) return SDL_PIXELFORMAT_RGB565;
    if (colour_bits == 15) return SDL_PIXELFORMAT_RGB555;
    return SDL_PIXELFORMAT_UNKNOWN;  // the display's own format decides
}

class SdlPlatform final : public Platform {
public:
    SdlPlatform(bool seed_given, uint32_t seed, SdlDisplay display)
        : seed_given_(seed_given), seed_(seed), display_(display) {}
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool create_window(const WindowRequest& request) override;
    void destroy_window() override;
    bool has_window() const override { return window_ != nullptr; }
    void minimise_window() override;
    bool change_display_mode(int width, int height, int colour_bits) override;
    void restore_display_mode() override { leave_fullscreen(); }
    bool sizable_window() const override { return true; }
    bool set_desktop_fullscreen(bool on) override;
    bool window_placement(WindowPlacement& out) const override;
    LiveAbilities live_abilities() const override;
    bool resize_window(int width, int height) override;
    bool peek_message(Message& out) override;
    void post_message(const Message& message) override { queue_.push_back(message); }
    void wait_for_event(uint32_t timeout_ms) override;
    uint16_t key_state(int key) override;
    uint32_t tick_count() override { return SDL_GetTicks(); }
    int64_t counter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t counter_frequency() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
    void frame_started() override { in_frame_ = true; }
    uint32_t seed_tick_count() override { return seed_given_ ? seed_ : tick_count(); }
    void message_box(const std::string& caption, const std::string& text) override;
    Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    void show_system_cursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    AudioDevice& audio() override { return audio_; }
    void present_frame(const Frame& frame) override;
    void set_frame_presenter(FramePresenter* presenter) override { presenter_ = presenter; }
    // The software road has no OpenGL device.
    Graphics* window_graphics() override { return software_ ? nullptr : &graphics_; }
    void set_window_drawing(WindowDrawing drawing) override { drawing_ = drawing; }
    std::string window_drawing_note() const override { return drawing_note_; }
    void set_session_keeper(std::function<void()> keep) override { keeper_ = std::move(keep); }

private:
    // Makes the window, with an OpenGL context or without one (its own
    // pixels are drawn into then); false leaves nothing made.
    bool open_window(const WindowRequest& request, Uint32 flags, int left, int top, bool gl);
    // Whether this window should do without OpenGL: asked to, or OpenGL is
    // a software renderer (the window just made tells; it is taken down).
    bool choose_software(const WindowRequest& request, Uint32 flags, int left, int top);
    void present_pixels(const Frame& frame);
    void swap_buffers();
    void leave_fullscreen();
    void note_placement();
    void translate(const SDL_Event& event);
    void translate_window_event(const SDL_WindowEvent& event);
    void translate_key(const SDL_KeyboardEvent& event);
    void translate_motion(const SDL_MouseMotionEvent& event);
    void push(MessageKind kind);
    void push_size();
    bool is_ours(Uint32 window_id) const { return window_ && window_id == window_id_; }
    // Input events pushed by hand may carry no window.
    bool is_input_ours(Uint32 window_id) const { return window_ && (window_id == 0 || window_id == window_id_); }

    bool seed_given_ = false;
    uint32_t seed_ = 0;
    SdlDisplay display_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint32 window_id_ = 0;
    int width_ = 0, height_ = 0;      // the client size asked for
    bool fullscreen_window_ = false;  // made as a full-screen window
    bool in_fullscreen_ = false;      // showing in the full-screen mode now
    bool minimised_ = false;
    bool have_mode_ = false;
    bool resizable_ = false;           // a window of any size
    bool desktop_fullscreen_ = false;  // showing at the desktop's resolution now
    WindowPlacement restored_{};       // size and place when last neither maximised nor full screen
    SDL_DisplayMode mode_{};           // the mode the next full-screen window uses
    std::deque<Message> queue_;        // posted messages, and the second of a pair
    bool end_posted_ = false;          // the system's end has been passed on
    bool in_frame_ = false;            // between a frame's start and the next look for messages
    std::function<void()> keeper_;     // keeps the game when the system cannot wait
    // The drawing device of the window; OpenGL drawing replaces this null one.
    GlGraphics graphics_;
    FramePresenter* presenter_ = nullptr;
    MixerAudio audio_;
    // The road to the screen: asked for, and the one this window takes.
    WindowDrawing drawing_ = WindowDrawing::Automatic;
    bool software_ = false;
    std::string drawing_note_;
    std::string software_renderer_;  // OpenGL's, once found to be one
    // The software road: the surface drawn last, and whether its pixels were
    // lost since (a new size, a window uncovered).
    SDL_Surface* last_surface_ = nullptr;
    bool surface_lost_ = true;
    std::vector<SurfaceRect> changed_;
    std::vector<SDL_Rect> shown_;
};

SdlPlatform::~SdlPlatform() {
    destroy_window();
    audio_.close();
    // The game is kept by now: a system waiting for that may end the process.
    session_end_done();
    release_session_end();
    SDL_Quit();
}

bool SdlPlatform::open_window(const WindowRequest& request, Uint32 flags, int left, int top, bool gl) {
    if (gl) {
        SDL_GL_ResetAttributes();
        // Compatibility profile: the renderer draws with OpenGL 1.1 immediate mode.
        if (display_.compatibility_profile)
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        flags |= SDL_WINDOW_OPENGL;
    }
    window_ = SDL_CreateWindow(request.title.c_str(), left, top, request.width, request.height, flags);
    bool made = window_ != nullptr;
    // A hidden full-screen window takes its mode when it is shown.
    if (made && request.fullscreen && have_mode_) made = SDL_SetWindowDisplayMode(window_, &mode_) == 0;
    if (made && gl) {
        context_ = SDL_GL_CreateContext(window_);
        made = context_ && SDL_GL_MakeCurrent(window_, context_) == 0;
    }
    if (!made) {
        std::fprintf(stderr, "cannot create the %s window: %s\n", gl ? "OpenGL" : "software", SDL_GetError());
        destroy_window();
    }
    return made;
}

bool SdlPlatform::choose_software(const WindowRequest& request, Uint32 flags, int left, int top) {
    if (!display_.may_draw_without_gl) {
        if (!open_window(request, flags, left, top, true)) return false;
        drawing_note_ = "Window drawing: OpenGL";
        return false;
    }
    // Only a presenter that can draw pixels can do without OpenGL.
    const bool can = presenter_ && presenter_->draws_pixels();
    if (can && drawing_ == WindowDrawing::Software) {
        drawing_note_ = "Window drawing: software (asked for)";
        return true;
    }
    // The renderer does not change while the program runs.
    if (can && drawing_ == WindowDrawing::Automatic && !software_renderer_.empty()) return true;
    if (!open_window(request, flags, left, top, true)) {
        if (!can || drawing_ == WindowDrawing::Gl) return false;
        drawing_note_ = "Window drawing: software (no OpenGL window)";
        return true;
    }
    const std::string renderer = current_gl_renderer();
    if (can && drawing_ == WindowDrawing::Automatic && software_renderer(renderer)) {
        destroy_window();
        software_renderer_ = renderer;
        drawing_note_ = "Window drawing: software (OpenGL is " + renderer + ")";
        return true;
    }
    drawing_note_ = "Window drawing: OpenGL (" + renderer + ")";
    return false;
}

namespace {

// The usable area of the display a window at (left, top) of that size would
// mostly stand on: the one holding its centre, else the first display.
ScreenArea screen_under(bool placed, int left, int top, int width, int height) {
    int chosen = 0;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; placed && i < displays; ++i) {
        SDL_Rect bounds;
        const SDL_Point centre{left + width / 2, top + height / 2};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) {
            chosen = i;
            break;
        }
    }
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(chosen, &area) != 0) return {};
    return {area.x, area.y, area.w, area.h};
}

}  // namespace

bool SdlPlatform::create_window(const WindowRequest& request_in) {
    destroy_window();
    WindowRequest request = request_in;
    ScreenArea screen;
    if (request.resizable && display_.fits_onto_screen) {
        // Kept legible, and brought onto this screen when remembered from another.
        screen = screen_under(request.placed, request.left, request.top, request.width, request.height);
        const WindowFit fit =
            fit_onto_screen({request.left, request.top, request.width, request.height}, request.placed, screen);
        request.left = fit.left, request.top = fit.top, request.width = fit.width, request.height = fit.height;
    }
    if (request.width <= 0 || request.height <= 0) return false;

    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    int left = 0, top = 0;
    if (request.resizable) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (request.maximised) flags |= SDL_WINDOW_MAXIMIZED;
        if (request.desktop_fullscreen && !request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        left = top = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (request.placed) left = request.left, top = request.top;
    }
    software_ = choose_software(request, flags, left, top);
    if (software_) {
        if (!open_window(request, flags, left, top, false)) return false;
        last_surface_ = nullptr;
        surface_lost_ = true;
    } else if (!window_) {
        return false;
    }
    // The shell paces frames itself (100 a second); waiting for the vertical
    // blank in the swap would hold turns to the screen's refresh rate.
    if (!software_) SDL_GL_SetSwapInterval(0);

    window_id_ = SDL_GetWindowID(window_);
    width_ = request.width;
    height_ = request.height;
    resizable_ = request.resizable;
    desktop_fullscreen_ = request.resizable && request.desktop_fullscreen && !request.fullscreen;
    restored_ = WindowPlacement{left, top, request.width, request.height, false, false};
    if (resizable_) {
        // One whole cell size reads; smaller would not.
        const WindowSize least = minimum_window_size(screen);
        SDL_SetWindowMinimumSize(window_, least.width, least.height);
        if (!request.placed) SDL_GetWindowPosition(window_, &restored_.left, &restored_.top);
    }
    fullscreen_window_ = request.fullscreen;
    in_fullscreen_ = request.fullscreen;
    minimised_ = false;
    watch_window_session_end(window_, keeper_, [this] { return in_frame_; });
    SDL_ShowWindow(window_);
    if (presenter_ && !software_) presenter_->window_opened(graphics_);
    // The shell sized its drawing for the size it asked.
    if (request.width != request_in.width || request.height != request_in.height) push_size();
    return true;
}

void SdlPlatform::destroy_window() {
    if (context_ && presenter_) presenter_->window_closing(graphics_);
    last_surface_ = nullptr;
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    // Destroying a full-screen window gives the display its desktop mode back.
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    window_id_ = 0;
    fullscreen_window_ = false;
    in_fullscreen_ = false;
    desktop_fullscreen_ = false;
    resizable_ = false;
    minimised_ = false;
}

bool SdlPlatform::set_desktop_fullscreen(bool on) {
    if (!window_ || !resizable_) return false;
    if (on == desktop_fullscreen_) return true;
    if (on) {
        note_placement();
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
        desktop_fullscreen_ = true;
        return true;
    }
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return false;
    desktop_fullscreen_ = false;
    // Without a window manager nothing gives the window its size back.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) {
        SDL_SetWindowSize(window_, restored_.width, restored_.height);
        SDL_SetWindowPosition(window_, restored_.left, restored_.top);
    }
    push_size();
    return true;
}

void SdlPlatform::note_placement() {
    if (!window_ || !resizable_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        return;
    SDL_GetWindowSize(window_, &restored_.width, &restored_.height);
    SDL_GetWindowPosition(window_, &restored_.left, &restored_.top);
}

LiveAbilities SdlPlatform::live_abilities() const {
    LiveAbilities abilities;
    abilities.volume = true;
    abilities.held_keys = true;
    abilities.window_size = true;
    abilities.scaling = true;
    abilities.full_screen = true;
    return abilities;
}

bool SdlPlatform::resize_window(int width, int height) {
    if (!window_ || !resizable_ || width <= 0 || height <= 0) return false;
    restored_.width = width;
    restored_.height = height;
    // Full screen or maximised, the size is the one it comes back to.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
        return true;
    SDL_SetWindowSize(window_, width, height);
    push_size();
    return true;
}

bool SdlPlatform::window_placement(WindowPlacement& out) const {
    if (!window_ || !resizable_) return false;
    out = restored_;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    out.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    out.fullscreen = desktop_fullscreen_;
    return true;
}

void SdlPlatform::minimise_window() {
    if (window_) SDL_MinimizeWindow(window_);
}

void SdlPlatform::swap_buffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void SdlPlatform::present_frame(const Frame& frame) {
    if (!frame.show || !window_ || !presenter_) return;
    if (software_) {
        present_pixels(frame);
        return;
    }
    if (presenter_->draw(frame, graphics_)) swap_buffers();
}

void SdlPlatform::present_pixels(const Frame& frame) {
    // SDL makes the surface again whenever the window's size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) return;
    if (surface != last_surface_) surface_lost_ = true;
    last_surface_ = surface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    PixelSurface pixels;
    pixels.pixels = static_cast<uint8_t*>(surface->pixels);
    pixels.width = surface->w;
    pixels.height = surface->h;
    pixels.pitch = surface->pitch;
    pixels.red_shift = surface->format->Rshift;
    pixels.green_shift = surface->format->Gshift;
    pixels.blue_shift = surface->format->Bshift;
    pixels.lost = surface_lost_;
    Frame sized = frame;
    sized.surface_width = surface->w;
    sized.surface_height = surface->h;
    const bool drawn = presenter_->draw_pixels(sized, pixels, changed_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    surface_lost_ = false;
    if (!drawn) return;
    shown_.clear();
    for (const SurfaceRect& rect : changed_) shown_.push_back({rect.x, rect.y, rect.width, rect.height});
    SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
}

bool SdlPlatform::change_display_mode(int width, int height, int colour_bits) {
    if (width <= 0 || height <= 0) return false;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode wanted{pixel_format_for(colour_bits), width, height, 0, nullptr};
    SDL_DisplayMode found{};
    if (!SDL_GetClosestDisplayMode(display, &wanted, &found)) return false;

    bool same = have_mode_ && found.w == mode_.w && found.h == mode_.h && found.format == mode_.format &&
                found.refresh_rate == mode_.refresh_rate;
    mode_ = found;
    have_mode_ = true;
    if (window_ && fullscreen_window_) {
        // Setting the mode of a full-screen window switches the display at
        // once; coming back from the desktop needs full screen again too.
        if (!same || !in_fullscreen_) SDL_SetWindowDisplayMode(window_, &mode_);
        if (!in_fullscreen_ && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) in_fullscreen_ = true;
    }
    return true;
}

void SdlPlatform::leave_fullscreen() {
    if (!window_ || !in_fullscreen_) return;
    SDL_SetWindowFullscreen(window_, 0);
    in_fullscreen_ = false;
    // Some X servers leave the window at the size of the whole screen.
    SDL_SetWindowSize(window_, width_, height_);
}

// --- Messages ----------------------------------------------------------------

void SdlPlatform::push(MessageKind kind) {
    Message message;
    message.kind = kind;
    queue_.push_back(message);
}

void SdlPlatform::push_size() {
    Message message;
    message.kind = MessageKind::SizeRestored;
    SDL_GL_GetDrawableSize(window_, &message.x, &message.y);
    queue_.push_back(message);
}

bool SdlPlatform::peek_message(Message& out) {
    in_frame_ = false;
    if (session_end_requested() && !end_posted_) {
        end_posted_ = true;
        Message end;
        end.kind = MessageKind::EndSession;
        // Ahead of anything waiting: the game stops now.
        queue_.push_front(end);
    }
    SDL_Event event;
    while (queue_.empty() && SDL_PollEvent(&event)) translate(event);
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

void SdlPlatform::wait_for_event(uint32_t timeout_ms) {
    if (!queue_.empty() || session_end_requested()) return;
    if (timeout_ms == WAIT_FOR_MESSAGE) {
        // A signal does not end SDL's own wait: waking now and then lets the
        // loop see it.
        SDL_WaitEventTimeout(nullptr, 250);
        return;
    }
    // A wait of a frame or less is a plain sleep: SDL's timed wait, which
    // input cuts short, costs an idle title a third more processor time
    // (display_idle_bench). An idle screen's longer wait must end with the
    // first key, so it is SDL's.
    if (timeout_ms <= 10) {
        SDL_Delay(timeout_ms);
        return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeout_ms));
}

void SdlPlatform::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            // Closing the window never quits SDL (hint set at start), so this
            // is the system asking the program to end.
            push(MessageKind::EndSession);
            break;
        case SDL_APP_TERMINATING: push(MessageKind::EndSession); break;
        case SDL_WINDOWEVENT:
            if (is_ours(event.window.windowID)) translate_window_event(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (is_input_ours(event.key.windowID)) translate_key(event.key);
            break;
        case SDL_MOUSEMOTION:
            if (is_input_ours(event.motion.windowID)) translate_motion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (!is_input_ours(event.button.windowID)) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT)
                push(down ? MessageKind::LeftButtonDown : MessageKind::LeftButtonUp);
            else if (event.button.button == SDL_BUTTON_RIGHT)
                push(down ? MessageKind::RightButtonDown : MessageKind::RightButtonUp);
            break;
        }
        default: break;
    }
}

void SdlPlatform::translate_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: push(MessageKind::Close); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            push(MessageKind::SizeMinimised);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            push_size();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            surface_lost_ = true;
            note_placement();
            if (!minimised_) push_size();
            break;
        case SDL_WINDOWEVENT_MOVED: note_placement(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // Damaged pixels must be drawn again even on an idle screen, and
            // some window managers map an iconified window again without
            // saying it was restored (the shell would wait for ever).
            minimised_ = false;
            surface_lost_ = true;
            push_size();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            push(MessageKind::SetFocus);
            queue_.push_back(Message{.kind = MessageKind::Activate, .active = 1});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            push(MessageKind::KillFocus);
            queue_.push_back(Message{.kind = MessageKind::Activate, .active = 0});
            break;
        case SDL_WINDOWEVENT_LEAVE: push(MessageKind::MouseLeave); break;
        default: break;
    }
}

void SdlPlatform::translate_key(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    int key = vk_from_sdl(keysym.scancode, keysym.sym, keysym.mod);
    if (key == 0) return;
    Message message;
    message.key = key;
    if (event.type == SDL_KEYUP) {
        message.kind = MessageKind::KeyUp;
    } else {
        message.kind = MessageKind::KeyDown;
        message.repeat = event.repeat != 0;
        message.shift_state = (keysym.mod & KMOD_SHIFT) ? 1 : 0;
        const Uint8* held = SDL_GetKeyboardState(nullptr);
        message.caps_state = (keysym.mod & KMOD_CAPS) ? 1 : 0;
        if (keysym.scancode == SDL_SCANCODE_CAPSLOCK || held[SDL_SCANCODE_CAPSLOCK]) message.caps_state |= 0x80;
    }
    queue_.push_back(message);
}

void SdlPlatform::translate_motion(const SDL_MouseMotionEvent& event) {
    Message message;
    message.kind = MessageKind::MouseMove;
    message.x = event.x;
    message.y = event.y;
    // On high-density displays the window counts in points, the game in pixels.
    int window_w = 0, window_h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    SDL_GL_GetDrawableSize(window_, &pixels_w, &pixels_h);
    if (window_w > 0 && pixels_w != window_w)
        message.x = static_cast<int>(static_cast<int64_t>(event.x) * pixels_w / window_w);
    if (window_h > 0 && pixels_h != window_h)
        message.y = static_cast<int>(static_cast<int64_t>(event.y) * pixels_h / window_h);
    queue_.push_back(message);
}

uint16_t SdlPlatform::key_state(int key) {
    uint16_t mod = static_cast<uint16_t>(SDL_GetModState());
    uint16_t state = 0;
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        if (held[scancode] && scancode_is_vk(static_cast<SDL_Scancode>(scancode), key, mod)) {
            state |= 0x8000;
            break;
        }
    }
    if ((key == core::VKEY_CAPITAL && (mod & KMOD_CAPS)) || (key == core::VKEY_NUMLOCK && (mod & KMOD_NUM)) ||
        (key == core::VKEY_SCROLL && (mod & KMOD_SCROLL)))
        state |= 1;
    return state;
}

// --- Message boxes -----------------------------------------------------------

void print_box(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void SdlPlatform::message_box(const std::string& caption, const std::string& text) {
    // Once the system ends the program, no box waits for an answer.
    int shown = -1;
    if (!session_end_requested())
        show_box_closed_by_session_end(
            [&] { shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr); });
    if (shown != 0) print_box(caption, text);
}

Answer SdlPlatform::ask_yes_no(const std::string& caption, const std::string& text) {
    enum { YES = 1, NO = 2 };
    const SDL_MessageBoxButtonData buttons[] = {
        {0, YES, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, NO, "No"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1, shown = -1;
    if (!session_end_requested()) show_box_closed_by_session_end([&] { shown = SDL_ShowMessageBox(&box, &pressed); });
    if (shown != 0) {
        print_box(caption, text);
        return Answer::No;
    }
    return pressed == YES ? Answer::Yes : Answer::No;
}

}  // namespace

void show_error_box(const std::string& caption, const std::string& text) {
    // Without a display SDL could only pick a driver that shows nothing.
    if (!has_text(std::getenv("DISPLAY")) && !has_text(std::getenv("WAYLAND_DISPLAY"))) return;
    // A signal ends the box and then the program, as it would a game (the
    // signals are caught for the box alone when no window caught them).
    const bool caught_here = !session_end_caught();
    if (caught_here) catch_session_end();
    if (!session_end_requested())
        show_box_closed_by_session_end(
            [&] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr); });
    if (caught_here) release_session_end();
}

std::unique_ptr<Platform> make_sdl_platform(std::string& error, bool seed_given, uint32_t seed, SdlDisplay display) {
    // Closing the window is the game's Escape key, never the end of SDL; and
    // the shell itself minimises a full-screen window that loses the focus.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The end signals are ours (see session_end.h): SDL's would leave a
    // hang-up to end the program unsaved.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window drawn in its own pixels shows them through the X server's
    // shared memory, not through an OpenGL texture SDL would make of them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // SDL reads its driver choice from the environment as a hint.
    bool driver_chosen = has_text(SDL_GetHint(SDL_HINT_VIDEODRIVER));
    const bool display_named =
        display.always_present || has_text(std::getenv("DISPLAY")) || has_text(std::getenv("WAYLAND_DISPLAY"));
    // Without a display SDL quietly runs on a driver that shows nothing, and a
    // player would see a program that seems to hang. Asking no driver at all
    // also spares the player the complaints of the ones that probe and fail.
    if (!driver_chosen && !display_named) {
        error = NO_DISPLAY_ERROR;
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // A display that is named but cannot be reached ends the same way.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver_chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        error = NO_DISPLAY_ERROR;
        return nullptr;
    }
    // The game reads keys, never text; this keeps input methods out of the way.
    SDL_StopTextInput();
    catch_session_end();
    return std::make_unique<SdlPlatform>(seed_given, seed, display);
}

}  // namespace platform
