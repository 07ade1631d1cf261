// The game driven one step at a time, as a browser's animation frames drive
// it: no step ever waits, and the waits the driver does between steps give
// exactly the committed replays.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "interface/key_names.h"
#include "platform/headless/headless_platform.h"
#include "record/recording_format.h"
#include "shell/game.h"
#include "shell/recorded_run.h"
#include "support/run_game.h"
#include "support/window_spy_platform.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_whole;

const fs::path REPLAYS = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "e2e" / "replays";

// Counts the waits asked for while a step runs, and those between steps.
class WaitSpy final : public test_support::WindowSpyPlatform {
public:
    explicit WaitSpy(platform::Platform& real) : WindowSpyPlatform(real, 1 << 30) {}
    void wait_for_event(uint32_t timeout_ms) override {
        ++(stepping ? waits_in_step : waits_between);
        real_.wait_for_event(timeout_ms);
    }
    void stop() override {}

    bool stepping = false;
    int waits_in_step = 0, waits_between = 0;
};

TEST(Steps, NeverWaitAndPlayTheReplaysExactly) {
    for (const char* name : {"title", "first_game"}) {
        SCOPED_TRACE(name);
        test_support::GameSandbox sandbox;
        for (const char* pinned : {"init.txt", "interface.txt"})
            fs::copy_file(REPLAYS / pinned, sandbox.dir().path() / "data" / "init" / pinned,
                          fs::copy_options::overwrite_existing);
        const std::string script = read_whole(REPLAYS / (std::string(name) + ".script"));
        const std::string args = script.substr(7, script.find('\n') - 7);  // "# args: --seed N"
        const uint32_t seed = static_cast<uint32_t>(std::stoul(args.substr(args.find("--seed") + 7)));

        std::FILE* out = std::fopen("out.txt", "wb");
        ASSERT_NE(out, nullptr);
        int status = -1;
        {
            platform::HeadlessPlatform headless(script, out, true, seed, bm::resolve_script_key_token);
            WaitSpy spy(headless);
            bm::Game game(spy, "--headless --script script.txt" + args);
            for (int steps = 0;; ++steps) {
                ASSERT_LT(steps, 10'000'000);
                spy.stepping = true;
                const bm::StepResult result = game.step();
                spy.stepping = false;
                if (result.finished) break;
                if (result.wait_ms > 0) spy.wait_for_event(result.wait_ms);
            }
            status = game.exit_status();
            EXPECT_EQ(spy.waits_in_step, 0);
            EXPECT_GT(spy.waits_between, 0);
            EXPECT_TRUE(game.step().finished);
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read_whole("out.txt"), read_whole(REPLAYS / (std::string(name) + ".expected")));
    }
}

// A web page steps a recorded game itself: what it records must be what a
// recorded run of the same game records, byte for byte, so that it replays.
TEST(Steps, ARecordedGameSteppedRecordsWhatARecordedRunRecords) {
    test_support::GameSandbox sandbox;
    for (const char* pinned : {"init.txt", "interface.txt"})
        fs::copy_file(REPLAYS / pinned, sandbox.dir().path() / "data" / "init" / pinned,
                      fs::copy_options::overwrite_existing);
    // Turns played, a Save/Quit and a game taken up again.
    const std::string script = read_whole(REPLAYS / "save_resume.script");
    const std::string args = script.substr(7, script.find('\n') - 7);
    const uint32_t seed = static_cast<uint32_t>(std::stoul(args.substr(args.find("--seed") + 7)));
    const test_support::GameRun run = sandbox.run(script, args + " --record run.bmrec");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string recorded = read_whole("run.bmrec");
    bm::record::Header header;
    size_t body = 0;
    ASSERT_EQ(bm::record::decode_header(recorded, header, body), bm::record::HeaderStatus::Read);
    ASSERT_GT(recorded.size(), body + 100) << "the run recorded its turns";
    // The stepped game starts from the same files: none.
    fs::remove_all(sandbox.dir().path() / "data" / "save");

    std::FILE* out = std::fopen("out.txt", "wb");
    ASSERT_NE(out, nullptr);
    {
        platform::HeadlessPlatform headless(script, out, true, seed, bm::resolve_script_key_token);
        platform::LaunchOptions options;
        options.headless = true;
        options.seed = seed;
        options.seed_given = true;
        options.record_path = "stepped.bmrec";
        bm::RecordedGame game(headless, options, header.command_line, header.game_version);
        EXPECT_EQ(game.recording(), "stepped.bmrec");
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, 10'000'000);
            const bm::StepResult result = game.step();
            if (result.finished) break;
            if (result.wait_ms > 0) headless.wait_for_event(result.wait_ms);
        }
        EXPECT_GT(game.turns_recorded(), 0u);
        // Finished, the recording is whole before the game is dropped.
        EXPECT_EQ(read_whole("stepped.bmrec"), recorded);
    }
    EXPECT_EQ(read_whole("stepped.bmrec"), recorded);
    EXPECT_EQ(read_whole("out.txt"), run.out);
}

}  // namespace
