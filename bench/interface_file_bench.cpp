// Reading a 16 MB interface.txt, the largest text file the game reads, in
// the shapes that cost most: one key token of nothing but "SHIFT+", the same
// nested so every removal makes another, a file of brackets, and a file of
// ordinary entries. Start-up reads the file once; each must stay well under
// two seconds, and grow no faster than the file (the /4 cases read a
// quarter of it).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "interface/interface.h"
#include "interface/interface_file.h"
#include "platform/headless/headless_platform.h"
#include "shell/app_shell.h"

namespace {

constexpr size_t FILE_BYTES = size_t{16} << 20;

std::string repeated(const std::string& piece, size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

std::string shape(int which, size_t bytes) {
    switch (which) {
        case 0: return "[SELECT:" + repeated("SHIFT+", bytes - 16) + "ENTER]\n";
        case 1: {
            // SHI SHI ... SHIFT+ FT+ FT+ ...: each removal joins the next mark.
            const size_t depth = (bytes - 16) / 9;
            return "[SELECT:" + repeated("SHI", 3 * depth) + "SHIFT+" + repeated("FT+", 3 * depth) + "]\n";
        }
        case 2: return repeated("[", bytes);
        default: return repeated("[SELECT:SHIFT+ENTER] [LEAVESCREEN:ESCAPE]\n", bytes);
    }
}

void read_file_of_shape(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const size_t bytes = FILE_BYTES / static_cast<size_t>(state.range(1));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "burrowmire-bench-interface.txt";
    std::ofstream(path, std::ios::binary) << shape(which, bytes);

    platform::HeadlessPlatform platform("", stdout, false, 1, {});
    bm::AppShell shell(platform, "");
    for (auto _ : state) {
        bm::Interface interface(shell.input, platform, shell);
        bm::read_interface_file(interface, path.string());
        benchmark::DoNotOptimize(interface.bindings[0].key);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(read_file_of_shape)
    ->ArgNames({"shape", "part"})
    ->ArgsProduct({{0, 1, 2, 3}, {4, 1}})
    ->Unit(benchmark::kMillisecond);
