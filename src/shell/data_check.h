#pragma once
// The files the game cannot run without, checked before anything is written:
// without its font the window stays black, and without the creature
// definitions a game would store adventurers with no type in the high
// scores, for good.

#include <string>

namespace bm {

// Empty when the font and the creature definitions of the chosen data folder
// can be read; otherwise one sentence saying what is missing. Writes nothing,
// not even a log line.
std::string check_game_data();

}  // namespace bm
