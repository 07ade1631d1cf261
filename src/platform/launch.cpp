#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#ifdef BURROWMIRE_TERMINAL
#include "platform/terminal/terminal_platform.h"
#endif

namespace platform {

namespace {

bool parse_seed(const std::string& text, uint32_t& seed) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& options,
                          std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--terminal") {
            options.terminal = true;
        } else if (arg == "--script") {
            if (!value(options.script_path)) return false;
        } else if (arg == "--out") {
            if (!value(options.out_path)) return false;
        } else if (arg == "--seed") {
            std::string text;
            if (!value(text)) return false;
            if (!parse_seed(text, options.seed)) {
                error = "--seed takes a number from 0 to 4294967295";
                return false;
            }
            options.seed_given = true;
        }
    }
    if (options.headless && options.terminal) {
        error = "--headless and --terminal cannot be used together";
        return false;
    }
    if (options.headless && options.script_path.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

std::unique_ptr<Platform> make_platform(const LaunchOptions& options, KeyTokenResolver resolver,
                                        std::string& error) {
    // A seed given on the command line makes the same cave on every back end.
    if (options.terminal) {
#ifdef BURROWMIRE_TERMINAL
        return make_terminal_platform(options.seed, options.seed_given, error);
#else
        error = "this build has no terminal back end";
        return nullptr;
#endif
    }
    if (!options.headless) return make_sdl_platform(error, options.seed_given, options.seed);

    std::ifstream file(options.script_path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        // An empty file reads as no characters; only a missing one is an error.
        if (!file.is_open()) {
            error = "cannot read script " + options.script_path;
            return nullptr;
        }
    }
    std::FILE* out = stdout;
    bool owns_out = false;
    if (!options.out_path.empty()) {
        out = std::fopen(options.out_path.c_str(), "wb");
        if (!out) {
            error = "cannot write " + options.out_path;
            return nullptr;
        }
        owns_out = true;
    }
    return std::make_unique<HeadlessPlatform>(text.str(), out, owns_out, options.seed, resolver);
}

}  // namespace platform
