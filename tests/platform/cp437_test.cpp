/*
 * Checks the CP437 glyph tables and the UTF-8 encoder against each other. Each glyph's encoding
 * must decode, through a reader written separately here, to its Unicode entry. The Unicode entries
 * must be printable and distinct, the ASCII fallback must be printable and keep plain ASCII, and
 * the glyphs the cave is drawn with are pinned to exact values in both tables.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

using platform::append_cp437_utf8;
using platform::CP437_TO_ASCII;
using platform::CP437_TO_UNICODE;

// Reads one UTF-8 character back, independently of the encoder under test.
char32_t decode_utf8(const std::string& text, size_t& length) {
    // Bytes are read as unsigned so that lead bytes such as 0xE2 compare above 0x80 even where
    // char is signed.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Empty input yields U+FFFD with length 0, so the caller's length check fails as well.
    if (text.empty()) return length = 0, 0xFFFD;
    if (byte(0) < 0x80) return length = 1, byte(0);
    // The lead byte's high bits give the sequence length: 0xC0–0xDF two bytes, 0xE0–0xEF three,
    // 0xF0 and up four. A stray continuation byte (0x80–0xBF) gives 0 and is refused.
    size_t count = byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : byte(0) >= 0xC0 ? 2 : 0;
    if (count == 0 || text.size() < count) return length = 0, 0xFFFD;
    // 0x7F >> count keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. Example: U+263A arrives as E2 98 BA, so 0xE2 & 0x0F = 2, then (2 << 6) | 0x18 =
    // 0x98, then (0x98 << 6) | 0x3A = 0x263A.
    char32_t value = byte(0) & (0x7F >> count);
    for (size_t i = 1; i < count; ++i) {
        // Every following byte must have the form 10xxxxxx and adds 6 bits.
        if ((byte(i) & 0xC0) != 0x80) return length = 0, 0xFFFD;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    length = count;
    return value;
}

TEST(Cp437Table, EveryGlyphEncodesAsItsOneUnicodeCharacter) {
    for (int glyph = 0; glyph < 256; ++glyph) {
        std::string text;
        append_cp437_utf8(text, static_cast<uint8_t>(glyph));
        size_t length = 0;
        EXPECT_EQ(decode_utf8(text, length), char32_t(CP437_TO_UNICODE[glyph])) << glyph;
        // A length equal to the whole string shows the encoder wrote exactly one character and
        // nothing after it.
        EXPECT_EQ(length, text.size()) << glyph;
    }
}

TEST(Cp437Table, GlyphsStayDistinctAndPrintable) {
    std::set<char16_t> seen;
    // Glyph 0 is checked on its own below. Glyph 32 is exempt from the repeat check because glyph
    // 0 also shows as a space.
    for (int glyph = 1; glyph < 256; ++glyph) {
        const char16_t c = CP437_TO_UNICODE[glyph];
        // No control characters reach a terminal or a dump.
        EXPECT_TRUE(c >= 0x20 && !(c >= 0x7F && c < 0xA0)) << glyph;
        if (glyph != 32) {
            EXPECT_TRUE(seen.insert(c).second) << "glyph " << glyph << " repeats";
        }
    }
    EXPECT_EQ(CP437_TO_UNICODE[0], u' ');
    EXPECT_EQ(CP437_TO_UNICODE[32], u' ');
    // Printable ASCII from 33 to 126 maps to itself.
    for (int glyph = 33; glyph < 127; ++glyph) EXPECT_EQ(CP437_TO_UNICODE[glyph], char16_t(glyph));
}

TEST(Cp437Table, TheGlyphsTheCaveIsDrawnWith) {
    const struct {
        uint8_t glyph;
        char16_t unicode;
        char ascii;
    } cases[] = {
        {219, 0x2588, '#'},  // full block
        {220, 0x2584, '#'},  // lower half block
        {223, 0x2580, '#'},  // upper half block
        {176, 0x2591, '.'},  // light shade
        {177, 0x2592, ':'},  // medium shade
        {178, 0x2593, '#'},  // dark shade
        {250, 0x00B7, '.'},  // middle dot
        {249, 0x2219, '.'},  // bullet operator
        {196, 0x2500, '-'},  // box lines
        {179, 0x2502, '|'}, {205, 0x2550, '='}, {186, 0x2551, '|'}, {218, 0x250C, '+'},
        {201, 0x2554, '+'}, {197, 0x253C, '+'}, {1, 0x263A, '@'},  // smiling face
        {15, 0x263C, '*'},                                         // sun
        {127, 0x2302, '^'},                                        // house
        {130, 0x00E9, 'e'},                                        // e acute
        {154, 0x00DC, 'U'},                                        // U umlaut
        {227, 0x03C0, 'p'},                                        // pi
        {254, 0x25A0, '#'},                                        // black square
        {255, 0x00A0, ' '},                                        // no-break space
    };
    // Each picked glyph must match both its Unicode entry and its ASCII fallback.
    for (const auto& c : cases) {
        EXPECT_EQ(CP437_TO_UNICODE[c.glyph], c.unicode) << int(c.glyph);
        EXPECT_EQ(CP437_TO_ASCII[c.glyph], c.ascii) << int(c.glyph);
    }
}

TEST(Cp437Table, AsciiFallbackIsPrintableAndKeepsAscii) {
    for (int glyph = 0; glyph < 256; ++glyph) {
        const char c = CP437_TO_ASCII[glyph];
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << glyph;
        if (glyph >= 32 && glyph < 127) {
            EXPECT_EQ(c, char(glyph));
        }
        const char16_t unicode = CP437_TO_UNICODE[glyph];
        // Every line-drawing glyph falls back to a line or a crossing.
        if (unicode >= 0x2500 && unicode <= 0x257F) {
            // Glyphs in the line-drawing block U+2500–U+257F may fall back only to one of these
            // four characters.
            EXPECT_NE(std::string("-|=+").find(c), std::string::npos) << glyph;
        }
        // Accented letters keep their letter.
        if (unicode >= 0xC0 && unicode <= 0xFF && unicode != 0xD7 && unicode != 0xF7 && unicode != 0xDF) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << glyph;
        }
    }
}

}  // namespace
