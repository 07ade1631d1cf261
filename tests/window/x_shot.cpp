#include "window/x_shot.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x_shot {
namespace {

int failed = 0;
int note_failure(Display*, XErrorEvent*) {
    ++failed;
    return 0;
}

}  // namespace

Shot window_shot(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Shot shot;
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return shot;
    Display* display = info.info.x11.display;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return shot;
    // A window not yet mapped fails the read; that is an empty shot, not an end.
    auto* previous = XSetErrorHandler(note_failure);
    // Other tests' windows may lie over this one, and what they cover reads
    // as theirs.
    XRaiseWindow(display, info.info.x11.window);
    XImage* image = nullptr;
    for (int attempt = 0; attempt < 100 && !image; ++attempt) {
        XGetWindowAttributes(display, info.info.x11.window, &attributes);
        if (attributes.map_state == IsViewable && attributes.width == width && attributes.height == height)
            image = XGetImage(display, info.info.x11.window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
        XSync(display, False);
        if (!image) SDL_Delay(10);
    }
    XSetErrorHandler(previous);
    if (!image) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(size_t(shot.width) * size_t(shot.height));
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.rgb[size_t(y) * size_t(shot.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xffffffu;
    XDestroyImage(image);
    return shot;
}

}  // namespace x_shot
