// Entry point: pick the back end from the command line and run the game.

#include <cstdio>
#include <string>
#include <vector>

#include "interface/key_names.h"
#include "platform/platform.h"
#include "shell/game.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command_line;
    for (const std::string& arg : args) command_line += (command_line.empty() ? "" : " ") + arg;

    platform::LaunchOptions options;
    std::string error;
    if (!platform::parse_launch_options(args, options, error)) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return 2;
    }
    auto system = platform::make_platform(options, bm::resolve_script_key_token, error);
    if (!system) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        // A scripted or terminal run that cannot start is a usage error.
        return options.headless || options.terminal ? 2 : 1;
    }
    bm::Game game(*system, command_line);
    return game.run();
}
