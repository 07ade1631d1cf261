#pragma once
// Every reader of the game's files as a fuzz target: each takes the bytes of
// one file, puts them where the game would read them (relative to the
// working directory, which the caller makes a scratch folder) and does with
// them what the game does. Built into the libFuzzer binaries (one per
// target) and into the corpus replay test of the ordinary test build.

#include <cstddef>
#include <cstdint>

namespace fuzz_targets {

using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder of its corpus, fuzz/corpus/NAME
    Entry run;
};

void settings(const uint8_t* data, size_t size);
void interface_file(const uint8_t* data, size_t size);
void definitions(const uint8_t* data, size_t size);
void word_list(const uint8_t* data, size_t size);
void bitmap(const uint8_t* data, size_t size);
void script(const uint8_t* data, size_t size);
// The first byte chooses the form (see fuzz_input.h).
void saved_game(const uint8_t* data, size_t size);
void high_scores(const uint8_t* data, size_t size);

inline constexpr Target TARGETS[] = {
    {"settings", settings},       {"interface_file", interface_file}, {"definitions", definitions},
    {"word_list", word_list},     {"bitmap", bitmap},                 {"script", script},
    {"saved_game", saved_game},   {"high_scores", high_scores},
};

}  // namespace fuzz_targets
