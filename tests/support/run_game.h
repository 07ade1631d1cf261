#pragma once
// Runs the real game binary headless in a fresh working directory that sees
// the repository's data files, and collects what it printed.

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace test_support {

// Where output goes to be thrown away.
#ifdef _WIN32
inline constexpr const char* NULL_DEVICE = "NUL";
#else
inline constexpr const char* NULL_DEVICE = "/dev/null";
#endif

// The line std::system hands to the shell to run the game binary with
// `arguments` (which may hold redirections): sh on POSIX systems, cmd.exe on
// Windows, whose "/c" drops one pair of quotes around the whole line.
inline std::string game_command(const std::string& arguments) {
#ifdef _WIN32
    return std::string("\"\"") + BURROWMIRE_EXE + "\" " + arguments + "\"";
#else
    return std::string("'") + BURROWMIRE_EXE + "' " + arguments;
#endif
}

// The exit status in what std::system returned; -1 when the game did not exit.
inline int exit_status(int raw) {
#ifdef _WIN32
    return raw;
#else
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

// Runs `command` through the shell. Under wine on a loaded machine the
// command processor itself now and then fails to start (std::system answers
// -1 and the game never ran); that says nothing about the game, so it is
// tried again, a few times at most.
inline int run_shell_command(const std::string& command) {
    int raw = std::system(command.c_str());
#ifdef _WIN32
    for (int retry = 0; raw == -1 && retry < 3; ++retry) raw = std::system(command.c_str());
#endif
    return raw;
}

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

class GameSandbox {
public:
    // Shares the shipped read-only data; init files are copied so a test may
    // change them, and saves land in the sandbox. The settings are the
    // shipped ones without the guided interface: the classic screens, unless
    // a test turns it on.
    GameSandbox() {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(BURROWMIRE_SOURCE_DIR) / "data";
        fs::create_directories(dir_.path() / "data");
        for (const char* shared : {"objects", "text", "art", "sound"}) {
            if (!fs::exists(data / shared)) continue;
#ifdef _WIN32
            // Symbolic links need a privilege players do not have; the data is small.
            fs::copy(data / shared, dir_.path() / "data" / shared, fs::copy_options::recursive);
#else
            fs::create_directory_symlink(data / shared, dir_.path() / "data" / shared);
#endif
        }
        if (fs::exists(data / "init"))
            fs::copy(data / "init", dir_.path() / "data" / "init", fs::copy_options::recursive);
        set_guided_interface(false);
    }

    // Adds or removes the guided interface's token in the sandbox's init.txt.
    void set_guided_interface(bool on) const {
        std::string init = dir_.read("data/init/init.txt");
        if (!on && init.find(GUIDED_TOKEN) == std::string::npos) return;
        for (size_t at; (at = init.find(GUIDED_TOKEN)) != std::string::npos;) init.erase(at, GUIDED_TOKEN.size());
        if (on) init += "\n" + GUIDED_TOKEN + "\n";
        dir_.write("data/init/init.txt", init);
    }

    // The committed replays' pinned classic settings (tests/e2e/replays/) in
    // place of the shipped ones.
    void pin_replay_settings() const {
        namespace fs = std::filesystem;
        const fs::path replays = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "e2e" / "replays";
        for (const char* pinned : {"init.txt", "interface.txt"})
            fs::copy_file(replays / pinned, dir_.path() / "data" / "init" / pinned,
                          fs::copy_options::overwrite_existing);
    }

    const TempDir& dir() const { return dir_; }

    GameRun run(const std::string& script, const std::string& extra_args = "") const {
        dir_.write("script.txt", script);
        std::string command =
            game_command("--headless --script script.txt " + extra_args + " >stdout.txt 2>stderr.txt");
        GameRun result;
        result.status = exit_status(run_shell_command(command));
        result.out = dir_.read("stdout.txt");
        result.err = dir_.read("stderr.txt");
        return result;
    }

private:
    inline static const std::string GUIDED_TOKEN = "[GUIDED_INTERFACE:YES]";
    TempDir dir_;
};

// The rows of the first dump in `out` (after its header line).
inline std::vector<std::string> dump_rows(const std::string& out, const std::string& header) {
    std::vector<std::string> rows;
    size_t at = out.find(header + "\n");
    if (at == std::string::npos) return rows;
    at += header.size() + 1;
    for (int i = 0; i < 25 && at < out.size(); ++i) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        rows.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return rows;
}

// A file's bytes; empty when it cannot be read.
inline std::string read_whole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Characters in a UTF-8 text.
inline size_t utf8_length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace test_support
