#pragma once
// The palettes the player can choose instead of the settings file's sixteen
// colours: three for colour-blind players, one of high contrast, and the
// readable one the guided interface draws with unless told otherwise.

#include <array>
#include <cstdint>
#include <string>

#include "render/tile_window.h"

namespace bm {

// In the order the settings screen steps through them.
enum class PaletteChoice : uint8_t { Default, Readable, Deuteranopia, Protanopia, Tritanopia, HighContrast };
inline constexpr int32_t PALETTE_CHOICES = 6;

// The palette drawn with when the settings name none: the settings file's
// own colours for the classic screens, the readable ones for the guided.
PaletteChoice unnamed_palette(bool guided);

// The token of [PALETTE:...] (DEFAULT, DEUTERANOPIA, ...).
const char* palette_token(PaletteChoice choice);
// What the settings screen calls it.
const char* palette_title(PaletteChoice choice);
// False for a token that names no palette.
bool palette_from_token(const std::string& token, PaletteChoice& choice);

using PaletteBytes = std::array<std::array<uint8_t, 3>, 16>;
// The chosen palette's colours on the 0-to-255 scale; Default has none of its
// own (it is the settings file's) and answers the classic sixteen.
const PaletteBytes& palette_bytes(PaletteChoice choice);
// The colours to draw with: `own` (the settings file's) for Default.
Palette chosen_palette(PaletteChoice choice, const Palette& own);

}  // namespace bm
