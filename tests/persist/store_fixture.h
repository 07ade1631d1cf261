#pragma once
// A game played on the real files in a fresh folder holding data/save, and
// everything the store told the player, in order.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persist/file_game_store.h"
#include "sample_world.h"
#include "support/temp_dir.h"

namespace test_support {

class FileStoreTest : public testing::Test {
protected:
    struct Told {
        std::string caption;
        std::string text;
        // As a message box shows it.
        std::string line() const { return caption + ": " + text; }
    };

    FileStoreTest() {
        std::filesystem::create_directories("data/save");
        game.world.set_store(&store);
    }

    TempDir dir;
    PersistWorld game;
    std::vector<Told> told;
    bm::FileGameStore store{{}, [this](const std::string& caption, const std::string& text) {
                                told.push_back({caption, text});
                            }};
};

}  // namespace test_support
