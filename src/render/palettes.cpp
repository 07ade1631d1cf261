#include "render/palettes.h"

namespace bm {

namespace {

struct PaletteRow {
    PaletteChoice choice;
    const char* token;
    const char* title;
    PaletteBytes colours;
};

// Found by tools/palette_search.py from the classic sixteen. Each colour-blind
// palette keeps every two entries at least 11 CIEDE2000 apart as that
// deficiency sees them (simulated at full severity), so whatever the game
// tells apart by colour stays apart, and the text colours (2, 3, 7, 8, 10,
// 11, 12, 14, 15) keep 4.5:1 on black as shown and as seen. Greys the
// search moved by a step or two were set back to the classic ones.
// clang-format off
const PaletteRow PALETTES[PALETTE_CHOICES] = {
    {PaletteChoice::Default, "DEFAULT", "Classic (the settings file's colours)",
     {{{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0},
       {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255},
       {255, 255, 0}, {255, 255, 255}}}},
    // The guided default, for normal vision: the classic colours with the
    // dark ones (and light blue) lifted until every colour has 4.5:1 on
    // black, every two entries at least 12 apart, each bright form the
    // lighter of its pair, light grey kept for the menus. The two blues
    // were set by hand. Least dE 12.1.
    {PaletteChoice::Readable, "READABLE", "Readable (the guided default)",
     {{{0, 0, 0}, {80, 110, 235}, {0, 141, 9}, {10, 135, 134}, {217, 66, 69}, {186, 73, 191}, {128, 128, 0},
       {192, 192, 192}, {128, 128, 128}, {120, 170, 255}, {0, 255, 0}, {0, 255, 255}, {255, 77, 43},
       {255, 0, 255}, {255, 255, 0}, {255, 255, 255}}}},
    // Green-blind: green, cyan, brown, light green and light red (now
    // orange) moved until no two of them run together. Least dE 11.5.
    {PaletteChoice::Deuteranopia, "DEUTERANOPIA", "Deuteranopia (green-blind)",
     {{{0, 0, 0}, {0, 0, 128}, {3, 143, 77}, {0, 138, 141}, {128, 0, 0}, {128, 0, 128}, {135, 121, 0},
       {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 239, 0}, {0, 255, 255}, {255, 69, 4}, {255, 0, 255},
       {255, 255, 0}, {255, 255, 255}}}},
    // Red-blind: light red lifted towards pink (pure red looks dark to them,
    // too dark for text), magenta, brown and dark grey moved off each other,
    // white warmed off light cyan. Least dE 11.5.
    {PaletteChoice::Protanopia, "PROTANOPIA", "Protanopia (red-blind)",
     {{{0, 0, 0}, {0, 0, 127}, {0, 152, 0}, {0, 139, 127}, {128, 0, 0}, {156, 10, 143}, {124, 111, 0},
       {192, 192, 192}, {126, 123, 144}, {0, 0, 255}, {0, 216, 0}, {0, 255, 255}, {255, 90, 82}, {255, 0, 255},
       {255, 255, 0}, {255, 255, 244}}}},
    // Blue-blind: green, cyan, brown, light green and yellow moved until no
    // two of them run together. Least dE 11.3.
    {PaletteChoice::Tritanopia, "TRITANOPIA", "Tritanopia (blue-blind)",
     {{{0, 0, 0}, {0, 0, 128}, {44, 181, 99}, {6, 139, 131}, {128, 0, 0}, {128, 0, 128}, {129, 125, 0},
       {192, 192, 192}, {127, 127, 129}, {0, 0, 255}, {10, 230, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255},
       {255, 249, 0}, {255, 255, 255}}}},
    // Normal vision: the dark blue, red and magenta lifted so every colour
    // has 4.5:1 on black and the text colours 7:1, every two entries at least
    // 16 apart. Least dE 16.0.
    {PaletteChoice::HighContrast, "HIGH_CONTRAST", "High contrast",
     {{{0, 0, 0}, {117, 122, 153}, {0, 167, 163}, {0, 172, 115}, {182, 105, 0}, {198, 81, 149}, {128, 128, 0},
       {195, 186, 191}, {135, 154, 134}, {5, 117, 255}, {0, 255, 0}, {0, 255, 255}, {255, 98, 0}, {255, 0, 255},
       {255, 255, 0}, {255, 255, 255}}}},
};
// clang-format on

const PaletteRow& row_of(PaletteChoice choice) {
    const auto index = static_cast<size_t>(choice);
    return PALETTES[index < PALETTE_CHOICES ? index : 0];
}

}  // namespace

PaletteChoice unnamed_palette(bool guided) { return guided ? PaletteChoice::Readable : PaletteChoice::Default; }

const char* palette_token(PaletteChoice choice) { return row_of(choice).token; }
const char* palette_title(PaletteChoice choice) { return row_of(choice).title; }

bool palette_from_token(const std::string& token, PaletteChoice& choice) {
    for (const PaletteRow& row : PALETTES) {
        if (token != row.token) continue;
        choice = row.choice;
        return true;
    }
    return false;
}

const PaletteBytes& palette_bytes(PaletteChoice choice) { return row_of(choice).colours; }

Palette chosen_palette(PaletteChoice choice, const Palette& own) {
    if (choice == PaletteChoice::Default) return own;
    Palette palette;
    const PaletteBytes& bytes = palette_bytes(choice);
    // As the settings file's colours are read, so the same byte gives the same colour.
    for (size_t i = 0; i < 16; ++i)
        palette[i] = {bytes[i][0] * 0.003921569f, bytes[i][1] * 0.003921569f, bytes[i][2] * 0.003921569f};
    return palette;
}

}  // namespace bm
