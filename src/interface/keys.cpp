/*
 * Decides which virtual-key codes the game accepts and folds the numeric keypad's codes, whether
 * Num Lock is on or off, onto the digit row.
 */
#include "interface/keys.h"

namespace bm {

// Named codes and the listed numeric ranges pass. Codes between the ranges, such as 151 or 224,
// answer false, and key_token writes NOT_SUPPORTED for them.
bool is_supported_key(int c) {
    using namespace core;
    // The numbers without a name are codes Windows leaves to each keyboard.
    return c == VKEY_BACK || c == VKEY_TAB || c == VKEY_CLEAR || c == VKEY_RETURN || c == VKEY_PAUSE ||
           c == VKEY_KANA || (c >= VKEY_JUNJA && c <= VKEY_KANJI) || (c >= VKEY_ESCAPE && c <= VKEY_9) ||
           (c >= VKEY_A && c <= VKEY_Z) || (c >= VKEY_NUMPAD0 && c <= VKEY_F24) || (c >= VKEY_NUMLOCK && c <= 150) ||
           (c >= VKEY_SEMICOLON && c <= VKEY_GRAVE) || (c >= VKEY_LEFT_BRACKET && c <= 223) || (c >= 225 && c <= 228) ||
           (c >= 233 && c <= 239) || (c >= 241 && c <= 245);
}

uint8_t fold_key(uint8_t code) {
    using namespace core;
    // Without Num Lock the keypad sends the keys printed under its digits.
    switch (code) {
        case VKEY_NUMPAD0: return VKEY_0;
        // For example, keypad 1 sends End without Num Lock, so End and keypad 1 both fold to the
        // digit 1. Any code not listed here comes back unchanged.
        case VKEY_END:
        case VKEY_NUMPAD0 + 1: return VKEY_0 + 1;
        case VKEY_DOWN:
        case VKEY_NUMPAD0 + 2: return VKEY_0 + 2;
        case VKEY_NEXT:
        case VKEY_NUMPAD0 + 3: return VKEY_0 + 3;
        case VKEY_LEFT:
        case VKEY_NUMPAD0 + 4: return VKEY_0 + 4;
        case VKEY_CLEAR:
        case VKEY_NUMPAD0 + 5: return VKEY_0 + 5;
        case VKEY_RIGHT:
        case VKEY_NUMPAD0 + 6: return VKEY_0 + 6;
        case VKEY_HOME:
        case VKEY_NUMPAD0 + 7: return VKEY_0 + 7;
        case VKEY_UP:
        case VKEY_NUMPAD0 + 8: return VKEY_0 + 8;
        case VKEY_PRIOR:
        case VKEY_NUMPAD0 + 9: return VKEY_0 + 9;
        default: return code;
    }
}

}  // namespace bm
