#pragma once
// The virtual-key codes the game speaks: the Windows codes it was designed
// around, by name. Every back end translates its own keys into these and the
// interface reads them, so this is the one place they are numbered.
//
// The names carry a VKEY_ prefix of their own: Windows headers define VK_*
// and DELETE as macros, and curses defines KEY_*.

namespace core {

inline constexpr int VKEY_BACK = 8;
inline constexpr int VKEY_TAB = 9;
inline constexpr int VKEY_CLEAR = 12;  // the keypad's middle key without Num Lock
inline constexpr int VKEY_RETURN = 13;
inline constexpr int VKEY_SHIFT = 16;
inline constexpr int VKEY_CONTROL = 17;
inline constexpr int VKEY_MENU = 18;  // Alt
inline constexpr int VKEY_PAUSE = 19;
inline constexpr int VKEY_CAPITAL = 20;  // Caps Lock
inline constexpr int VKEY_KANA = 21;
inline constexpr int VKEY_JUNJA = 23;
inline constexpr int VKEY_FINAL = 24;
inline constexpr int VKEY_KANJI = 25;
inline constexpr int VKEY_ESCAPE = 27;
inline constexpr int VKEY_CONVERT = 28;
inline constexpr int VKEY_NONCONVERT = 29;
inline constexpr int VKEY_ACCEPT = 30;
inline constexpr int VKEY_MODECHANGE = 31;
inline constexpr int VKEY_SPACE = 32;
inline constexpr int VKEY_PRIOR = 33;  // Page Up
inline constexpr int VKEY_NEXT = 34;   // Page Down
inline constexpr int VKEY_END = 35;
inline constexpr int VKEY_HOME = 36;
inline constexpr int VKEY_LEFT = 37;
inline constexpr int VKEY_UP = 38;
inline constexpr int VKEY_RIGHT = 39;
inline constexpr int VKEY_DOWN = 40;
inline constexpr int VKEY_SELECT = 41;
inline constexpr int VKEY_PRINT = 42;
inline constexpr int VKEY_EXECUTE = 43;
inline constexpr int VKEY_SNAPSHOT = 44;  // Print Screen
inline constexpr int VKEY_INSERT = 45;
inline constexpr int VKEY_DELETE = 46;
inline constexpr int VKEY_HELP = 47;
inline constexpr int VKEY_0 = '0';  // the digit row: VKEY_0 + n is the digit n
inline constexpr int VKEY_9 = '9';
inline constexpr int VKEY_A = 'A';  // letters: VKEY_A + n is the n-th letter
inline constexpr int VKEY_Z = 'Z';
inline constexpr int VKEY_LWIN = 91;
inline constexpr int VKEY_RWIN = 92;
inline constexpr int VKEY_APPS = 93;
inline constexpr int VKEY_NUMPAD0 = 96;  // the keypad with Num Lock: VKEY_NUMPAD0 + n
inline constexpr int VKEY_NUMPAD9 = 105;
inline constexpr int VKEY_MULTIPLY = 106;
inline constexpr int VKEY_ADD = 107;
inline constexpr int VKEY_SEPARATOR = 108;
inline constexpr int VKEY_SUBTRACT = 109;
inline constexpr int VKEY_DECIMAL = 110;
inline constexpr int VKEY_DIVIDE = 111;
inline constexpr int VKEY_F1 = 112;  // function keys: VKEY_F1 + n - 1 is Fn
inline constexpr int VKEY_F10 = 121;
inline constexpr int VKEY_F12 = 123;
inline constexpr int VKEY_F13 = 124;
inline constexpr int VKEY_F24 = 135;
inline constexpr int VKEY_NUMLOCK = 144;
inline constexpr int VKEY_SCROLL = 145;
inline constexpr int VKEY_LSHIFT = 160;
inline constexpr int VKEY_RSHIFT = 161;
inline constexpr int VKEY_LCONTROL = 162;
inline constexpr int VKEY_RCONTROL = 163;
inline constexpr int VKEY_LMENU = 164;
inline constexpr int VKEY_RMENU = 165;
// The punctuation keys, named by what they carry on a US keyboard.
inline constexpr int VKEY_SEMICOLON = 186;      // ; :
inline constexpr int VKEY_PLUS = 187;           // = +
inline constexpr int VKEY_COMMA = 188;          // , <
inline constexpr int VKEY_MINUS = 189;          // - _
inline constexpr int VKEY_PERIOD = 190;         // . >
inline constexpr int VKEY_SLASH = 191;          // / ?
inline constexpr int VKEY_GRAVE = 192;          // ` ~
inline constexpr int VKEY_LEFT_BRACKET = 219;   // [ {
inline constexpr int VKEY_BACKSLASH = 220;      // \ |
inline constexpr int VKEY_RIGHT_BRACKET = 221;  // ] }
inline constexpr int VKEY_APOSTROPHE = 222;     // ' "
inline constexpr int VKEY_ISO_BACKSLASH = 226;  // the ISO key beside the left Shift

// Codes are bytes: tables indexed by key have this many entries.
inline constexpr int VKEY_COUNT = 256;

}  // namespace core
