/*
 * Feeds argument lists to parse_launch_options and checks the result, the error text and the
 * options it fills. The first table covers the back end and the seed. The second covers a
 * recording named without --replay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

TEST(LaunchOptions, BackEndAndSeed) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        bool headless, terminal, seed_given;
        uint32_t seed;
        const char* error;
    } cases[] = {
        {{}, true, false, false, false, 1, ""},
        {{"--terminal"}, true, false, true, false, 1, ""},
        {{"--terminal", "--seed", "42"}, true, false, true, true, 42, ""},
        // The window takes a seed too.
        {{"--seed", "4294967295"}, true, false, false, true, 4294967295u, ""},
        {{"--headless", "--script", "s.txt", "--seed", "0"}, true, true, false, true, 0, ""},
        {{"--headless", "--terminal", "--script", "s.txt"},
         false,
         true,
         true,
         false,
         1,
         "--headless and --terminal cannot be used together"},
        {{"--terminal", "--seed", "4294967296"},
         false,
         false,
         true,
         false,
         1,
         "--seed takes a number from 0 to 4294967295"},
        {{"--terminal", "--seed"}, false, false, true, false, 1, "--seed needs a value"},
        // An empty folder name is refused, not taken for "search as usual".
        {{"--data", ""}, false, false, false, false, 1, "--data needs a folder name"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& arg : c.args) joined += arg + " ";
        SCOPED_TRACE(joined);
        platform::LaunchOptions options;
        std::string error;
        EXPECT_EQ(platform::parse_launch_options(c.args, options, error), c.ok);
        EXPECT_EQ(error, c.error);
        // After a failure, the options are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(options.headless, c.headless);
        EXPECT_EQ(options.terminal, c.terminal);
        EXPECT_EQ(options.seed_given, c.seed_given);
        EXPECT_EQ(options.seed, c.seed);
    }
}

// A recording named alone is watched, as a file manager opens a document;
// any other stray argument, or a second recording, is still refused.
TEST(LaunchOptions, ARecordingNamedAloneIsWatched) {
    // The .bmrec ending is matched regardless of case ("/tmp/OLD.BMREC"), but ".bmrec" by itself
    // is refused. The error names the first argument left over.
    const struct {
        std::vector<std::string> args;
        const char* replay;  // null: refused
        const char* error;
    } cases[] = {
        {{"friend game.bmrec"}, "friend game.bmrec", ""},
        {{"--terminal", "/tmp/OLD.BMREC"}, "/tmp/OLD.BMREC", ""},
        {{"--headless", "a.bmrec"}, "a.bmrec", ""},
        {{".bmrec"}, nullptr, "unexpected argument .bmrec"},
        {{"notes.txt"}, nullptr, "unexpected argument notes.txt"},
        {{"a.bmrec", "b.bmrec"}, nullptr, "unexpected argument b.bmrec"},
        {{"--replay", "a.bmrec", "b.bmrec"}, nullptr, "unexpected argument b.bmrec"},
        {{"a.bmrec", "--script", "s.txt"}, nullptr, "--replay cannot be used with --script or --record"},
    };
    for (const auto& c : cases) {
        // The last argument is enough to tell the cases apart in a failure report.
        SCOPED_TRACE(c.args.back());
        platform::LaunchOptions options;
        std::string error;
        // Parsing should succeed exactly when a replay path is expected.
        EXPECT_EQ(platform::parse_launch_options(c.args, options, error), c.replay != nullptr);
        EXPECT_EQ(error, c.error);
        if (c.replay) {
            EXPECT_EQ(options.replay_path, c.replay);
        }
    }
}

}  // namespace
