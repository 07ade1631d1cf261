/*
 * Checks vk_from_sdl, which turns a scancode, keycode and modifier mask into the game's key code,
 * 0 for none. It also checks scancode_is_vk, the reverse test key_state uses for held keys. The
 * cases show which input decides the code: the scancode when known, the keycode when not, and Num
 * Lock for the keypad.
 */
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"

namespace {

using platform::scancode_is_vk;
using platform::vk_from_sdl;

struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t mod;
    int vk;
};

// Short alias so the keypad rows fit on one line.
constexpr uint16_t NUM = KMOD_NUM;

TEST(SdlKeys, MapsToVirtualKeyCodes) {
    // Letters, digits and punctuation follow the scancode (AZERTY A gives 81, like Q). Shift and
    // Caps never change a code. Both Enters give 13. F13–F24 continue from F12's 123 to 135. With
    // Num Lock, keypad digits run from 96 to 105. Without it, they give the same codes as Insert,
    // End, the arrows, Page Up and Page Down in this table, and keypad 5 gives 12. The keypad
    // operators give one code either way. Side-specific modifiers give one shared code. An unknown
    // scancode falls back to the keycode's US key, and one past SDL_NUM_SCANCODES gives 0.
    const KeyCase cases[] = {
        // Letters come from the key's position, whatever the layout says.
        {SDL_SCANCODE_A, SDLK_a, 0, 65},
        {SDL_SCANCODE_Z, SDLK_z, 0, 90},
        {SDL_SCANCODE_Q, SDLK_a, 0, 81},  // AZERTY: the A key is where US Q is
        {SDL_SCANCODE_M, SDLK_m, KMOD_LSHIFT | KMOD_CAPS, 77},
        {SDL_SCANCODE_0, SDLK_0, 0, 48},
        {SDL_SCANCODE_1, SDLK_1, 0, 49},
        {SDL_SCANCODE_9, SDLK_9, 0, 57},
        {SDL_SCANCODE_F1, SDLK_F1, 0, 112},
        {SDL_SCANCODE_F10, SDLK_F10, KMOD_SHIFT, 121},
        {SDL_SCANCODE_F12, SDLK_F12, 0, 123},
        {SDL_SCANCODE_F13, SDLK_F13, 0, 124},
        {SDL_SCANCODE_F24, SDLK_F24, 0, 135},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, NUM, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 32},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 45},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 46},
        {SDL_SCANCODE_HOME, SDLK_HOME, 0, 36},
        {SDL_SCANCODE_END, SDLK_END, 0, 35},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 33},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 34},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 37},
        {SDL_SCANCODE_UP, SDLK_UP, 0, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 40},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, 19},
        {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, 0, 44},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, 0, 145},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, NUM, 144},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, 20},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 16},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, 17},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, 0, 18},
        {SDL_SCANCODE_RALT, SDLK_RALT, 0, 18},
        // Punctuation by its US position.
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 186},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 187},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 188},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 189},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 190},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 191},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 192},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 219},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 220},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, 221},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 222},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, 0, 226},
        {SDL_SCANCODE_SEMICOLON, SDLK_m, 0, 186},  // AZERTY M key
        // Keypad with Num Lock on: the keypad codes.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, NUM, 96},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, NUM, 97},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, NUM, 101},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, NUM, 105},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, NUM, 110},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, NUM, 106},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, NUM, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, NUM, 109},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, NUM, 111},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, NUM | KMOD_CAPS, 104},
        // Num Lock off: what Windows reports for the same keys.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 45},
        {SDL_SCANCODE_KP_1, SDLK_KP_1, 0, 35},
        {SDL_SCANCODE_KP_2, SDLK_KP_2, 0, 40},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, 0, 34},
        {SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 37},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 12},
        {SDL_SCANCODE_KP_6, SDLK_KP_6, 0, 39},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_CAPS, 36},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 38},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, 0, 33},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 46},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0, 106},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 109},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, 111},
        // No scancode: the keycode stands in, by its US key.
        {SDL_SCANCODE_UNKNOWN, SDLK_q, 0, 81},
        {SDL_SCANCODE_UNKNOWN, SDLK_7, 0, 55},
        {SDL_SCANCODE_UNKNOWN, SDLK_ESCAPE, 0, 27},
        {SDL_SCANCODE_UNKNOWN, SDLK_SLASH, 0, 191},
        {SDL_SCANCODE_UNKNOWN, SDLK_F5, 0, 116},
        {SDL_SCANCODE_UNKNOWN, SDLK_KP_4, NUM, 100},
        {SDL_SCANCODE_UNKNOWN, SDLK_KP_4, 0, 37},
        // Keys the game has no code for.
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0, 0},
        {SDL_SCANCODE_UNKNOWN, SDLK_EXCLAIM, 0, 0},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0, 0},
        {SDL_SCANCODE_MODE, SDLK_MODE, 0, 0},
        {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES + 5), SDLK_UNKNOWN, 0, 0},
    };
    for (const KeyCase& c : cases) {
        // All three inputs are printed, since the same scancode appears with different keycodes
        // and masks.
        EXPECT_EQ(vk_from_sdl(c.scancode, c.keycode, c.mod), c.vk)
            << "scancode " << c.scancode << " keycode " << c.keycode << " mod " << c.mod;
    }
}

// key_state answers from held scancodes, so the reverse direction must agree
// with the forward one, both sides of the modifiers included.
TEST(SdlKeys, HeldScancodeCountsAsItsKey) {
    // Both shifts count as the shared code 16.
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_RSHIFT, 16, 0));
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_LSHIFT, 16, 0));
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_RCTRL, 17, 0));
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_RALT, 18, 0));
    // Left shift also answers to 160, but not to 161.
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_LSHIFT, 160, 0));
    EXPECT_FALSE(scancode_is_vk(SDL_SCANCODE_LSHIFT, 161, 0));
    // Right alt answers to 165 as well as the shared 18.
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_RALT, 165, 0));
    // With Num Lock off, keypad 8 counts as 38, the code the table gives Up.
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_KP_8, 38, 0));
    // With Num Lock on, the same key no longer counts as 38, only as 104.
    EXPECT_FALSE(scancode_is_vk(SDL_SCANCODE_KP_8, 38, KMOD_NUM));
    EXPECT_TRUE(scancode_is_vk(SDL_SCANCODE_KP_8, 104, KMOD_NUM));
    // No scancode counts as key 0.
    EXPECT_FALSE(scancode_is_vk(SDL_SCANCODE_A, 0, 0));
    // An unknown scancode matches no code, not even 0.
    EXPECT_FALSE(scancode_is_vk(SDL_SCANCODE_UNKNOWN, 0, 0));
}

}  // namespace
