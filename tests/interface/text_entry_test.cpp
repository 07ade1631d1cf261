/*
 * Checks enter_text, which reads the pending key in interface.current against the string bindings
 * and edits a text up to a maximum length. The fixture binds each letter to a STRING_A and a
 * STRING_A_CAP command, plus space, backspace and SELECT. A handled key is cleared from current,
 * while an unhandled one stays there for the caller.
 */
#include "interface/text_entry.h"

#include <gtest/gtest.h>

#include "interface/interface.h"
#include "support/fake_platform.h"
#include "support/screen_fixture.h"

namespace bm {
namespace {

class TextEntryTest : public ::testing::Test {
protected:
    TextEntryTest() : interface(input, platform, display) {
        for (int i = 0; i < 26; ++i) {
            interface.bindings[STRING_A + i] = {static_cast<uint8_t>('A' + i), 0, 0, 0};
            interface.bindings[STRING_A_CAP + i] = {static_cast<uint8_t>('A' + i), 0, 0, 1};
        }
        interface.bindings[STRING_SPACE] = {32, 0, 0, 0};
        interface.bindings[STRING_BACKSPACE] = {8, 0, 0, 0};
        interface.bindings[SELECT] = {13, 0, 0, 0};
    }
    // Stores one key press with its shift and caps flags, then runs a single entry step. max is
    // the length limit passed through.
    bool type(std::string& text, uint8_t key, uint8_t shift = 0, uint8_t caps = 0, int32_t max = 50) {
        interface.current = {key, shift, caps};
        return enter_text(interface, text, max);
    }
    test_support::FakePlatform platform;
    InputRecord input;
    test_support::RecordingDisplay display;
    Interface interface;
};

TEST_F(TextEntryTest, TypesLettersSpacesAndCapitalsByTheCapsRule) {
    std::string text;
    EXPECT_TRUE(type(text, 'H', 1));
    EXPECT_TRUE(type(text, 'I'));
    EXPECT_TRUE(type(text, ' '));
    EXPECT_TRUE(type(text, 'A', 0, 1));  // Caps Lock: plain A is the capital
    EXPECT_TRUE(type(text, 'A', 1, 1));  // and Shift+A the small letter
    EXPECT_EQ(text, "Hi Aa");
    EXPECT_EQ(interface.current.key, 0);  // consumed
}

TEST_F(TextEntryTest, BackspaceAndUnrelatedKeys) {
    std::string text = "ab";
    EXPECT_TRUE(type(text, 8));
    EXPECT_EQ(text, "a");
    text.clear();
    EXPECT_TRUE(type(text, 8));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(type(text, 13));
    EXPECT_EQ(interface.current.key, 13);  // left for the caller's SELECT
    EXPECT_FALSE(type(text, '7'));
}

TEST_F(TextEntryTest, FullTextOverwritesItsLastCharacter) {
    std::string text(50, 'q');
    EXPECT_TRUE(type(text, 'X'));
    EXPECT_EQ(text.size(), 50u);
    // At the limit the new character replaces the last one rather than growing the text.
    EXPECT_EQ(text.back(), 'x');
    std::string none;
    EXPECT_TRUE(type(none, 'Z', 0, 0, 0));  // a maximum of 0 still writes position 0
    EXPECT_EQ(none, "z");
}

// With backspace rebound to B, the key B erases instead of typing a letter. Once space is rebound
// to C, C types a space rather than the letter, so the space binding outranks the letter binding.
TEST_F(TextEntryTest, BackspaceWinsAndTheHighestStringCommandCounts) {
    interface.bindings[STRING_BACKSPACE] = {'B', 0, 0, 0};
    std::string text = "xy";
    EXPECT_TRUE(type(text, 'B'));
    EXPECT_EQ(text, "x");
    interface.bindings[STRING_BACKSPACE] = {8, 0, 0, 0};
    interface.bindings[STRING_SPACE] = {'C', 0, 0, 0};
    EXPECT_TRUE(type(text, 'C'));
    EXPECT_EQ(text, "x ");
}

}  // namespace
}  // namespace bm
