#include "platform/sdl/sdl_keys.h"

namespace platform {

namespace {

// Keypad keys: the Num Lock code, then the code Windows gives with Num Lock off.
struct KeypadKey {
    SDL_Scancode scancode;
    int with_num_lock;
    int without_num_lock;
};

constexpr KeypadKey KEYPAD[] = {
    {SDL_SCANCODE_KP_0, 96, 45},      // Insert
    {SDL_SCANCODE_KP_1, 97, 35},      // End
    {SDL_SCANCODE_KP_2, 98, 40},      // Down
    {SDL_SCANCODE_KP_3, 99, 34},      // Page Down
    {SDL_SCANCODE_KP_4, 100, 37},     // Left
    {SDL_SCANCODE_KP_5, 101, 12},     // Clear
    {SDL_SCANCODE_KP_6, 102, 39},     // Right
    {SDL_SCANCODE_KP_7, 103, 36},     // Home
    {SDL_SCANCODE_KP_8, 104, 38},     // Up
    {SDL_SCANCODE_KP_9, 105, 33},     // Page Up
    {SDL_SCANCODE_KP_PERIOD, 110, 46} // Delete
};

int vk_from_scancode(SDL_Scancode scancode, uint16_t mod) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 112 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return 124 + (scancode - SDL_SCANCODE_F13);
    for (const KeypadKey& key : KEYPAD)
        if (key.scancode == scancode)
            return (mod & KMOD_NUM) ? key.with_num_lock : key.without_num_lock;

    switch (scancode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_ESCAPE: return 27;
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_SPACE: return 32;
        case SDL_SCANCODE_CLEAR: return 12;
        case SDL_SCANCODE_PAUSE: return 19;
        case SDL_SCANCODE_CAPSLOCK: return 20;
        case SDL_SCANCODE_PAGEUP: return 33;
        case SDL_SCANCODE_PAGEDOWN: return 34;
        case SDL_SCANCODE_END: return 35;
        case SDL_SCANCODE_HOME: return 36;
        case SDL_SCANCODE_LEFT: return 37;
        case SDL_SCANCODE_UP: return 38;
        case SDL_SCANCODE_RIGHT: return 39;
        case SDL_SCANCODE_DOWN: return 40;
        case SDL_SCANCODE_SELECT: return 41;
        case SDL_SCANCODE_EXECUTE: return 43;
        case SDL_SCANCODE_PRINTSCREEN: return 44;
        case SDL_SCANCODE_INSERT: return 45;
        case SDL_SCANCODE_DELETE: return 46;
        case SDL_SCANCODE_HELP: return 47;
        case SDL_SCANCODE_LGUI: return 91;
        case SDL_SCANCODE_RGUI: return 92;
        case SDL_SCANCODE_APPLICATION: return 93;
        case SDL_SCANCODE_KP_MULTIPLY: return 106;
        case SDL_SCANCODE_KP_PLUS: return 107;
        case SDL_SCANCODE_KP_MINUS: return 109;
        case SDL_SCANCODE_KP_DIVIDE: return 111;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
        case SDL_SCANCODE_SCROLLLOCK: return 145;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return 16;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return 17;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return 18;
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_COMMA: return 188;
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_PERIOD: return 190;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        // The ISO key beside Enter sits where the US backslash is and shares
        // its Windows scan code.
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH: return 220;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        case SDL_SCANCODE_NONUSBACKSLASH: return 226;
        default: return 0;
    }
}

// The US-layout scancode of a keycode, for events that carry no scancode.
SDL_Scancode scancode_from_keycode(SDL_Keycode keycode) {
    if (keycode & SDLK_SCANCODE_MASK) {
        SDL_Keycode code = keycode & ~SDLK_SCANCODE_MASK;
        return code > 0 && code < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(code)
                                                     : SDL_SCANCODE_UNKNOWN;
    }
    if (keycode >= 'a' && keycode <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - 'a'));
    if (keycode >= 'A' && keycode <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - 'A'));
    if (keycode >= '1' && keycode <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (keycode - '1'));
    switch (keycode) {
        case '0': return SDL_SCANCODE_0;
        case SDLK_RETURN: return SDL_SCANCODE_RETURN;
        case SDLK_ESCAPE: return SDL_SCANCODE_ESCAPE;
        case SDLK_BACKSPACE: return SDL_SCANCODE_BACKSPACE;
        case SDLK_TAB: return SDL_SCANCODE_TAB;
        case SDLK_SPACE: return SDL_SCANCODE_SPACE;
        case SDLK_DELETE: return SDL_SCANCODE_DELETE;
        case ';': return SDL_SCANCODE_SEMICOLON;
        case '=': return SDL_SCANCODE_EQUALS;
        case ',': return SDL_SCANCODE_COMMA;
        case '-': return SDL_SCANCODE_MINUS;
        case '.': return SDL_SCANCODE_PERIOD;
        case '/': return SDL_SCANCODE_SLASH;
        case '`': return SDL_SCANCODE_GRAVE;
        case '[': return SDL_SCANCODE_LEFTBRACKET;
        case '\\': return SDL_SCANCODE_BACKSLASH;
        case ']': return SDL_SCANCODE_RIGHTBRACKET;
        case '\'': return SDL_SCANCODE_APOSTROPHE;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

}  // namespace

int vk_from_sdl(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod) {
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES)
        scancode = scancode_from_keycode(keycode);
    return vk_from_scancode(scancode, mod);
}

bool scancode_is_vk(SDL_Scancode scancode, int vk, uint16_t mod) {
    switch (vk) {
        case 160: return scancode == SDL_SCANCODE_LSHIFT;
        case 161: return scancode == SDL_SCANCODE_RSHIFT;
        case 162: return scancode == SDL_SCANCODE_LCTRL;
        case 163: return scancode == SDL_SCANCODE_RCTRL;
        case 164: return scancode == SDL_SCANCODE_LALT;
        case 165: return scancode == SDL_SCANCODE_RALT;
        default: return vk != 0 && vk_from_scancode(scancode, mod) == vk;
    }
}

}  // namespace platform
