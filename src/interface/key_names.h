#pragma once
// How keys are written: the names shown on the key-binding screen and the
// tokens of interface.txt, both ways.

#include <cstdint>
#include <string>

#include "core/virtual_keys.h"

namespace bm {

// Names set by DISPLAY_STRING lines, by key code and shift flag; an entry
// that is not empty replaces the whole shown name, "Shift + " included.
struct KeyDisplayOverrides {
    std::string text[core::VKEY_COUNT][2];
};

std::string key_display_name(const KeyDisplayOverrides& overrides, uint8_t key, uint8_t shift);
std::string key_token(uint8_t key, uint8_t shift);
// Sets key and shift from a token; an empty token leaves both unchanged, and
// a token that names no key gives Escape.
void parse_key_token(const std::string& text, uint8_t& key, uint8_t& shift);

// The stricter reading of a scripted run: after its SHIFT+ parts the token
// must be a base token, a single digit or capital letter, or one of the
// tokens of unsupported keys.
bool resolve_script_key_token(const std::string& token, int& key, bool& shift);

}  // namespace bm
