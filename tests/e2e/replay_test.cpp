// Committed replays: each script in tests/e2e/replays/ is played by the real
// binary, and what it printed and the files it left must equal the committed
// expectations byte for byte. Comparing a run with itself cannot catch a
// change that is itself deterministic; these can.
//
// A replay is NAME.script (its first line may be `# args: ...`, the extra
// command-line options), NAME.expected (standard output) and, when the run
// leaves them, NAME.save.dat and NAME.score.dat. The pinned init.txt and
// interface.txt beside them are the settings every replay runs with, so
// changes to the shipped settings do not move the classic screens.
//
// tools/rewrite_expectations.sh rewrites the expectations on purpose
// (BURROWMIRE_REWRITE_EXPECTATIONS=1); review the diff before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_whole;

const fs::path REPLAYS = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "e2e" / "replays";

void write_whole(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool rewriting() {
    const char* value = std::getenv("BURROWMIRE_REWRITE_EXPECTATIONS");
    return value && std::string(value) == "1";
}

std::vector<std::string> replay_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(REPLAYS))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The options on the script's `# args:` line, if it has one.
std::string script_args(const std::string& script) {
    const std::string marker = "# args:";
    if (script.compare(0, marker.size(), marker) != 0) return "";
    return script.substr(marker.size(), script.find('\n') - marker.size());
}

// Compares, or in rewrite mode stores, one expectation. A file the run did
// not leave must have no expectation either.
void check(const fs::path& expected_path, bool produced, const std::string& actual) {
    if (rewriting()) {
        if (produced) write_whole(expected_path, actual);
        else fs::remove(expected_path);
        return;
    }
    ASSERT_EQ(fs::exists(expected_path), produced) << expected_path.filename();
    if (!produced) return;
    const std::string expected = read_whole(expected_path);
    if (actual == expected) return;
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    size_t line_start = expected.rfind('\n', at);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    ADD_FAILURE() << expected_path.filename() << " differs first at byte " << at << "; expected line:\n"
                  << expected.substr(line_start, expected.find('\n', at) - line_start) << "\nactual line:\n"
                  << actual.substr(line_start, actual.find('\n', at) - line_start);
}

class Replay : public testing::TestWithParam<std::string> {};

TEST_P(Replay, PlaysExactlyAsCommitted) {
    const std::string name = GetParam();
    test_support::GameSandbox sandbox;
    sandbox.pin_replay_settings();

    const std::string script = read_whole(REPLAYS / (name + ".script"));
    test_support::GameRun run = sandbox.run(script, script_args(script));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    check(REPLAYS / (name + ".expected"), true, run.out);
    for (const char* saved : {"save.dat", "score.dat"}) {
        const fs::path left = sandbox.dir().path() / "data" / "save" / saved;
        check(REPLAYS / (name + "." + saved), fs::exists(left), fs::exists(left) ? read_whole(left) : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, Replay, testing::ValuesIn(replay_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
