#pragma once
// The numbers of the commands the screens name, their bindings, and the key
// codes the game accepts (the virtual-key codes of core/virtual_keys.h). The
// first 83 are the classic ones; the guided interface's come after them, so
// the numbers of the old ones never change. What each command is (its token,
// name, keys, help, what it does) is its row in interface/commands.h.

#include <cstdint>
#include <string>

#include "core/virtual_keys.h"

namespace bm {

enum InterfaceKey : int16_t {
    SELECT = 0,
    LEAVESCREEN,
    OPTIONS,
    SELECT_KOBOLD_UP,
    SELECT_KOBOLD_DOWN,
    COVER_TRAP,
    PICK_UP_CRITTER,
    DROP_CRITTER,
    DESCRIBE_HELD_CRITTER,
    THROW_CRITTER,
    WAIT,
    WAIT_FOR_ADVENTURER,
    TOGGLE_FULLSCREEN,
    SAVE_BINDINGS,
    CHANGE_BINDINGS,
    STANDARDSCROLL_UP,
    STANDARDSCROLL_DOWN,
    STANDARDSCROLL_LEFT,
    STANDARDSCROLL_RIGHT,
    STANDARDSCROLL_PAGEUP,
    STANDARDSCROLL_PAGEDOWN,
    CURSOR_UP,
    CURSOR_DOWN,
    CURSOR_LEFT,
    CURSOR_RIGHT,
    CURSOR_UPLEFT,
    CURSOR_UPRIGHT,
    CURSOR_DOWNLEFT,
    CURSOR_DOWNRIGHT,
    STRING_A,                      // STRING_A + i is the i-th small letter
    STRING_A_CAP = STRING_A + 26,  // STRING_A_CAP + i is the i-th capital
    STRING_SPACE = STRING_A_CAP + 26,
    STRING_BACKSPACE,
    CLASSIC_KEY_COUNT,
    // The guided interface's commands.
    HELP = CLASSIC_KEY_COUNT,
    HELP_ALTERNATE,
    MESSAGE_HISTORY,
    WATCH_AGAIN,
    LOOK,
    // The commands no screen names come after these (command_count()).
    INTERFACE_KEY_COUNT,
};
static_assert(CLASSIC_KEY_COUNT == 83);

struct KeyEvent {
    uint8_t key = 0;    // folded key code; 0 = no event
    uint8_t shift = 0;  // 1 when Shift was held
    uint8_t caps = 0;   // non-zero when Caps Lock was on
};

struct KeyBinding {
    uint8_t key = core::VKEY_F10;
    uint32_t last_repeat_ms = 0;
    uint8_t held = 0;       // repeat scan: 0 idle, 1 held this frame, 2 not yet seen
    uint8_t shift = 1;      // every command starts on Shift+F10 until a file binds it
    bool repeated = false;  // held long enough to have repeated once
};

bool is_supported_key(int code);
// Folds the numeric keypad (with or without Num Lock) onto the digit row.
uint8_t fold_key(uint8_t code);

}  // namespace bm
