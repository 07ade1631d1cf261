#pragma once
// The command table: one row per command, read by the bindings file, the
// help, both key-binding screens and the game screen's dispatch. Only the
// readers include this header, so a new row recompiles the table and them.

#include <cstdint>
#include <string>

namespace bm {

class World;

// Where a command is listed on the guided key-binding screen; Everywhere
// also fires on the game screen, so a guided default never takes its key.
enum class CommandGroup : uint8_t { Playing, Everywhere, Menus, Typing };

// What the machine must be able to do for a command to work there.
enum class CommandNeeds : uint8_t { Nothing, FullscreenToggle };

struct KeyChoice {
    uint8_t key;
    uint8_t shift;
};

// Runs a command in the game for the kobold selected as the frame began;
// true passes over the frame's other commands.
using WorldOperation = bool (*)(World& world, int32_t actor);

inline constexpr int16_t UNNAMED_COMMAND = -1;

struct CommandRow {
    // Its InterfaceKey when a screen names it; an unnamed row is numbered
    // after the named ones, in table order.
    int16_t name = UNNAMED_COMMAND;
    std::string token;         // in interface.txt and recordings
    std::string display_name;  // the classic key-binding screen's label
    std::string guided_name;   // the guided screen's label; empty: display_name
    KeyChoice classic_key{};   // as the shipped interface.txt binds it; Reset gives it back
    KeyChoice guided_key{};    // taken when a file leaves the command unbound
    std::string help;          // its line on the help page; empty: not there
    CommandGroup group = CommandGroup::Playing;
    CommandNeeds needs = CommandNeeds::Nothing;
    WorldOperation play = nullptr;    // in normal play
    WorldOperation aiming = nullptr;  // while a throw is aimed
    uint8_t keypad = 0;               // the step it makes, as a keypad digit; 0: none
    bool repeats = false;             // fires again while its key is held
};

inline constexpr KeyChoice UNBOUND_KEY{121, 1};  // Shift+F10, as every command starts

// Every command, by number; the first 83 are the classic ones in their order.
int16_t command_count();
const CommandRow& command_row(int16_t command);
// The command with that token, or -1.
int16_t find_command(const std::string& token);
// The commands in the table's order (the guided screens' order).
const int16_t* commands_in_table_order();

// A command's token in interface.txt and its label on the key-binding screen;
// empty for a number that is no command.
const std::string& command_token(int16_t command);
const std::string& command_display_name(int16_t command);
const std::string& command_guided_name(int16_t command);

// Whether two commands can fire on the same screen, so that one key cannot
// serve both (the game's commands with those of every screen, menus with
// menus, typing with typing and the keys that end it).
bool commands_meet(int16_t a, int16_t b);

// A build that brings commands of its own (a test) adds them before the
// first Interface is made; they come after every command of the table.
void add_command(const CommandRow& row);
// And takes them away again, so that what runs after it in the same process
// (the rest of a test binary) sees the shipped table.
void remove_added_commands();

}  // namespace bm
