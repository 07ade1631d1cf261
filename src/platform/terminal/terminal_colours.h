#pragma once
// The grid's colours in what a terminal can show: its own true colour, the
// nearest of the 256-colour palette, or the nearest of the sixteen (or eight)
// ANSI colours.

#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

enum class ColourDepth : uint8_t { None, Eight, Sixteen, Palette256, Direct };

// What a terminal offers, from its terminfo entry: whether it has colours,
// how many, and whether it takes colours as 24-bit numbers (the RGB flag).
ColourDepth colour_depth_for(bool has_colours, int colours, bool direct_flag);

// The ANSI colours as xterm shows them by default, in ANSI order (black, red,
// green, yellow, blue, magenta, cyan, white, then the bright eight).
extern const Rgb ANSI_COLOURS[16];

// The nearest colour by squared distance among the first `count` ANSI colours.
int nearest_ansi(Rgb colour, int count);
// The nearest colour of the 256-colour palette's fixed part (the 6 × 6 × 6
// cube and the grey ramp, 16 to 255); the first sixteen are left out because
// every terminal theme paints them its own way.
int nearest_xterm256(Rgb colour);
// The RGB value of an entry of the fixed part (16 to 255).
Rgb xterm256_rgb(int index);
// The colour number a direct-colour terminal takes: 0xRRGGBB, except that
// numbers below 8 name the ANSI colours there, so the darkest blues are
// raised to 8 (black stays ANSI black).
int direct_colour(Rgb colour);

// A colour as the terminal's colour number at `depth`, with `bold` set when
// an eight-colour terminal needs the bold attribute for a bright foreground
// (a background there is the nearest of the eight); -1 when the terminal has
// no colours.
struct TerminalColour {
    int number = -1;
    bool bold = false;
};
TerminalColour terminal_colour(Rgb colour, ColourDepth depth, bool background);

}  // namespace platform
