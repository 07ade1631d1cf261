/*
 * Tests for KeyDecoder, which turns raw terminal bytes into TerminalInput keys and pointer events.
 * The helpers build expected inputs, and describe flattens a list to text, so a mismatch shows
 * both whole sequences side by side. decode gives one write all at once and then lets the Escape
 * wait run out, so a lone Escape is also settled. The cases cover typed characters, navigation and
 * function keys, Escape timing, mouse reports and input too long or too noisy to keep.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

using platform::KeyDecoder;
using platform::TerminalInput;
using Kind = TerminalInput::Kind;

// Sets only the key code and shift; kind keeps the default a fresh TerminalInput has, which these
// tests compare as a key.
TerminalInput key(int code, bool shift = false) {
    TerminalInput input;
    input.key = code;
    input.shift = shift;
    return input;
}

// left is true for the left button and false for the right one, which describe prints as
// "(right)".
TerminalInput pointer(Kind kind, int column, int row, bool left = true) {
    TerminalInput input;
    input.kind = kind;
    input.column = column;
    input.row = row;
    input.left = left;
    return input;
}

std::string describe(const std::vector<TerminalInput>& inputs) {
    std::string text;
    for (const TerminalInput& input : inputs) {
        // A key reads as, for example, "key 81+shift; " for key('Q', true). A pointer input reads
        // as "down(right) 0,0; ". Any kind that is neither a key, a move nor a press prints as
        // "up".
        if (input.kind == Kind::Key) text += "key " + std::to_string(input.key) + (input.shift ? "+shift" : "") + "; ";
        else
            text += std::string(input.kind == Kind::PointerMove  ? "move"
                                : input.kind == Kind::ButtonDown ? "down"
                                                                 : "up") +
                    (input.left ? "" : "(right)") + " " + std::to_string(input.column) + "," +
                    std::to_string(input.row) + "; ";
    }
    return text;
}

// Everything one complete write of `bytes` gives, waiting out any Escape.
std::vector<TerminalInput> decode(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<TerminalInput> out;
    // The time 1000 is the moment of the write; expire runs exactly ESCAPE_WAIT_MS later.
    decoder.feed(bytes, 1000, out);
    // At exactly the deadline a pending Escape is released, as the Escape test's boundary case
    // shows, so every case sees its final output.
    decoder.expire(1000 + KeyDecoder::ESCAPE_WAIT_MS, out);
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
};

void check(const std::vector<Case>& cases) {
    // EXPECT rather than ASSERT, so every case runs and each failure is tagged with its case name.
    for (const Case& c : cases) EXPECT_EQ(describe(decode(c.bytes)), describe(c.expected)) << c.name;
}

// Letters come back as their capital's code: unshifted when typed lower case, shifted when typed
// as a capital. Bytes past ASCII are dropped as whole characters, not byte by byte.
TEST(KeyDecoder, TypedCharacters) {
    check({
        {"lower-case letter", "a", {key('A')}},
        {"capital letter (Shift or Caps Lock)", "Q", {key('Q', true)}},
        {"digits", "059", {key('0'), key('5'), key('9')}},
        {"space", " ", {key(32)}},
        {"shifted digit", "!", {key('1', true)}},
        {"US punctuation", ";:/?'\"", {key(186), key(186, true), key(191), key(191, true), key(222), key(222, true)}},
        {"Enter as carriage return", "\r", {key(13)}},
        {"Enter as line feed", "\n", {key(13)}},
        {"Tab", "\t", {key(9)}},
        {"Backspace as DEL", "\x7f", {key(8)}},
        {"Backspace as BS", "\x08", {key(8)}},
        {"control bytes have no key", "\x01\x02", {}},
        {"characters beyond ASCII are skipped whole", "\xc3\xa9x\xe2\x96\x88", {key('X')}},
    });
}

// Several byte forms of one key give the same code. A modifier parameter of 2 adds shift; 5 does
// not.
TEST(KeyDecoder, NavigationAndFunctionKeys) {
    check({
        {"arrows, normal mode", "\x1b[A\x1b[B\x1b[C\x1b[D", {key(38), key(40), key(39), key(37)}},
        {"arrows, application mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {key(38), key(40), key(39), key(37)}},
        {"shifted arrow", "\x1b[1;2A", {key(38, true)}},
        {"ctrl arrow is not shifted", "\x1b[1;5C", {key(39)}},
        {"rxvt shifted arrow", "\x1b[a", {key(38, true)}},
        {"Home and End", "\x1b[H\x1b[F\x1bOH\x1bOF", {key(36), key(35), key(36), key(35)}},
        {"Home and End, vt220", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {key(36), key(35), key(36), key(35)}},
        {"Page Up, Page Down", "\x1b[5~\x1b[6~", {key(33), key(34)}},
        {"Insert, Delete", "\x1b[2~\x1b[3~", {key(45), key(46)}},
        {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key(112), key(113), key(114), key(115)}},
        {"F1 to F4, vt220", "\x1b[11~\x1b[14~", {key(112), key(115)}},
        {"F5 to F12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {key(116), key(117), key(118), key(119), key(120), key(121), key(122), key(123)}},
        {"shifted F10", "\x1b[21;2~", {key(121, true)}},
        {"shifted F1", "\x1b[1;2P", {key(112, true)}},
        {"Linux console F1, F5", "\x1b[[A\x1b[[E", {key(112), key(116)}},
        {"Shift+Tab", "\x1b[Z", {key(9, true)}},
        {"keypad 5 without Num Lock", "\x1b[E", {key(12)}},
        {"keypad, application mode", "\x1bOp\x1bOt\x1bOy\x1bOM", {key(96), key(100), key(105), key(13)}},
        {"keypad operators", "\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo", {key(106), key(107), key(109), key(110), key(111)}},
        {"unknown sequence is dropped", "\x1b[99~x", {key('X')}},
        {"focus reports are dropped", "\x1b[I\x1b[O", {}},
    });
}

TEST(KeyDecoder, Escape) {
    check({
        {"lone Escape after the wait", "\x1b", {key(27)}},
        {"Escape twice", "\x1b\x1b", {key(27), key(27)}},
        {"Escape before a sequence", "\x1b\x1b[A", {key(27), key(38)}},
        {"Alt with a letter is the letter", "\x1bx", {key('X')}},
        {"unfinished sequence gives Escape and its bytes", "\x1b[", {key(27), key(219)}},
    });

    // Escape waits only for ESCAPE_WAIT_MS, and a sequence split over two
    // reads within that time is still one key.
    KeyDecoder decoder;
    std::vector<TerminalInput> out;
    // A lone Escape may begin a sequence, so nothing comes out yet.
    decoder.feed("\x1b", 0, out);
    EXPECT_TRUE(out.empty());
    // wait_ms reports how long is left before the Escape is released: after 10 ms, ESCAPE_WAIT_MS
    // - 10.
    EXPECT_EQ(decoder.wait_ms(10), int(KeyDecoder::ESCAPE_WAIT_MS) - 10);
    decoder.expire(10, out);
    EXPECT_TRUE(out.empty());
    // The rest of the sequence arrives in two more reads, at 12 and 14 ms, inside the wait.
    // Together they make a single shifted code 40, not an Escape followed by text.
    decoder.feed("[1;2", 12, out);
    decoder.feed("B", 14, out);
    EXPECT_EQ(describe(out), describe({key(40, true)}));
    // -1 means nothing is pending, so the caller need not wake for the decoder.
    EXPECT_EQ(decoder.wait_ms(14), -1);

    out.clear();
    decoder.feed("\x1b", 100, out);
    // One millisecond before the deadline the Escape is still held.
    decoder.expire(100 + KeyDecoder::ESCAPE_WAIT_MS - 1, out);
    EXPECT_TRUE(out.empty());
    // At the deadline wait_ms reaches 0, and expire then releases the Escape.
    EXPECT_EQ(decoder.wait_ms(100 + KeyDecoder::ESCAPE_WAIT_MS), 0);
    decoder.expire(100 + KeyDecoder::ESCAPE_WAIT_MS, out);
    EXPECT_EQ(describe(out), describe({key(27)}));
}

// Reported cells count from 1 and come back from 0, so 40;19 gives 39,18. Each report first gives
// a PointerMove, then any press or release. In the old form each byte is offset: the button by 32,
// the column and row by 33. So char(33 + 39) is column 39, and button byte 35 is the release that
// lets both buttons go.
TEST(KeyDecoder, MouseReports) {
    check({
        {"SGR left press and release",
         "\x1b[<0;40;19M\x1b[<0;40;19m",
         {pointer(Kind::PointerMove, 39, 18), pointer(Kind::ButtonDown, 39, 18), pointer(Kind::PointerMove, 39, 18),
          pointer(Kind::ButtonUp, 39, 18)}},
        {"SGR right press", "\x1b[<2;1;1M", {pointer(Kind::PointerMove, 0, 0), pointer(Kind::ButtonDown, 0, 0, false)}},
        {"SGR motion", "\x1b[<35;80;25M", {pointer(Kind::PointerMove, 79, 24)}},
        {"SGR drag with the left button", "\x1b[<32;5;6M", {pointer(Kind::PointerMove, 4, 5)}},
        {"SGR wheel only moves", "\x1b[<64;3;3M", {pointer(Kind::PointerMove, 2, 2)}},
        {"SGR shifted press is still a press",
         "\x1b[<4;2;2M",
         {pointer(Kind::PointerMove, 1, 1), pointer(Kind::ButtonDown, 1, 1)}},
        {"SGR middle button is ignored", "\x1b[<1;2;2M", {pointer(Kind::PointerMove, 1, 1)}},
        {"SGR beyond column 223",
         "\x1b[<0;300;2M",
         {pointer(Kind::PointerMove, 299, 1), pointer(Kind::ButtonDown, 299, 1)}},
        {"old form press",
         std::string("\x1b[M") + char(32) + char(33 + 39) + char(33 + 18),
         {pointer(Kind::PointerMove, 39, 18), pointer(Kind::ButtonDown, 39, 18)}},
        {"old form release lets both buttons go",
         std::string("\x1b[M") + char(35) + char(33) + char(33),
         {pointer(Kind::PointerMove, 0, 0), pointer(Kind::ButtonUp, 0, 0), pointer(Kind::ButtonUp, 0, 0, false)}},
        {"malformed report is dropped", "\x1b[<0;5Mx", {key('X')}},
    });
}

TEST(KeyDecoder, HostileInputStaysBounded) {
    // An endless parameter list is cut off rather than kept waiting: its
    // start is dropped and the rest reads as typed text.
    std::string endless = "\x1b[";
    // 10000 parameters, far more than a sequence is kept for. Only the last input is checked: the
    // trailing "a" must still come through as a key.
    endless += std::string(10000, ';');
    endless += "~a";
    const std::vector<TerminalInput> keys = decode(endless);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(describe({keys.back()}), describe({key('A')}));

    KeyDecoder decoder;
    std::vector<TerminalInput> out;
    std::string noise;
    // i * 37 + 11 modulo 256 steps through every byte value, 16 times over 4096 bytes.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 37 + 11) % 256);
    decoder.feed(noise, 0, out);
    decoder.expire(1000, out);
    // After the wait has run out, the noise leaves nothing pending.
    EXPECT_EQ(decoder.wait_ms(1000), -1);
}

}  // namespace
