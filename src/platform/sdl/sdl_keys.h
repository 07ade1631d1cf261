#pragma once
// SDL keys in the game's terms: the virtual-key codes of core/virtual_keys.h,
// as a US keyboard on Windows would report them.

#include <SDL.h>

#include <cstdint>

namespace platform {

// The virtual-key code of an SDL key, or 0 for a key the game has no code for.
// Positions come from the scancode (so letters and punctuation keep their US
// places whatever the layout); the keycode is only a fallback for events that
// carry no scancode. `mod` decides the numeric keypad: with Num Lock off the
// keypad digits are the navigation keys, as on Windows.
int vk_from_sdl(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod);

// Whether a held scancode counts as the virtual key `vk` under `mod`; besides
// vk_from_sdl's codes it knows the one-sided modifier codes (VKEY_LSHIFT to VKEY_RMENU).
bool scancode_is_vk(SDL_Scancode scancode, int vk, uint16_t mod);

}  // namespace platform
