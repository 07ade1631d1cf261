/*
 * Turns SDL key events into the game's Windows-style virtual-key codes. vk_from_sdl first replaces
 * a scancode outside SDL's valid range with the US-layout scancode of the event's keycode, then
 * vk_from_scancode chooses the code by key position. Letter, digit and function-key ranges are
 * handled by arithmetic, keypad keys through a table decided by Num Lock, and the rest by a
 * switch. scancode_is_vk runs that mapping in reverse for held-key queries and adds the left and
 * right modifier codes that the forward mapping folds together. Nothing is stored between calls.
 */
#include "platform/sdl/sdl_keys.h"

#include "core/virtual_keys.h"

namespace platform {

using namespace core;

namespace {

// Keypad keys: the Num Lock code, then the code Windows gives with Num Lock off.
struct KeypadKey {
    SDL_Scancode scancode;
    int with_num_lock;
    int without_num_lock;
};

// Example: SDL_SCANCODE_KP_7 gives VKEY_NUMPAD0 + 7 when mod has KMOD_NUM set, and VKEY_HOME when
// it does not.
constexpr KeypadKey KEYPAD[] = {
    {SDL_SCANCODE_KP_0, VKEY_NUMPAD0, VKEY_INSERT},      {SDL_SCANCODE_KP_1, VKEY_NUMPAD0 + 1, VKEY_END},
    {SDL_SCANCODE_KP_2, VKEY_NUMPAD0 + 2, VKEY_DOWN},    {SDL_SCANCODE_KP_3, VKEY_NUMPAD0 + 3, VKEY_NEXT},
    {SDL_SCANCODE_KP_4, VKEY_NUMPAD0 + 4, VKEY_LEFT},    {SDL_SCANCODE_KP_5, VKEY_NUMPAD0 + 5, VKEY_CLEAR},
    {SDL_SCANCODE_KP_6, VKEY_NUMPAD0 + 6, VKEY_RIGHT},   {SDL_SCANCODE_KP_7, VKEY_NUMPAD0 + 7, VKEY_HOME},
    {SDL_SCANCODE_KP_8, VKEY_NUMPAD0 + 8, VKEY_UP},      {SDL_SCANCODE_KP_9, VKEY_NUMPAD0 + 9, VKEY_PRIOR},
    {SDL_SCANCODE_KP_PERIOD, VKEY_DECIMAL, VKEY_DELETE},
};

int vk_from_scancode(SDL_Scancode scancode, uint16_t mod) {
    // These ranges rely on SDL numbering each block in order. SDL puts 0 after 9, so it is left to
    // the switch. Example: SDL_SCANCODE_3 gives VKEY_0 + 1 + 2, which is VKEY_0 + 3.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return VKEY_A + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return VKEY_0 + 1 + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VKEY_F1 + (scancode - SDL_SCANCODE_F1);
    // SDL does not number F13 right after F12, so each block is offset from its own first key.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return VKEY_F13 + (scancode - SDL_SCANCODE_F13);
    // The keypad table is searched before the switch so that Num Lock decides these keys. Keypad
    // operators and Enter are not in the table and keep one code whatever the lock state.
    for (const KeypadKey& key : KEYPAD)
        if (key.scancode == scancode) return (mod & KMOD_NUM) ? key.with_num_lock : key.without_num_lock;

    switch (scancode) {
        case SDL_SCANCODE_0: return VKEY_0;
        // Every Enter key gives the same code, so the game cannot tell keypad Enter from the main
        // one.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return VKEY_RETURN;
        case SDL_SCANCODE_ESCAPE: return VKEY_ESCAPE;
        case SDL_SCANCODE_BACKSPACE: return VKEY_BACK;
        case SDL_SCANCODE_TAB: return VKEY_TAB;
        case SDL_SCANCODE_SPACE: return VKEY_SPACE;
        case SDL_SCANCODE_CLEAR: return VKEY_CLEAR;
        case SDL_SCANCODE_PAUSE: return VKEY_PAUSE;
        case SDL_SCANCODE_CAPSLOCK: return VKEY_CAPITAL;
        case SDL_SCANCODE_PAGEUP: return VKEY_PRIOR;
        case SDL_SCANCODE_PAGEDOWN: return VKEY_NEXT;
        case SDL_SCANCODE_END: return VKEY_END;
        case SDL_SCANCODE_HOME: return VKEY_HOME;
        case SDL_SCANCODE_LEFT: return VKEY_LEFT;
        case SDL_SCANCODE_UP: return VKEY_UP;
        case SDL_SCANCODE_RIGHT: return VKEY_RIGHT;
        case SDL_SCANCODE_DOWN: return VKEY_DOWN;
        case SDL_SCANCODE_SELECT: return VKEY_SELECT;
        case SDL_SCANCODE_EXECUTE: return VKEY_EXECUTE;
        case SDL_SCANCODE_PRINTSCREEN: return VKEY_SNAPSHOT;
        case SDL_SCANCODE_INSERT: return VKEY_INSERT;
        case SDL_SCANCODE_DELETE: return VKEY_DELETE;
        case SDL_SCANCODE_HELP: return VKEY_HELP;
        case SDL_SCANCODE_LGUI: return VKEY_LWIN;
        case SDL_SCANCODE_RGUI: return VKEY_RWIN;
        case SDL_SCANCODE_APPLICATION: return VKEY_APPS;
        case SDL_SCANCODE_KP_MULTIPLY: return VKEY_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return VKEY_ADD;
        case SDL_SCANCODE_KP_MINUS: return VKEY_SUBTRACT;
        case SDL_SCANCODE_KP_DIVIDE: return VKEY_DIVIDE;
        case SDL_SCANCODE_NUMLOCKCLEAR: return VKEY_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK: return VKEY_SCROLL;
        // Both sides of a modifier fold into one code. The sided codes exist only in
        // scancode_is_vk.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return VKEY_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return VKEY_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT: return VKEY_MENU;
        case SDL_SCANCODE_SEMICOLON: return VKEY_SEMICOLON;
        // The key carrying = and + on a US layout takes the plus code.
        case SDL_SCANCODE_EQUALS: return VKEY_PLUS;
        case SDL_SCANCODE_COMMA: return VKEY_COMMA;
        case SDL_SCANCODE_MINUS: return VKEY_MINUS;
        case SDL_SCANCODE_PERIOD: return VKEY_PERIOD;
        case SDL_SCANCODE_SLASH: return VKEY_SLASH;
        case SDL_SCANCODE_GRAVE: return VKEY_GRAVE;
        case SDL_SCANCODE_LEFTBRACKET: return VKEY_LEFT_BRACKET;
        // The ISO key beside Enter sits where the US backslash is and shares
        // its Windows scan code.
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH: return VKEY_BACKSLASH;
        case SDL_SCANCODE_RIGHTBRACKET: return VKEY_RIGHT_BRACKET;
        case SDL_SCANCODE_APOSTROPHE: return VKEY_APOSTROPHE;
        // The extra ISO key beside left Shift keeps a code of its own, unlike the key beside
        // Enter.
        case SDL_SCANCODE_NONUSBACKSLASH: return VKEY_ISO_BACKSLASH;
        // Zero means no code, and translate_key drops such an event.
        default: return 0;
    }
}

// The US-layout scancode of a keycode, for events that carry no scancode.
SDL_Scancode scancode_from_keycode(SDL_Keycode keycode) {
    // A keycode with the mask bit carries its scancode directly. Example: SDLK_F1 is
    // SDL_SCANCODE_F1 with the bit set, so stripping the bit gives F1 back. Values outside the
    // scancode range give UNKNOWN.
    if (keycode & SDLK_SCANCODE_MASK) {
        SDL_Keycode code = keycode & ~SDLK_SCANCODE_MASK;
        return code > 0 && code < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(code) : SDL_SCANCODE_UNKNOWN;
    }
    // Upper and lower case map to the same key, so Shift state does not change the position.
    if (keycode >= 'a' && keycode <= 'z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - 'a'));
    if (keycode >= 'A' && keycode <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (keycode - 'A'));
    if (keycode >= '1' && keycode <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (keycode - '1'));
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
    // An UNKNOWN or out-of-range scancode is rebuilt from the keycode. If that also fails, the
    // result is UNKNOWN, which matches no range or case and so gives 0.
    if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) scancode = scancode_from_keycode(keycode);
    return vk_from_scancode(scancode, mod);
}

bool scancode_is_vk(SDL_Scancode scancode, int vk, uint16_t mod) {
    // Sided modifiers match one exact scancode. The generic codes still match either side through
    // vk_from_scancode; for example, VKEY_SHIFT is held when only right Shift is down.
    switch (vk) {
        case VKEY_LSHIFT: return scancode == SDL_SCANCODE_LSHIFT;
        case VKEY_RSHIFT: return scancode == SDL_SCANCODE_RSHIFT;
        case VKEY_LCONTROL: return scancode == SDL_SCANCODE_LCTRL;
        case VKEY_RCONTROL: return scancode == SDL_SCANCODE_RCTRL;
        case VKEY_LMENU: return scancode == SDL_SCANCODE_LALT;
        case VKEY_RMENU: return scancode == SDL_SCANCODE_RALT;
        // Without the vk != 0 check, asking for code 0 would match every held key that has no
        // code, because those keys also map to 0.
        default: return vk != 0 && vk_from_scancode(scancode, mod) == vk;
    }
}

}  // namespace platform
