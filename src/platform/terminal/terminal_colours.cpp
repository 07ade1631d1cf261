/*
 * Turns the palette's RGB colours into the colour numbers a terminal takes, at a depth chosen from
 * what its terminfo entry reports. Direct colour passes the RGB value through as 0xRRGGBB. A
 * 256-colour terminal gets the nearest entry of the cube or the grey ramp. Sixteen- and
 * eight-colour terminals get the nearest ANSI colour, with bold standing in for a bright
 * foreground on eight.
 */
#include "platform/terminal/terminal_colours.h"

#include <cstdlib>

namespace platform {

namespace {

// The six values each channel can take in the 6 × 6 × 6 cube, read by both xterm256_rgb and
// nearest_xterm256.
constexpr uint8_t CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};

int distance(Rgb a, Rgb b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

}  // namespace

const Rgb ANSI_COLOURS[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

ColourDepth colour_depth_for(bool has_colours, int colours, bool direct_flag) {
    if (!has_colours || colours < 8) return ColourDepth::None;
    // 0x1000000 colours is the full 24-bit range.
    if (direct_flag || colours >= 0x1000000) return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Palette256;
    if (colours >= 16) return ColourDepth::Sixteen;
    return ColourDepth::Eight;
}

int nearest_ansi(Rgb colour, int count) {
    int best = 0;
    // Only a strictly nearer colour replaces the best, so ties keep the lower index; a count of 1
    // or less gives black (0), and counts above 16 are held to 16.
    for (int i = 1; i < count && i < 16; ++i)
        if (distance(colour, ANSI_COLOURS[i]) < distance(colour, ANSI_COLOURS[best])) best = i;
    return best;
}

Rgb xterm256_rgb(int index) {
    if (index >= 232 && index <= 255) {
        // The ramp runs in steps of 10: index 232 is 8, and 255 is 238.
        const uint8_t grey = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    if (index < 16 || index > 255) return {};
    const int cube = index - 16;
    // Index 196 gives cube 180: 180/36 = 5 (255), 30 % 6 = 0, 0 % 6 = 0, so (255, 0, 0).
    return {CUBE_LEVELS[cube / 36], CUBE_LEVELS[cube / 6 % 6], CUBE_LEVELS[cube % 6]};
}

int nearest_xterm256(Rgb colour) {
    // The nearest cube level per channel gives the best cube entry; the grey
    // ramp is searched whole, being only 24 entries.
    auto level = [](uint8_t value) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(value - CUBE_LEVELS[i]) < std::abs(value - CUBE_LEVELS[best])) best = i;
        return best;
    };
    int best = 16 + 36 * level(colour.red) + 6 * level(colour.green) + level(colour.blue);
    // A grey beats the cube only when strictly nearer: (128,128,128) maps to cube 102 (135s,
    // distance 147), but grey 244 is exactly 128, distance 0.
    for (int index = 232; index <= 255; ++index)
        if (distance(colour, xterm256_rgb(index)) < distance(colour, xterm256_rgb(best))) best = index;
    return best;
}

int direct_colour(Rgb colour) {
    const int number = (colour.red << 16) | (colour.green << 8) | colour.blue;
    // (0,0,5) is 5, which is raised to 8; pure black stays 0.
    return number > 0 && number < 8 ? 8 : number;
}

TerminalColour terminal_colour(Rgb colour, ColourDepth depth, bool background) {
    switch (depth) {
        case ColourDepth::Direct: return {direct_colour(colour), false};
        case ColourDepth::Palette256: return {nearest_xterm256(colour), false};
        case ColourDepth::Sixteen: return {nearest_ansi(colour, 16), false};
        case ColourDepth::Eight: {
            if (background) return {nearest_ansi(colour, 8), false};
            const int nearest = nearest_ansi(colour, 16);
            // Bright red (ANSI 9) becomes 1 with bold; a background gets no bold, so it takes the
            // nearest of the first eight instead.
            return {nearest % 8, nearest >= 8};
        }
        case ColourDepth::None: break;
    }
    // ColourDepth::None falls through to number -1.
    return {};
}

}  // namespace platform
