// The libFuzzer entry of one target (FUZZ_TARGET, set by CMakeLists.txt).
// The game reads and writes paths relative to its working directory, so
// every input is run in a scratch folder of this process.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "targets.h"

namespace {

namespace fs = std::filesystem;

const char* const SCRATCH_PREFIX = "burrowmire-fuzz-";
std::string scratch_folder;

void remove_scratch_folder() {
    std::error_code ignored;
    fs::remove_all(scratch_folder, ignored);
}

// A run ended by a crash, a timeout or the memory limit leaves its folder
// behind (no exit handler runs then); the next run removes the folders of
// processes that are gone.
void remove_stale_scratch_folders(const fs::path& temporary) {
    std::error_code error;
    for (fs::directory_iterator it(temporary, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(SCRATCH_PREFIX, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + std::char_traits<char>::length(SCRATCH_PREFIX), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// libFuzzer reads its corpus folders and writes what it finds relative to
// the folder it started in; since the inputs run elsewhere, every path on
// the command line is made absolute here, before libFuzzer reads them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const fs::path start = fs::current_path();
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    bool artifact_prefix_given = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-' && arg[0] != '/') arg = (start / arg).string();
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="}) {
            if (!starts_with(arg, flag)) continue;
            const std::string value = arg.substr(std::char_traits<char>::length(flag));
            if (!value.empty() && value[0] != '/') arg = flag + (start / value).string();
            artifact_prefix_given = artifact_prefix_given || starts_with(arg, "-artifact_prefix=");
        }
        args.push_back(arg);
    }
    if (!artifact_prefix_given) args.push_back("-artifact_prefix=" + start.string() + "/");
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();

    const fs::path temporary = fs::temp_directory_path();
    remove_stale_scratch_folders(temporary);
    scratch_folder = (temporary / (SCRATCH_PREFIX + std::to_string(::getpid()))).string();
    fs::create_directories(scratch_folder);
    fs::current_path(scratch_folder);
    std::atexit(remove_scratch_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_targets::FUZZ_TARGET(data, size);
    return 0;
}
