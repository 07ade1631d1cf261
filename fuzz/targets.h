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

// Every target, once. The fuzz build makes one binary of each (fuzz_NAME),
// scripts/fuzz runs those it built, and the test build replays their corpora.
// saved_game: the first byte chooses the form (see fuzz_input.h).
// recording: the first byte chooses whether the rest is a whole file or the
// events after a header made here, whose checks then pass.
// clang-format off
#define BURROWMIRE_FUZZ_TARGETS(TARGET)                                                              \
    TARGET(settings) TARGET(interface_file) TARGET(definitions) TARGET(word_list) TARGET(bitmap) \
    TARGET(script) TARGET(saved_game) TARGET(high_scores) TARGET(recording)
// clang-format on

#define BURROWMIRE_DECLARE_FUZZ_TARGET(NAME) void NAME(const uint8_t* data, size_t size);
BURROWMIRE_FUZZ_TARGETS(BURROWMIRE_DECLARE_FUZZ_TARGET)
#undef BURROWMIRE_DECLARE_FUZZ_TARGET

#define BURROWMIRE_FUZZ_TARGET_ENTRY(NAME) Target{#NAME, NAME},
inline constexpr Target TARGETS[] = {BURROWMIRE_FUZZ_TARGETS(BURROWMIRE_FUZZ_TARGET_ENTRY)};
#undef BURROWMIRE_FUZZ_TARGET_ENTRY

}  // namespace fuzz_targets
