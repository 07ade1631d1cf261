// How long the game takes to start, against the floors of this machine:
//   headless   `--headless --script` of one frame, start to exit, against
//              a program that does nothing;
//   window     launch to the first swapped frame of the window, against a
//              bare SDL GL window of the size the settings give the game's
//              (SDL, a window, one cleared frame), both
//              stopped at that first swap by a shim loaded into them.
// Medians of runs taken in turn, in a scratch folder with a copy of data/,
// so nothing of the source tree is written. The window needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/startup_bench [RUNS]
// It ends with the goals' lines.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs the program to its end in `folder`, with `extra` added to the
// environment; the wall time in milliseconds, or -1 when it could not run.
double run_ms(const std::vector<std::string>& argv, const fs::path& folder, std::vector<std::string> extra,
              bool quiet = true) {
    std::vector<std::string> env_strings = std::move(extra);
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& entry : env_strings) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& arg : args) raw.push_back(arg.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    const double start = monotonic_ns();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return (monotonic_ns() - start) / 1e6;
}

// Launch to the first swap, as the shim in the program measured it.
double first_frame_ms(const std::vector<std::string>& argv, const fs::path& folder) {
    const fs::path out = folder / "first_frame.txt";
    fs::remove(out);
    char launch[64];
    std::snprintf(launch, sizeof launch, "%.0f", monotonic_ns());
    run_ms(argv, folder,
           {"LD_PRELOAD=" FIRST_SWAP_SHIM, std::string("BURROWMIRE_LAUNCH_NS=") + launch,
            "BURROWMIRE_FIRST_FRAME=" + out.string()});
    std::ifstream file(out);
    double ms = -1;
    file >> ms;
    return ms;
}

// A number setting of the settings file, as [NAME:VALUE]; `fallback` without.
int setting(const fs::path& file, const std::string& name, int fallback) {
    std::ifstream in(file);
    std::string line;
    const std::string key = "[" + name + ":";
    while (std::getline(in, line)) {
        const size_t at = line.find(key);
        if (at != std::string::npos) return std::atoi(line.c_str() + at + key.size());
    }
    return fallback;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const fs::path folder = fs::temp_directory_path() / ("burrowmire_startup_" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy(fs::path(BURROWMIRE_SOURCE_DIR) / "data", folder / "data", fs::copy_options::recursive);
    std::ofstream(folder / "one_frame.txt") << "frames 1\n";

    std::vector<double> headless, empty;
    for (int i = 0; i < runs; ++i) {
        headless.push_back(run_ms({BURROWMIRE_EXE, "--headless", "--script", "one_frame.txt"}, folder, {}));
        empty.push_back(run_ms({EMPTY_PROGRAM}, folder, {}));
    }
    const double headless_ms = median(headless), empty_ms = median(empty);
    std::printf("headless, one frame, start to exit: %.1f ms (a program doing nothing %.1f ms)\n", headless_ms,
                empty_ms);

    double game_ms = 0, bare_ms = 0;
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        const fs::path init = folder / "data" / "init" / "init.txt";
        const std::string width = std::to_string(setting(init, "WINDOWEDX", 640));
        const std::string height = std::to_string(setting(init, "WINDOWEDY", 300));
        std::vector<double> game, bare;
        for (int i = 0; i < runs; ++i) {
            game.push_back(first_frame_ms({BURROWMIRE_EXE, "--seed", "1"}, folder));
            bare.push_back(first_frame_ms({BARE_GL_WINDOW, width, height}, folder));
        }
        game_ms = median(game), bare_ms = median(bare);
        std::printf("window %sx%s, launch to the first frame: %.1f ms (a bare SDL GL window %.1f ms)\n", width.c_str(),
                    height.c_str(), game_ms, bare_ms);
    } else {
        std::puts("window: skipped, no X display (run under xvfb-run)");
    }
    fs::remove_all(folder);

    std::printf("\ngoal headless first frame: %.1f ms (goal 20 ms or less)\n", headless_ms);
    if (bare_ms > 0)
        std::printf("goal ratio launch to first window frame / bare GL window: %.2f (goal 1.2 or less)\n",
                    game_ms / bare_ms);
    return 0;
}
