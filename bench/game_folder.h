#pragma once
// A scratch folder the benchmarks run the game in: the shipped data shared
// by links, the committed replays' pinned settings, made the working folder.

#include <stdlib.h>

#include <filesystem>
#include <string>

// The folder made, or empty when none could be.
inline std::filesystem::path enter_game_folder(const std::string& name, const std::filesystem::path& source) {
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/burrowmire-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    fs::create_directories(dir / "data" / "init");
    for (const char* shared : {"objects", "text", "art", "sound"})
        fs::create_directory_symlink(source / "data" / shared, dir / "data" / shared);
    for (const char* pinned : {"init.txt", "interface.txt"})
        fs::copy_file(source / "tests" / "e2e" / "replays" / pinned, dir / "data" / "init" / pinned);
    fs::current_path(dir);
    return dir;
}
