/*
 * Tests how an RGB colour becomes a terminal colour number: choosing a depth from the terminal's
 * entry, the nearest of 16 or 8 ANSI colours, the nearest of the 256 xterm colours, and packing
 * for direct colour. rgb_of turns the grid palette's float channels into bytes so the palette can
 * be run through the same functions.
 */
#include <gtest/gtest.h>

#include "platform/terminal/terminal_colours.h"
#include "render/tile_window.h"

namespace {

using platform::ColourDepth;
using platform::Rgb;

Rgb rgb_of(const bm::Colour& colour) {
    // Rounds to the nearest byte; 0.5 gives 128.
    auto byte = [](float value) { return static_cast<uint8_t>(value * 255.0f + 0.5f); };
    return {byte(colour.red), byte(colour.green), byte(colour.blue)};
}

// has_colours false gives None whatever the count; 2 colours is None, 8 is Eight, 16 and 88 are
// Sixteen, 256 is Palette256, and the direct flag or 0x1000000 colours is Direct.
TEST(TerminalColours, DepthFromTheTerminalsEntry) {
    const struct {
        bool has_colours;
        int colours;
        bool direct;
        ColourDepth depth;
    } cases[] = {
        {false, 0, false, ColourDepth::None},        {true, 2, false, ColourDepth::None},
        {true, 8, false, ColourDepth::Eight},        {true, 16, false, ColourDepth::Sixteen},
        {true, 88, false, ColourDepth::Sixteen},     {true, 256, false, ColourDepth::Palette256},
        {true, 256, true, ColourDepth::Direct},      {true, 0x1000000, false, ColourDepth::Direct},
        {false, 0x1000000, true, ColourDepth::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::colour_depth_for(c.has_colours, c.colours, c.direct), c.depth)
            << c.colours << (c.direct ? " RGB" : "");
}

TEST(TerminalColours, DefaultPaletteIsTheSixteenAnsiColoursByName) {
    // The grid's order is black, blue, green, cyan, red, magenta, brown, grey;
    // ANSI's is black, red, green, yellow, blue, magenta, cyan, white.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const bm::Palette palette = bm::default_palette();
    for (int i = 0; i < 16; ++i) {
        const Rgb colour = rgb_of(palette[i]);
        EXPECT_EQ(platform::nearest_ansi(colour, 16), ansi[i]) << i;
        EXPECT_EQ(platform::terminal_colour(colour, ColourDepth::Sixteen, false).number, ansi[i]);
        // Eight colours: the bright half is the dark colour in bold.
        const platform::TerminalColour eight = platform::terminal_colour(colour, ColourDepth::Eight, false);
        // Example: grid colour 9 is ANSI 12, so at eight colours it becomes number 4 in bold.
        EXPECT_EQ(eight.number, ansi[i] % 8) << i;
        EXPECT_EQ(eight.bold, ansi[i] >= 8) << i;
        // With the last argument true the number is still below 8, but bold is never set.
        EXPECT_LT(platform::terminal_colour(colour, ColourDepth::Eight, true).number, 8);
        EXPECT_FALSE(platform::terminal_colour(colour, ColourDepth::Eight, true).bold);
    }
}

TEST(TerminalColours, NearestOfThe256) {
    const struct {
        Rgb colour;
        int index;
    } cases[] = {
        {{0, 0, 0}, 16},      {{255, 255, 255}, 231}, {{255, 0, 0}, 196},    {{0, 0, 255}, 21},
        {{95, 135, 175}, 67}, {{128, 128, 128}, 244}, {{8, 8, 8}, 232},      {{238, 238, 238}, 255},
        {{128, 0, 0}, 88},    {{192, 192, 192}, 250}, {{100, 130, 180}, 67}, {{250, 0, 5}, 196},
    };
    for (const auto& c : cases) {
        // 16 is the cube's black and 231 its white; near-greys such as (8, 8, 8) and (238, 238,
        // 238) land on the grey ramp at 232 and 255.
        EXPECT_EQ(platform::nearest_xterm256(c.colour), c.index)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
    // Every entry of the fixed part is its own nearest colour.
    for (int index = 16; index < 256; ++index) {
        const int found = platform::nearest_xterm256(platform::xterm256_rgb(index));
        // Compares colours rather than indexes, so a different index holding the same colour also
        // passes.
        EXPECT_EQ(platform::xterm256_rgb(found), platform::xterm256_rgb(index)) << index;
    }
}

TEST(TerminalColours, DirectColourKeepsClearOfTheAnsiNumbers) {
    const struct {
        Rgb colour;
        int number;
    } cases[] = {
        {{0, 0, 0}, 0},        {{0, 0, 1}, 8},      {{0, 0, 7}, 8},
        {{0, 0, 8}, 8},        {{0, 0, 128}, 0x80}, {{255, 0, 255}, 0xFF00FF},
        {{1, 2, 3}, 0x010203},
    };
    for (const auto& c : cases) {
        // Packs red, green and blue as 0xRRGGBB, except that packed values 1 to 7 become 8 while 0
        // stays 0.
        EXPECT_EQ(platform::direct_colour(c.colour), c.number);
        EXPECT_EQ(platform::terminal_colour(c.colour, ColourDepth::Direct, false).number, c.number);
    }
    // With no colour depth the number is -1.
    EXPECT_EQ(platform::terminal_colour({1, 2, 3}, ColourDepth::None, false).number, -1);
}

}  // namespace
