/*
 * Builds the command table once, on first use, and answers every lookup by command number or by
 * token. build_table lists the rows in guided-screen order with the helpers row, with_play and
 * step. table() then numbers each row: a named row takes its name, an unnamed one takes the next
 * count from INTERFACE_KEY_COUNT. The numbered rows go into a Table that keeps rows by number, the
 * listing order and a token index. Every accessor goes through table(), so whichever is called
 * first builds it. add_command and remove_added_commands grow and shrink that same static Table
 * past the sizes recorded when it was built.
 */
#include "interface/commands.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "core/virtual_keys.h"
#include "interface/keys.h"
#include "world/world.h"

namespace bm {

namespace {

using namespace core;
using Group = CommandGroup;

// Shift is 0 or 1; the code is narrowed to a byte, which holds every code up to VKEY_COUNT - 1.
constexpr KeyChoice key(int code, uint8_t shift = 0) { return {static_cast<uint8_t>(code), shift}; }
// As a guided key it leaves the row on the same Shift+F10 placeholder every command starts with.
constexpr KeyChoice NONE = UNBOUND_KEY;

// A World operation that never passes over the frame's other commands.
#define WORLD(call)                   \
    [](World& world, int32_t actor) { \
        (void)actor;                  \
        world.call;                   \
        return false;                 \
    }

// Null guided_name and help become empty strings. An empty guided name makes command_guided_name
// fall back to display_name, and an empty help keeps the command off the help page. needs, play,
// aiming, keypad and repeats keep CommandRow's defaults until the caller sets them.
CommandRow row(int16_t name, const char* token, const char* display_name, const char* guided_name,
               KeyChoice classic_key, KeyChoice guided_key, const char* help, Group group) {
    CommandRow r;
    r.name = name;
    r.token = token;
    r.display_name = display_name;
    r.guided_name = guided_name ? guided_name : "";
    r.classic_key = classic_key;
    r.guided_key = guided_key;
    r.help = help ? help : "";
    r.group = group;
    return r;
}

// Takes and returns the row by value, so it can wrap a row(...) call in one expression.
CommandRow with_play(CommandRow r, WorldOperation play) {
    r.play = play;
    return r;
}

// A move of the kobold (or a cursor): it goes on while its key is held.
CommandRow step(CommandRow r, uint8_t keypad_digit) {
    // The digit gives the direction on a keypad: 8 up, 2 down, 4 left, 6 right, and 7, 9, 1, 3 for
    // the corners, as MOVES lists them.
    r.keypad = keypad_digit;
    r.repeats = true;
    return r;
}

// A command on a digit key: the moves and the menus' selector.
struct DigitRow {
    // Plain C strings keep the arrays below constexpr; row copies them into std::string fields.
    int16_t name;
    const char *token, *display_name, *guided_name;
    uint8_t digit;
};

// The table. Its order is the guided screens' (help and history first on
// the key-binding list, then the kobold's moves and actions; menus; typing);
// a command's number is its InterfaceKey, or the next after the named ones.
std::vector<CommandRow> build_table() {
    std::vector<CommandRow> t;
    // Playing.
    t.push_back(row(HELP, "HELP", "Help", nullptr, key(VKEY_F1), key(VKEY_F1), "this help", Group::Playing));
    t.push_back(row(HELP_ALTERNATE, "HELP_ALTERNATE", "Help (second key)", nullptr, key(VKEY_SLASH, 1),
                    key(VKEY_SLASH, 1), nullptr, Group::Playing));  // '?' on most layouts
    t.push_back(row(MESSAGE_HISTORY, "MESSAGE_HISTORY", "Message History", nullptr, key('M'), key('M'),
                    "message history", Group::Playing));
    // Each move's classic key is the digit-row key of its digit: CURSOR_UP's 8 gives key(VKEY_0 +
    // 8), the '8' key. The guided key stays NONE.
    static constexpr DigitRow MOVES[] = {
        {CURSOR_UP, "CURSOR_UP", "Move view/cursor up", "Move kobold or cursor up", 8},
        {CURSOR_DOWN, "CURSOR_DOWN", "Move view/cursor down", "Move kobold or cursor down", 2},
        {CURSOR_LEFT, "CURSOR_LEFT", "Move view/cursor left", "Move kobold or cursor left", 4},
        {CURSOR_RIGHT, "CURSOR_RIGHT", "Move view/cursor right", "Move kobold or cursor right", 6},
        {CURSOR_UPLEFT, "CURSOR_UPLEFT", "Move view/cursor up and left", "Move kobold or cursor up and left", 7},
        {CURSOR_UPRIGHT, "CURSOR_UPRIGHT", "Move view/cursor up and right", "Move kobold or cursor up and right", 9},
        {CURSOR_DOWNLEFT, "CURSOR_DOWNLEFT", "Move view/cursor down and left", "Move kobold or cursor down and left",
         1},
        {CURSOR_DOWNRIGHT, "CURSOR_DOWNRIGHT", "Move view/cursor down and right",
         "Move kobold or cursor down and right", 3},
    };
    // Only CURSOR_UP carries a help line, which leads into the others. step marks every move as
    // repeating and records its keypad digit.
    for (const DigitRow& m : MOVES)
        t.push_back(step(row(m.name, m.token, m.display_name, m.guided_name, key(VKEY_0 + m.digit), NONE,
                             m.name == CURSOR_UP ? "move up; the other ways:" : nullptr, Group::Playing),
                         m.digit));
    // In play, Tab changes the selected kobold. While a throw is aimed, the aiming operation set
    // on the next line moves the target instead.
    t.push_back(with_play(row(SELECT_KOBOLD_UP, "SELECT_KOBOLD_UP", "Select Kobold (Up)", nullptr, key(VKEY_TAB), NONE,
                              "select the next kobold", Group::Playing),
                          WORLD(select_next_kobold(actor))));
    t.back().aiming = WORLD(aim_next_target());
    t.push_back(with_play(row(SELECT_KOBOLD_DOWN, "SELECT_KOBOLD_DOWN", "Select Kobold (Down)", nullptr,
                              key(VKEY_TAB, 1), NONE, "select the previous kobold", Group::Playing),
                          WORLD(select_previous_kobold(actor))));
    t.back().aiming = WORLD(aim_previous_target());
    // The digit-row 5, the middle of the layout the moves use.
    t.push_back(with_play(row(WAIT, "WAIT", "Wait", nullptr, key('5'), NONE, "wait a turn", Group::Playing),
                          WORLD(wait_turn(actor))));
    t.push_back(with_play(row(WAIT_FOR_ADVENTURER, "WAIT_FOR_ADVENTURER", "Wait for Adventurer", nullptr, key('W'),
                              NONE, "wait for an adventurer", Group::Playing),
                          WORLD(wait_for_adventurer())));
    t.push_back(with_play(row(PICK_UP_CRITTER, "PICK_UP_CRITTER", "Pick Up Critter", nullptr, key('P'), NONE,
                              "pick up a critter", Group::Playing),
                          WORLD(pick_up_critter(actor))));
    t.push_back(with_play(
        row(DROP_CRITTER, "DROP_CRITTER", "Drop Critter", nullptr, key('D'), NONE, "drop the critter", Group::Playing),
        WORLD(drop_critter(actor))));
    t.push_back(with_play(row(DESCRIBE_HELD_CRITTER, "DESCRIBE_HELD_CRITTER", "Describe Held Critter", nullptr,
                              key('L'), NONE, "look at the critter", Group::Playing),
                          WORLD(describe_critter(actor))));
    t.push_back(with_play(row(THROW_CRITTER, "THROW_CRITTER", "Throw Held Critter", nullptr, key('T'), NONE,
                              "throw it (then choose, Enter)", Group::Playing),
                          WORLD(begin_throw(actor))));
    t.push_back(with_play(
        row(COVER_TRAP, "COVER_TRAP", "Cover Trap", nullptr, key('C'), NONE, "cover the open pit", Group::Playing),
        WORLD(cover_pit(actor))));
    // LOOK and WATCH_AGAIN carry no World operation and, like HELP and MESSAGE_HISTORY, keep their
    // classic key as the guided default.
    t.push_back(row(LOOK, "LOOK", "Look", "Look around (cursor keys, Escape)", key('X'), key('X'),
                    "look at a cell: move the cursor", Group::Playing));
    t.push_back(row(WATCH_AGAIN, "WATCH_AGAIN", "Watch the Game Again", "Watch the ended game again", key('R'),
                    key('R'), nullptr, Group::Playing));

    // Everywhere: menus, and the game screen too.
    t.push_back(row(SELECT, "SELECT", "Select", nullptr, key(VKEY_RETURN), NONE, nullptr, Group::Everywhere));
    // Aiming, Enter throws; a throw that flies ends the frame's input.
    t.back().aiming = [](World& world, int32_t actor) { return world.throw_critter(actor); };
    // Interface tests OPTIONS and TOGGLE_FULLSCREEN itself on every frame, before the top screen's
    // logic runs.
    t.push_back(row(OPTIONS, "OPTIONS", "Main menu", "Options menu", key(VKEY_F10), NONE,
                    "options: keys, save and quit", Group::Everywhere));
    // VKEY_F10 + 1 is F11, since F1 + 11 - 1 = 122. needs ties the command to machines that can
    // switch to full screen.
    t.push_back(row(TOGGLE_FULLSCREEN, "TOGGLE_FULLSCREEN", "Toggle Fullscreen", nullptr, key(VKEY_F10 + 1), NONE,
                    "window or full screen", Group::Everywhere));
    t.back().needs = CommandNeeds::FullscreenToggle;
    // Escape ends a wait in play and cancels the throw while aiming.
    t.push_back(with_play(row(LEAVESCREEN, "LEAVESCREEN", "Leave Screen", nullptr, key(VKEY_ESCAPE), NONE,
                              "leave a screen, stop waiting", Group::Everywhere),
                          WORLD(stop_waiting())));
    t.back().aiming = WORLD(cancel_throw());

    // Menus and lists.
    static constexpr DigitRow SCROLLS[] = {
        {STANDARDSCROLL_UP, "STANDARDSCROLL_UP", "Move selector up", "Menus: move up", 8},
        {STANDARDSCROLL_DOWN, "STANDARDSCROLL_DOWN", "Move selector down", "Menus: move down", 2},
        {STANDARDSCROLL_LEFT, "STANDARDSCROLL_LEFT", "Move selector left", "Menus: move left", 4},
        {STANDARDSCROLL_RIGHT, "STANDARDSCROLL_RIGHT", "Move selector right", "Menus: move right", 6},
        {STANDARDSCROLL_PAGEUP, "STANDARDSCROLL_PAGEUP", "Page selector up", "Menus: page up", 9},
        {STANDARDSCROLL_PAGEDOWN, "STANDARDSCROLL_PAGEDOWN", "Page selector down", "Menus: page down", 3},
    };
    // Scrolls repeat while held but get no keypad step, so keypad stays 0. They share the moves'
    // digit keys, which commands_meet allows because Menus and Playing never meet.
    for (const DigitRow& s : SCROLLS) {
        t.push_back(
            row(s.name, s.token, s.display_name, s.guided_name, key(VKEY_0 + s.digit), NONE, nullptr, Group::Menus));
        t.back().repeats = true;
    }
    // Enter once more: commands_meet lets this Menus row share the key with SELECT, an Everywhere
    // row.
    t.push_back(row(CHANGE_BINDINGS, "CHANGE_BINDINGS", "Change Key Bindings", "Change the lit key binding",
                    key(VKEY_RETURN), NONE, nullptr, Group::Menus));
    t.push_back(row(SAVE_BINDINGS, "SAVE_BINDINGS", "Save Key Bindings", "Save the key bindings now", key('S'), NONE,
                    nullptr, Group::Menus));

    // Typing a name.
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        // row takes C strings, so the built strings are set afterwards. For example, i = 2 gives
        // token STRING_C, label "String: c" and guided "Type c", on the C key without Shift.
        CommandRow r =
            row(static_cast<int16_t>(STRING_A + i), "", "", "", key(VKEY_A + i), NONE, nullptr, Group::Typing);
        r.token = std::string("STRING_") + letter;
        r.display_name = std::string("String: ") + static_cast<char>('a' + i);
        r.guided_name = std::string("Type ") + static_cast<char>('a' + i);
        t.push_back(r);
    }
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        CommandRow r =
            row(static_cast<int16_t>(STRING_A_CAP + i), "", "", "", key(VKEY_A + i, 1), NONE, nullptr, Group::Typing);
        r.token = std::string("STRING_") + letter + "_CAP";
        r.display_name = std::string("String: ") + letter;
        r.guided_name = std::string("Type ") + letter;
        t.push_back(r);
    }
    t.push_back(row(STRING_SPACE, "STRING_SPACE", "String: Space", "Type a space", key(VKEY_SPACE), NONE, nullptr,
                    Group::Typing));
    t.push_back(row(STRING_BACKSPACE, "STRING_BACKSPACE", "String: Backspace", "Type: erase a letter", key(VKEY_BACK),
                    NONE, nullptr, Group::Typing));
    return t;
}

#undef WORLD

// rows has an entry for every number up to the highest one used. A number no row takes holds a
// default row with empty strings.
struct Table {
    std::vector<CommandRow> rows;  // by number
    std::vector<int16_t> table_order;
    std::unordered_map<std::string, int16_t> by_token;
    size_t shipped_rows = 0;  // the table as built, before any command a test adds
    size_t shipped_order = 0;

    // Grows rows to reach number and overwrites whatever row is there. table_order gains one entry
    // per call. by_token keeps the first number a token was given, because emplace never replaces.
    void add(const CommandRow& r, int16_t number) {
        if (static_cast<size_t>(number) >= rows.size()) rows.resize(number + 1);
        rows[number] = r;
        table_order.push_back(number);
        by_token.emplace(r.token, number);
    }
};

Table& table() {
    // An immediately invoked lambda, run once on the first call; C++ initialises a function-local
    // static only once, even with concurrent callers.
    static Table t = [] {
        Table made;
        const std::vector<CommandRow> listed = build_table();
        int16_t next = INTERFACE_KEY_COUNT;
        for (const CommandRow& r : listed) made.add(r, r.name == UNNAMED_COMMAND ? next++ : r.name);
        // Recorded before any add_command, so remove_added_commands can cut back to exactly the
        // built table.
        made.shipped_rows = made.rows.size();
        made.shipped_order = made.table_order.size();
        return made;
    }();
    return t;
}

}  // namespace

// Counts gap rows and added commands too, so it is one past the highest number.
int16_t command_count() { return static_cast<int16_t>(table().rows.size()); }

const CommandRow& command_row(int16_t command) {
    static const CommandRow none;
    // An out-of-range number gets a shared default row: empty strings, the Playing group and no
    // operations. Callers therefore need no range check.
    if (command < 0 || command >= command_count()) return none;
    return table().rows[command];
}

int16_t find_command(const std::string& token) {
    const auto& by_token = table().by_token;
    auto found = by_token.find(token);
    return found == by_token.end() ? int16_t{-1} : found->second;
}

// The pointer aims into a vector. add_command may move that storage, so a pointer taken earlier
// must not be kept across a call to it.
const int16_t* commands_in_table_order() { return table().table_order.data(); }

const std::string& command_token(int16_t command) { return command_row(command).token; }
const std::string& command_display_name(int16_t command) { return command_row(command).display_name; }
const std::string& command_guided_name(int16_t command) {
    const CommandRow& r = command_row(command);
    // Returns display_name when the row has no guided label.
    return r.guided_name.empty() ? r.display_name : r.guided_name;
}

// Groups are compared in enum order Playing < Everywhere < Menus < Typing. Examples: WAIT
// (Playing) and OPTIONS (Everywhere) meet, and so do a letter (Typing) and LEAVESCREEN
// (Everywhere). SELECT (Everywhere) and CHANGE_BINDINGS (Menus) do not meet, so both may sit on
// Enter. Playing never meets Menus or Typing, and Menus never meets Typing.
bool commands_meet(int16_t a, int16_t b) {
    CommandGroup first = command_row(a).group, second = command_row(b).group;
    if (first > second) std::swap(first, second);
    if (first == second) return true;
    // The key-binding screen's Enter is Select's too: a menu's command and
    // one of every screen may share a key.
    return first == Group::Everywhere ? second != Group::Menus : second == Group::Everywhere;
}

// Numbered one past the current last row, whatever its name field holds, so added rows follow the
// table and any rows added before them.
void add_command(const CommandRow& row) { table().add(row, command_count()); }

// Erases the added rows' tokens from the index before the rows go, then truncates rows and table
// order to the sizes recorded at build time.
void remove_added_commands() {
    Table& t = table();
    for (size_t i = t.shipped_rows; i < t.rows.size(); ++i) t.by_token.erase(t.rows[i].token);
    t.rows.resize(t.shipped_rows);
    t.table_order.resize(t.shipped_order);
}

}  // namespace bm
