/*
 * Checks the key-naming helpers against fixed tables. It covers the display name and script token
 * for key code and shift pairs, a token round trip over every supported code, and display
 * overrides that apply to one shift state. It also covers how leniently parse_key_token reads
 * malformed text, and how resolve_script_key_token refuses what that parser tolerates.
 */
#include "interface/key_names.h"

#include <gtest/gtest.h>

#include "interface/keys.h"

namespace bm {
namespace {

TEST(KeyNames, DisplayNamesAndTokens) {
    KeyDisplayOverrides none;
    struct Case {
        uint8_t key, shift;
        const char* display;
        const char* token;
    };
    // A code without a dedicated name reads as "Key" plus its two hex digits (186 gives "Key BA",
    // 146 gives "Key 92"). Code 16 reads "Not Supported" whether shifted or not.
    for (Case c : {Case{65, 1, "Shift + a", "SHIFT+A"}, Case{50, 0, "2", "2"}, Case{100, 0, "Numpad 4", "NUMPAD4"},
                   Case{186, 0, "Key BA", "KEYBA"}, Case{245, 0, "Key F5", "KEYF5"},
                   Case{146, 1, "Shift + Key 92", "SHIFT+KEY92"}, Case{16, 0, "Not Supported", "NOT_SUPPORTED"},
                   Case{16, 1, "Not Supported", "NOT_SUPPORTED"}, Case{121, 1, "Shift + F10", "SHIFT+F10"},
                   Case{13, 0, "Enter", "ENTER"}, Case{135, 0, "F24", "F24"}, Case{34, 0, "Page Down", "PAGEDOWN"},
                   Case{187, 0, "Plus", "PLUS"}}) {
        EXPECT_EQ(key_display_name(none, c.key, c.shift), c.display) << int(c.key);
        EXPECT_EQ(key_token(c.key, c.shift), c.token) << int(c.key);
    }
}

TEST(KeyNames, EverySupportedKeyReadsBackFromItsToken) {
    for (int code = 0; code < 256; ++code) {
        if (!is_supported_key(code)) continue;
        for (uint8_t shift = 0; shift <= 1; ++shift) {
            // The outputs are seeded with F10 and shift set, so a parse that writes nothing fails
            // the check for every other key and shift pair.
            uint8_t key = core::VKEY_F10, got_shift = 1;
            parse_key_token(key_token(static_cast<uint8_t>(code), shift), key, got_shift);
            EXPECT_EQ(key, code);
            EXPECT_EQ(got_shift, shift);
        }
    }
}

TEST(KeyNames, OverridesReplaceOnlyTheirOwnShiftState) {
    KeyDisplayOverrides overrides;
    overrides.text[56][0] = "Up Arrow";
    overrides.text[16][0] = "Shift Key";
    EXPECT_EQ(key_display_name(overrides, 56, 0), "Up Arrow");
    EXPECT_EQ(key_display_name(overrides, 56, 1), "Shift + 8");
    // An override on an unsupported code is ignored; the unsupported name still wins.
    EXPECT_EQ(key_display_name(overrides, 16, 0), "Not Supported");
}

TEST(KeyNames, ParseKeyToken) {
    struct Case {
        const char* text;
        uint8_t key, shift;
    };
    // Unknown text falls back to its first character when that is an uppercase letter or digit
    // ("ABCXYZ" gives 65, "SHIFT-F2" gives 83 for its S). Other unknown text gives key 27. Every
    // SHIFT+ mark is stripped wherever it sits and sets shift. Empty text leaves both seeded
    // outputs untouched.
    for (Case c : {Case{"a", 27, 0}, Case{"ABCXYZ", 65, 0}, Case{"9xyz", 57, 0}, Case{"NONE", 27, 0},
                   Case{"NOT_SUPPORTED", 27, 0}, Case{"", 121, 1}, Case{"SHIFT+SHIFT+F2", 113, 1}, Case{"F25", 70, 0},
                   Case{"ENTER", 13, 0}, Case{"UP", 38, 0}, Case{"SHIFT", 16, 0}, Case{"SHIFT+", 27, 1},
                   Case{"RMENU", 165, 0}, Case{"F2SHIFT+", 113, 1}, Case{"enter", 27, 0},
                   // A mark that forms only once an inner one is gone goes too.
                   Case{"SHISHIFT+FT+ENTER", 13, 1}, Case{"SSHIFT+HIFT+F2", 113, 1}, Case{"SHIFT-F2", 83, 0},
                   Case{"SHIFT+SHISHIFT+FT+", 27, 1}}) {
        uint8_t key = core::VKEY_F10, shift = 1;
        parse_key_token(c.text, key, shift);
        EXPECT_EQ(key, c.key) << c.text;
        EXPECT_EQ(shift, c.shift) << c.text;
    }
}

TEST(KeyNames, ScriptTokensAreStrict) {
    struct Case {
        const char* token;
        bool ok;
        int key;
        bool shift;
    };
    // Unlike parse_key_token, the strict resolver has no first-letter fallback and no lowercase,
    // and it rejects NONE, F25 and empty text. On refusal the outputs are not checked.
    for (Case c : {Case{"ENTER", true, 13, false}, Case{"SHIFT+A", true, 65, true}, Case{"NUMPAD8", true, 104, false},
                   Case{"8", true, 56, false}, Case{"CTRL", true, 17, false}, Case{"a", false, 0, false},
                   Case{"AB", false, 0, false}, Case{"NONE", false, 0, false}, Case{"F25", false, 0, false},
                   Case{"", false, 0, false}}) {
        int key = 0;
        bool shift = false;
        EXPECT_EQ(resolve_script_key_token(c.token, key, shift), c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(key, c.key) << c.token;
            EXPECT_EQ(shift, c.shift) << c.token;
        }
    }
}

}  // namespace
}  // namespace bm
