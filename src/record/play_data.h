#pragma once
// The files whose contents change how a game plays: the settings, the key
// bindings, the creature definitions and the word lists. A recording carries
// one hash of them all, and is replayed only where they hash the same.

#include <cstdint>

namespace bm::record {

// Over the files as this run reads them (the player's own settings over the
// shipped ones). A missing or unreadable file counts as such, not as empty.
uint64_t play_data_hash();

}  // namespace bm::record
