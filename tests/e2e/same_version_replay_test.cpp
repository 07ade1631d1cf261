// A recording plays with exactly the commands and keys it was made with. A
// command added to the game since (here, in this test's build) and bound by
// the player's file to a key the recording plays with must stay unbound
// while it plays, or the replay falls out of step.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "interface/commands.h"
#include "interface/key_names.h"
#include "platform/headless/headless_platform.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/play_settings.h"
#include "shell/recorded_run.h"
#include "support/run_game.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

const fs::path REAL_PLAY = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "record" / "real_play";

TEST(SameVersionReplay, ACommandTheRecordingNeverKnewIsUnboundWhileItPlays) {
    bm::CommandRow added;
    added.token = "SELECT_ANOTHER_KOBOLD";
    added.display_name = "Select Another Kobold";
    added.play = [](bm::World& world, int32_t actor) { return world.select_next_kobold(actor), false; };
    bm::add_command(added);
    struct Removed {
        ~Removed() { bm::remove_added_commands(); }
    } removed;

    for (const char* name : {"window_save", "guided_window"}) {
        SCOPED_TRACE(name);
        test_support::GameSandbox sandbox;
        const bool guided = std::string(name).rfind("guided_", 0) == 0;
        fs::copy_file(REAL_PLAY / (guided ? "guided.init.txt" : "classic.init.txt"),
                      sandbox.dir().path() / "data" / "init" / "init.txt", fs::copy_options::overwrite_existing);
        // The player's file gives the new command the key that moves a kobold up.
        sandbox.dir().write("data/init/interface.txt",
                            test_support::read_whole(REAL_PLAY / "interface.txt") + "\n[SELECT_ANOTHER_KOBOLD:8]\n");

        const std::string bytes = test_support::read_whole(REAL_PLAY / (std::string(name) + ".bmrec"));
        bm::record::Header header;
        size_t body = 0;
        ASSERT_EQ(bm::record::decode_header(bytes, header, body), bm::record::HeaderStatus::Read);
        bm::record::Recording recording;
        ASSERT_EQ(bm::record::read_recording((REAL_PLAY / (std::string(name) + ".bmrec")).string(), header.game_version,
                                             recording),
                  "");

        std::FILE* out = std::fopen("final.txt", "wb");
        ASSERT_NE(out, nullptr);
        platform::HeadlessPlatform system(std::string(), out, false, 0, bm::resolve_script_key_token);
        const int status = bm::play_recording(system, recording, false, out);
        std::fclose(out);
        EXPECT_EQ(status, 0) << "out of step";
        EXPECT_EQ(sandbox.dir().read("final.txt"),
                  test_support::read_whole(REAL_PLAY / (std::string(name) + ".expected")));
    }
}

// What a recording carries: every command, the guided ones a classic
// bindings file leaves out included, since a replay unbinds the rest.
TEST(SameVersionReplay, AClassicRecordingCarriesEveryCommandsKey) {
    test_support::GameSandbox sandbox;  // the classic settings
    platform::HeadlessPlatform system(std::string(), stdout, false, 0, bm::resolve_script_key_token);
    const std::string carried = bm::current_play_settings(system);
    for (int16_t k = 0; k < bm::command_count(); ++k)
        EXPECT_NE(carried.find("[" + bm::command_token(k) + ":"), std::string::npos) << bm::command_token(k);
}

}  // namespace
