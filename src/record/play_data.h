#pragma once
// What changes how a game plays: the creature definitions, the word lists,
// and the settings and key bindings that change what a recorded input does.
// A recording carries those settings and one hash of them all, and is
// replayed only where the data files, with the settings it carries, hash the
// same. The palette, the window's size and place, the scaling, the fonts and
// the sound change nothing a recorded input does.

#include <cstdint>
#include <string>

namespace bm::record {

// Over the data files as this run reads them and `play_settings`: the
// settings that change play, in the text a recording carries. A missing or unreadable data
// file counts as such, not as empty.
uint64_t play_data_hash(const std::string& play_settings);

}  // namespace bm::record
