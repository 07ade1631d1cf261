// Every committed fuzz seed (fuzz/corpus/TARGET) and every input that ever
// found a fault (fuzz/findings/TARGET) run through its target as an ordinary
// test, so the sanitizer build guards them on every run without clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

// Gathers the regular files of the target's corpus and findings folders; a missing folder sets the
// error code and adds nothing instead of throwing.
std::vector<fs::path> inputs_of(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "findings"}) {
        const fs::path folder = fs::path(BURROWMIRE_SOURCE_DIR) / "fuzz" / kind / target;
        std::error_code error;
        // The error_code forms of the iterator and of increment do not throw; the loop stops at
        // the first error and keeps what it has gathered.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file()) files.push_back(it->path());
    }
    // Sorting fixes the order, so a failing input is reached at the same point on every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytes_of(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class FuzzCorpus : public testing::TestWithParam<fuzz_targets::Target> {};

TEST_P(FuzzCorpus, RunsItsSeedsAndFindings) {
    const fuzz_targets::Target& target = GetParam();
    const std::vector<fs::path> inputs = inputs_of(target.name);
    EXPECT_FALSE(inputs.empty()) << "every target has committed seeds";
    test_support::TempDir dir;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string bytes = bytes_of(input);
        // Nothing is compared after the run: the test fails only if a run crashes, trips a
        // sanitizer or fails an assertion inside the target.
        target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

// Makes one test per entry of TARGETS and names it by the target's name, so each name must be a
// valid gtest test name.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(fuzz_targets::TARGETS),
                         [](const testing::TestParamInfo<fuzz_targets::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
