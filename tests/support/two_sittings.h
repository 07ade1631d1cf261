#pragma once
// A game of two sittings, recorded where the game keeps its recordings: three
// turns, Save/Quit; taken up again in a later run, two turns, Save/Quit.

#include <filesystem>
#include <string>

#include "support/run_game.h"

namespace test_support {

inline const std::string FIRST_SITTING = "data/save/recordings/20000101-000000.bmrec";
inline const std::string SECOND_SITTING = "data/save/recordings/20000101-000100.bmrec";

// True when both runs ended well.
inline bool record_two_sittings(GameSandbox& sandbox) {
    std::filesystem::create_directories(std::filesystem::path(FIRST_SITTING).parent_path());
    auto presses = [](const std::string& key, int count) {
        std::string script;
        for (int i = 0; i < count; ++i) script += "key " + key + "\nframes 2\n";
        return script;
    };
    const std::string save_quit = "key F10\nframes 3\nkey 2\nframes 2\nkey 2\nframes 2\nkey ENTER\nframes 5\n";
    const std::string first =
        "frames 2\nkey ENTER\nframes 2\ntext First\nkey ENTER\nframes 12\n" + presses("5", 3) + save_quit;
    const std::string again = "frames 2\nkey ENTER\nframes 10\n" + presses("5", 2) + save_quit;
    return sandbox.run(first, "--record " + FIRST_SITTING).status == 0 &&
           sandbox.run(again, "--record " + SECOND_SITTING).status == 0;
}

}  // namespace test_support
