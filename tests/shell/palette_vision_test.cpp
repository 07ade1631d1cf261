// The chosen palettes as the players they are for see them: every pair of
// colours the game tells things apart by stays apart, and text stays
// readable. Colour-blind sight is simulated with the full-severity matrices of
// Machado, Oliveira and Fernandes (2009) in linear RGB; "apart" is a
// CIEDE2000 difference of 10 or more, readable a WCAG contrast of 4.5:1.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/definitions.h"
#include "render/palettes.h"

namespace bm {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
// CIELAB coordinates: l is lightness, a and b are the two opponent axes; to_lab produces them and
// ciede2000 compares two of them.
struct Lab {
    double l, a, b;
};

// Every pair listed by pairs_the_game_tells_apart must differ by at least this CIEDE2000 value
// under the simulated sight of its case.
constexpr double MIN_DIFFERENCE = 10.0;
// Contrast ratio text must reach; glyphs on black in the guided test ask only 3.0.
constexpr double MIN_CONTRAST = 4.5;

// Identity sight: seen_linear then only linearises and clamps, which gives both normal vision and
// the luminance actually shown on screen.
const Matrix NORMAL{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Row i yields output channel i (red, green, blue) from the linear input channels, as seen_linear
// multiplies each row by the input vector.
const Matrix DEUTERANOPIA{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
const Matrix PROTANOPIA{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
const Matrix TRITANOPIA{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Decodes one sRGB byte to linear light in 0..1; for example byte 10 gives c ≈ 0.0392, below
// 0.04045, so ≈ 0.00304, and byte 255 gives 1.
double to_linear(uint8_t byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Linearises the three bytes, applies the sight matrix and returns linear RGB with each channel
// clamped to 0..1; both to_lab and luminance take this result.
std::array<double, 3> seen_linear(const std::array<uint8_t, 3>& rgb, const Matrix& sight) {
    const std::array<double, 3> in{to_linear(rgb[0]), to_linear(rgb[1]), to_linear(rgb[2])};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double v = sight[i][0] * in[0] + sight[i][1] * in[1] + sight[i][2] * in[2];
        // Without the clamp, matrix rows with negative weights could give values below 0 or above
        // 1.
        out[i] = std::clamp(v, 0.0, 1.0);  // a simulated colour outside the screen's gamut is clipped
    }
    return out;
}

// Relative luminance of linear RGB: white gives 1.0 and black 0, the inputs contrast expects.
double luminance(const std::array<double, 3>& lin) { return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]; }

// Linear sRGB to CIELAB; x and z are divided by the white point so that white maps to l 100 with a
// and b near 0.
Lab to_lab(const std::array<double, 3>& lin) {
    // sRGB primaries, D65 white.
    const double x = (0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2]) / 0.95047;
    // Y of the white point is 1, so y needs no division.
    const double y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
    const double z = (0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2]) / 1.08883;
    // Cube root above the threshold, a straight line below it; f(0) is 16/116, so black gives l =
    // 116·16/116 − 16 = 0.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 difference with all weighting factors 1; the published-pairs test checks it in both
// argument orders, so its result must not depend on order.
double ciede2000(const Lab& p, const Lab& q) {
    const double pi = std::acos(-1.0);
    auto rad = [pi](double degrees) { return degrees * pi / 180.0; };
    auto deg = [pi](double radians) { return radians * 180.0 / pi; };
    const double c_mean = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    const double c7 = std::pow(c_mean, 7);
    // g stretches the a axis for near-neutral colours: at a mean chroma of 25, g = 0.5·(1 − √0.5)
    // ≈ 0.146, and g falls toward 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(c7 / (c7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    // Hue angle in degrees in 0..360; a colour with no chroma has no hue, so it is given 0.
    auto hue = [&](double b, double a) {
        if (b == 0 && a == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = c2 - c1;
    double dh = 0;
    // When either chroma is zero the hue difference stays 0.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        // Wraps the difference into −180..180: h1 = 350, h2 = 10 gives dh = −340, then 20.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    // Converts the hue angle difference into a hue difference on the chroma scale.
    const double d_hue = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double l_mean = (p.l + q.l) / 2, cp_mean = (c1 + c2) / 2;
    // With a zero chroma the other hue is 0, so the sum is simply the hue that exists.
    double h_mean = h1 + h2;
    if (c1 * c2 != 0) {
        // Mean hue taken the short way round: h1 = 350, h2 = 10 differ by 340, and since their sum
        // 360 is not below 360, the mean is (360 − 360)/2 = 0.
        if (std::abs(h1 - h2) <= 180) h_mean = (h1 + h2) / 2;
        else if (h1 + h2 < 360) h_mean = (h1 + h2 + 360) / 2;
        else h_mean = (h1 + h2 - 360) / 2;
    }
    // Hue-dependent weighting that feeds sh.
    const double t = 1 - 0.17 * std::cos(rad(h_mean - 30)) + 0.24 * std::cos(rad(2 * h_mean)) +
                     0.32 * std::cos(rad(3 * h_mean + 6)) - 0.20 * std::cos(rad(4 * h_mean - 63));
    // Rotation angle in degrees, largest (30) at a mean hue of 275 and near zero far from it.
    const double theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
    const double cp7 = std::pow(cp_mean, 7);
    // rc approaches 2 as chroma grows; with theta it sets the rotation term rt.
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    // Lightness weighting: sl is 1 at a mean lightness of 50 and grows toward either end.
    const double sl = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -std::sin(rad(2 * theta)) * rc;
    // The rotation term couples chroma and hue differences; everything else is a weighted
    // Euclidean sum.
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(d_hue / sh, 2) +
                     rt * (dc / sc) * (d_hue / sh));
}

// Sharma, Wu and Dalal (2005), table 1: the published pairs and their differences.
TEST(PaletteVision, Ciede2000MatchesThePublishedTestPairs) {
    // One table row: two Lab colours and their expected difference.
    struct Pair {
        Lab first, second;
        double difference;
    };
    const Pair PAIRS[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // Counts from 1 so failure messages match the numbering of the published table.
    int number = 1;
    for (const Pair& pair : PAIRS) {
        // A tolerance of 5e-5 is half a unit of the table's fourth decimal; the swapped call
        // checks symmetry.
        EXPECT_NEAR(ciede2000(pair.first, pair.second), pair.difference, 5e-5) << "pair " << number;
        EXPECT_NEAR(ciede2000(pair.second, pair.first), pair.difference, 5e-5) << "pair " << number << " swapped";
        ++number;
    }
}

// Two palette entries (foreground and background entry numbers) that must
// look different, and why.
struct Apart {
    // Palette entry numbers 0..15, used as indexes into the per-case arrays of seen colours.
    int first, second;
    std::string what;
};

// One foreground entry of a (fg, bg, bright) triple.
int entry_of(int fg, int bright) { return fg + (bright ? 8 : 0); }

// Entries of one group told apart from each other, and from the ground they are drawn on.
void add_group(std::vector<Apart>& pairs, const std::string& group, const std::vector<std::pair<int, int>>& looks) {
    // The set drops duplicate looks, so two definitions drawn identically give no pair; looks
    // sharing a foreground but differing in ground are skipped by the inner test.
    std::set<std::pair<int, int>> distinct(looks.begin(), looks.end());
    for (auto i = distinct.begin(); i != distinct.end(); ++i) {
        // An entry drawn on its own ground is not compared with itself.
        if (i->first != i->second) pairs.push_back({i->first, i->second, group + " on its ground"});
        for (auto j = std::next(i); j != distinct.end(); ++j)
            if (i->first != j->first) pairs.push_back({i->first, j->first, group + " against each other"});
    }
}

// Loads the definitions from the object files and gathers, for each group, the (foreground entry,
// ground entry) looks that must stay apart.
std::vector<Apart> pairs_the_game_tells_apart() {
    Definitions defs;
    defs.load_object_files();
    std::vector<Apart> pairs;
    std::vector<std::pair<int, int>> adventurers, kobolds, selected, critters;
    for (const AdventurerDef* def : defs.adventurer_defs())
        adventurers.push_back({entry_of(def->color_fg, def->color_bright), def->color_bg});
    for (const KoboldDef* def : defs.kobold_defs()) {
        kobolds.push_back({entry_of(def->color_fg, def->color_bright), def->color_bg});
        // The selected kobold stands on brown; one that would vanish there is drawn black.
        const bool vanishes = def->color_fg == 6 || def->color_fg == 0;
        // The ground here is always entry 6; a dark foreground of 0 or 6 is replaced by entry 0.
        selected.push_back({vanishes ? 0 : entry_of(def->color_fg, def->color_bright), 6});
    }
    // Critters take any dark or bright colour but black on black.
    for (int fg = 0; fg < 8; ++fg)
        for (int bright = 0; bright < 2; ++bright)
            if (fg != 0 || bright != 0) critters.push_back({entry_of(fg, bright), 0});
    // With fewer than two definitions no "against each other" pairs would be produced for the
    // group.
    EXPECT_GE(adventurers.size(), 2u);
    EXPECT_GE(kobolds.size(), 2u);
    add_group(pairs, "adventurer classes", adventurers);
    add_group(pairs, "kobold ranks", kobolds);
    add_group(pairs, "the selected kobold", selected);
    add_group(pairs, "critters", critters);
    // The map: seen pits, floor and rock are light grey, out of sight dark
    // grey, the entrance green, all on black.
    add_group(pairs, "the map", {{7, 0}, {8, 0}, {2, 0}, {10, 0}});
    return pairs;
}

// Text colours as the screens print them: (foreground entry, background entry).
const std::pair<int, int> TEXT[] = {{7, 0}, {15, 0}, {8, 0},  {2, 0},  {10, 0},
                                    {3, 0}, {11, 0}, {12, 0}, {14, 0}, {0, 7}};

double contrast(double y1, double y2) { return (std::max(y1, y2) + 0.05) / (std::min(y1, y2) + 0.05); }

// Each case converts all 16 entries once, then checks every listed pair for difference and every
// text colour for contrast.
TEST(PaletteVision, EveryPaletteKeepsTheGamesColoursApartForItsPlayers) {
    const std::vector<Apart> pairs = pairs_the_game_tells_apart();
    struct Case {
        PaletteChoice palette;
        const char* sight_name;
        const Matrix& sight;
    };
    const Case CASES[] = {
        {PaletteChoice::Deuteranopia, "deuteranopia", DEUTERANOPIA},
        {PaletteChoice::Protanopia, "protanopia", PROTANOPIA},
        {PaletteChoice::Tritanopia, "tritanopia", TRITANOPIA},
        {PaletteChoice::HighContrast, "normal vision", NORMAL},
        {PaletteChoice::Readable, "normal vision", NORMAL},
        // Whoever else looks at the screen still tells the colours apart.
        {PaletteChoice::Deuteranopia, "normal vision", NORMAL},
        {PaletteChoice::Protanopia, "normal vision", NORMAL},
        {PaletteChoice::Tritanopia, "normal vision", NORMAL},
    };
    for (const Case& c : CASES) {
        const PaletteBytes& colours = palette_bytes(c.palette);
        std::array<Lab, 16> seen{};
        std::array<double, 16> seen_luminance{}, shown_luminance{};
        for (int i = 0; i < 16; ++i) {
            seen[i] = to_lab(seen_linear(colours[i], c.sight));
            // seen_luminance is the luminance under the case's sight; shown_luminance is the
            // luminance under normal vision, so text must read both as displayed and as seen.
            seen_luminance[i] = luminance(seen_linear(colours[i], c.sight));
            shown_luminance[i] = luminance(seen_linear(colours[i], NORMAL));
        }
        // The palette's token and the sight name identify the failing case in messages.
        const std::string label = std::string(palette_token(c.palette)) + " under " + c.sight_name;
        for (const Apart& pair : pairs)
            EXPECT_GE(ciede2000(seen[pair.first], seen[pair.second]), MIN_DIFFERENCE)
                << label << ": entries " << pair.first << " and " << pair.second << " (" << pair.what << ")";
        for (const auto& [fg, bg] : TEXT) {
            EXPECT_GE(contrast(shown_luminance[fg], shown_luminance[bg]), MIN_CONTRAST)
                << label << ": text " << fg << " on " << bg;
            EXPECT_GE(contrast(seen_luminance[fg], seen_luminance[bg]), MIN_CONTRAST)
                << label << ": text " << fg << " on " << bg << " as seen";
        }
    }
}

// The guided interface's default: every glyph the game draws stands out on
// black, and what the status and message rows print reads. The status row
// names a carried critter in the critter's own colour, so every colour a
// critter can take is row text too; the message row prints in its three tones.
TEST(PaletteVision, TheGuidedDefaultIsReadableOnBlack) {
    // With true the unnamed choice is Readable, with false Default; the rest of this test checks
    // Readable.
    EXPECT_EQ(unnamed_palette(true), PaletteChoice::Readable);
    EXPECT_EQ(unnamed_palette(false), PaletteChoice::Default);
    std::vector<int> any_colour;
    // Entries 1..15; entry 0 is the black they are drawn on.
    for (int entry = 1; entry < 16; ++entry) any_colour.push_back(entry);
    struct Need {
        const char* what;
        std::vector<int> entries;
        double least;
    };
    const Need NEEDS[] = {
        {"glyphs (creatures, critters, the map, seen or not)", any_colour, 3.0},
        {"the status row (a critter's name in its colour, the selection, the turn)", any_colour, 4.5},
        {"the message row (danger, success, neutral, the more marker)", {12, 10, 15, 14, 7}, 4.5},
    };
    const PaletteBytes& colours = palette_bytes(PaletteChoice::Readable);
    // The ground is entry 0 of the Readable palette, seen with normal vision.
    const double black = luminance(seen_linear(colours[0], NORMAL));
    for (const Need& need : NEEDS)
        for (const int entry : need.entries)
            EXPECT_GE(contrast(luminance(seen_linear(colours[entry], NORMAL)), black), need.least)
                << need.what << ": entry " << entry;
    // The classic palette is what fails here: dark blue on black.
    EXPECT_LT(contrast(luminance(seen_linear(palette_bytes(PaletteChoice::Default)[1], NORMAL)), 0.0), 3.0);
}

TEST(PaletteVision, ChoicesReadBackAndDefaultIsTheFilesOwn) {
    // Every choice from 0 to PALETTE_CHOICES − 1 must survive a trip through its token and back.
    for (int32_t i = 0; i < PALETTE_CHOICES; ++i) {
        const auto choice = static_cast<PaletteChoice>(i);
        PaletteChoice back = PaletteChoice::Default;
        ASSERT_TRUE(palette_from_token(palette_token(choice), back));
        EXPECT_EQ(back, choice);
    }
    // A rejected token must leave the output untouched; starting from Tritanopia makes any write
    // visible.
    PaletteChoice unchanged = PaletteChoice::Tritanopia;
    EXPECT_FALSE(palette_from_token("deuteranopia", unchanged));  // the words are case-sensitive
    EXPECT_FALSE(palette_from_token("", unchanged));
    EXPECT_EQ(unchanged, PaletteChoice::Tritanopia);
    // Entry 3 is changed so that the check can tell the palette passed in from the built-in
    // default.
    Palette own = default_palette();
    own[3] = {0.1f, 0.2f, 0.3f};
    // Default hands back the palette it is given.
    EXPECT_EQ(chosen_palette(PaletteChoice::Default, own), own);
    const Palette high = chosen_palette(PaletteChoice::HighContrast, own);
    // Other choices take their colours from palette_bytes; colour_byte turns the float channel
    // back into a byte for the comparison.
    EXPECT_EQ(platform::colour_byte(high[1].red), palette_bytes(PaletteChoice::HighContrast)[1][0]);
}

}  // namespace
}  // namespace bm
