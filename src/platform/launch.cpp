#include <cstdio>
#include <memory>
#include <utility>

#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"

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
    if (options.headless && options.script_path.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

std::unique_ptr<Platform> make_platform(const LaunchOptions& options, KeyTokenResolver resolver,
                                        std::string& error) {
    if (!options.headless) return make_sdl_platform(error);

    // An empty file is an empty script; one that cannot be opened, or is no
    // regular file (a folder, a FIFO), is an error.
    auto script = std::make_unique<InputFile>();
    if (!script->open(options.script_path)) {
        error = "unreadable script " + options.script_path + " (" + script->error() + ")";
        return nullptr;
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
    return std::make_unique<HeadlessPlatform>(std::move(script), out, owns_out, options.seed, resolver);
}

}  // namespace platform
