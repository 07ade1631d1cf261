// Feeds every input to the game as its saved game or its high-score file and
// does with it all the game does: resume and play, or show the roll and
// start a new game with it.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_input.h"
#include "replay.h"
#include "sample_world.h"
#include "support/screen_fixture.h"

namespace {

std::string scratch_folder;

void remove_scratch_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_folder, ignored);
}

struct Harness {
    Harness() {
        // Files are written relative to the working directory.
        std::string pattern = (std::filesystem::temp_directory_path() / "burrowmire-fuzz-XXXXXX").string();
        scratch_folder = mkdtemp(pattern.data());
        std::filesystem::current_path(scratch_folder);
        std::atexit(remove_scratch_folder);
        player.world.map.generate(player.random);
        cave = player.world.map;
    }

    test_support::ScreenFixture screens;
    test_support::PersistWorld player{11};
    bm::CaveMap cave;
    // A zlib failure ends the game; here it only ends the reading.
    bm::FileGameStore files{[](const std::string&) {}};
    test_support::ReplayStore store{files};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* harness = new Harness;
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string file = (mode & fuzz_input::PLAIN_STREAM) ? fuzz_input::one_block(rest) : rest;
    if (mode & fuzz_input::SAVE_FILE) {
        test_support::replay_saved_game(harness->player.world, harness->store, file);
    } else {
        test_support::replay_roll(harness->screens.context, harness->player.world, harness->store, harness->cave, file);
    }
    return 0;
}
