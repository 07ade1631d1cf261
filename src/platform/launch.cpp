/*
 * Reads the command line into LaunchOptions through a table of option rows, checks which options
 * go together, and picks one back end from BACK_ENDS. The pick takes the first row whose flag is
 * set or that has no flag. In a web build that is always the page; otherwise it is headless or
 * terminal when asked, else the window. parse_launch_options refuses two flags set at once, and
 * make_platform, back_end_traits and show_error_box all go through that same pick. The file also
 * builds the usage text and opens where headless dumps go.
 */
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_platform.h"
#include "system/files.h"
#include "system/numbers.h"
#ifdef BURROWMIRE_TERMINAL
#include "platform/terminal/terminal_platform.h"
#endif
#ifdef BURROWMIRE_WEB
#include "platform/web/web_platform.h"
#endif

namespace platform {

namespace {

// The bound passed is the largest 32-bit value, the same range the usage text gives, so the
// narrowing cast keeps the number whole.
bool parse_seed(const std::string& text, uint32_t& seed) {
    uint64_t value = 0;
    if (!parse_whole_number(text, 0xFFFFFFFFull, value)) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

// A window has no script, so the key-token resolver goes unused.
std::unique_ptr<Platform> make_window(const LaunchOptions& options, KeyTokenResolver, std::string& error) {
    return make_sdl_platform(error, options.seed_given, options.seed);
}

#ifdef BURROWMIRE_WEB
std::unique_ptr<Platform> make_page(const LaunchOptions& options, KeyTokenResolver, std::string& error) {
    return make_web_platform(error, options.seed_given, options.seed);
}
#endif

std::unique_ptr<Platform> make_terminal(const LaunchOptions& options, KeyTokenResolver, std::string& error) {
#ifdef BURROWMIRE_TERMINAL
    // The terminal maker takes the seed before the flag, unlike the others.
    return make_terminal_platform(options.seed, options.seed_given, error);
#else
    (void)options;
    error = "this build has no terminal back end";
    return nullptr;
#endif
}

std::unique_ptr<Platform> make_headless(const LaunchOptions& options, KeyTokenResolver resolver, std::string& error) {
    // A replay answers the game from its recording and dumps its final
    // screen itself: the back end runs no script.
    if (!options.replay_path.empty())
        return std::make_unique<HeadlessPlatform>(std::string(), stdout, false, options.seed, resolver);
    // An empty file is an empty script; one that cannot be opened, or is no
    // regular file (a folder, a FIFO), is an error.
    auto script = std::make_unique<InputFile>();
    // The script's own error is quoted in the message; this back end's failed start gives status
    // 2.
    if (!script->open(options.script_path)) {
        error = "unreadable script " + options.script_path + " (" + script->error() + ")";
        return nullptr;
    }
    // The dump file is opened only after the script has opened, so a bad script does not create or
    // empty the --out file.
    std::FILE* out = open_dump_output(options, error);
    if (!out) return nullptr;
    // The third argument tells the platform whether out is a file named by --out rather than
    // standard output.
    return std::make_unique<HeadlessPlatform>(std::move(script), out, !options.out_path.empty(), options.seed,
                                              resolver);
}

// Every back end, and what it is: the one whose option is given runs (one
// at most), else the window.
struct BackEnd {
    const char* name;             // its option, for the usage errors
    // A pointer to the LaunchOptions flag that picks this back end.
    bool LaunchOptions::*option;  // null for the window
    BackEndTraits traits;
    // Builds the back end; returns null and sets the error when it cannot.
    std::unique_ptr<Platform> (*make)(const LaunchOptions& options, KeyTokenResolver resolver, std::string& error);
};

// A scripted or terminal run that cannot start is a usage error; the
// window not opening is the game not starting.
const BackEnd BACK_ENDS[] = {
#ifdef BURROWMIRE_WEB
    // The page, whatever it is asked: it has no terminal or script, and its
    // canvas is its window.
    {"the page",
     nullptr,
     {.records_every_run = true, .shows_error_boxes = true, .shows_replays = true, .failed_start_status = 1},
     make_page},
#endif
    {"--headless",
     &LaunchOptions::headless,
     {.records_every_run = false, .shows_error_boxes = false, .shows_replays = false, .failed_start_status = 2},
     make_headless},
    {"--terminal",
     &LaunchOptions::terminal,
     {.records_every_run = true, .shows_error_boxes = true, .shows_replays = true, .failed_start_status = 2},
     make_terminal},
    {"the window",
     nullptr,
     {.records_every_run = true, .shows_error_boxes = true, .shows_replays = true, .failed_start_status = 1},
     make_window},
};

// Walks the rows in order. With --terminal, for instance, the headless row's flag is false and is
// skipped, then the terminal row's flag is set and that row is returned. A row with no flag is
// taken whatever the options say.
const BackEnd& chosen_back_end(const LaunchOptions& options) {
    for (const BackEnd& back_end : BACK_ENDS)
        if (!back_end.option || options.*back_end.option) return back_end;
    return BACK_ENDS[std::size(BACK_ENDS) - 1];
}

}  // namespace

// Compares the last six characters with ".bmrec", ignoring case, so "run.BMRec" matches. The name
// must be longer than the extension, so ".bmrec" alone does not.
bool is_recording_name(const std::string& name) {
    static const std::string EXTENSION = ".bmrec";
    if (name.size() <= EXTENSION.size()) return false;
    for (size_t i = 0; i < EXTENSION.size(); ++i) {
        const char c = name[name.size() - EXTENSION.size() + i];
        // Only ASCII A to Z are lowered; any other byte must match exactly.
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != EXTENSION[i]) return false;
    }
    return true;
}

// Built once on first use; its order is the order of the usage lines.
const std::vector<LaunchOption>& launch_option_table() {
    static const std::vector<LaunchOption> table{
        {"--headless", nullptr, "run without a window, driven by a script (needs --script or --replay)",
         [](LaunchOptions& o, const std::string&, std::string&) {
             o.headless = true;
             return true;
         }},
        {"--terminal", nullptr, "play in this terminal instead of a window",
         [](LaunchOptions& o, const std::string&, std::string&) {
             o.terminal = true;
             return true;
         }},
        {"--script", "FILE", "the script of a headless run",
         [](LaunchOptions& o, const std::string& v, std::string&) {
             o.script_path = v;
             return true;
         }},
        {"--out", "FILE", "write a headless run's dumps to FILE instead of standard output",
         [](LaunchOptions& o, const std::string& v, std::string&) {
             o.out_path = v;
             return true;
         }},
        {"--seed", "N", "seed the random numbers with N (0 to 4294967295), so a cave can be shared by its number",
         [](LaunchOptions& o, const std::string& v, std::string& error) {
             // seed_given is set only once the number has parsed, so a refused --seed leaves the
             // default seed of 1 unmarked.
             if (!parse_seed(v, o.seed)) {
                 error = "--seed takes a number from 0 to 4294967295";
                 return false;
             }
             o.seed_given = true;
             return true;
         }},
        {"--data", "DIR", "read the game's data from DIR (or set BURROWMIRE_DATA)",
         [](LaunchOptions& o, const std::string& v, std::string& error) {
             // An empty name would quietly mean "search as usual".
             if (v.empty()) {
                 error = "--data needs a folder name";
                 return false;
             }
             o.data_folder = v;
             return true;
         }},
        {"--replay", "FILE", "play the recording FILE back (headless: dump its final screen)",
         [](LaunchOptions& o, const std::string& v, std::string&) {
             o.replay_path = v;
             return true;
         }},
        {"--record", "FILE", "record this run to FILE (a headless run records only with this)",
         [](LaunchOptions& o, const std::string& v, std::string&) {
             o.record_path = v;
             return true;
         }},
        {"--help", nullptr, "print this help and the folders in use, then exit",
         [](LaunchOptions& o, const std::string&, std::string&) {
             o.help = true;
             return true;
         }},
        {"--version", nullptr, "print the version, then exit",
         [](LaunchOptions& o, const std::string&, std::string&) {
             o.version = true;
             return true;
         }},
    };
    return table;
}

// The synopsis comes first, then one line per option row, then the exit statuses.
std::string usage_text() {
    std::string text =
        "Usage: burrowmire [OPTION]...\n"
        "       burrowmire --headless --script FILE [--seed N] [--out FILE]\n"
        "       burrowmire [--headless] --replay FILE [--out FILE]\n"
        "       burrowmire [--terminal] FILE.bmrec   (watch a recording)\n\nOptions:\n";
    for (const LaunchOption& option : launch_option_table()) {
        std::string left = std::string("  ") + option.name;
        if (option.value_name) left += std::string(" ") + option.value_name;
        // Pads the left column to 18 characters, keeping at least two spaces before the help. "
        // --seed N" is 10 long and is padded to 18; a longer left side would get just two more
        // spaces.
        left.resize(std::max<size_t>(left.size() + 2, 18), ' ');
        text += left + option.help + "\n";
    }
    text +=
        "\nExit status: 0 done; 1 the game could not start; 2 a bad command line, script or\n"
        "script line; 3 a replay fell out of step (the turn is named); 4 a recording was\n"
        "refused (another version or recording format, other creatures or word lists,\n"
        "or damaged).\n";
    return text;
}

// Options are applied in order, so a repeated option keeps its last value. The choice of back end
// and the combination checks come only after every argument has been read.
bool parse_launch_options(const std::vector<std::string>& args, LaunchOptions& options, std::string& error) {
    const auto& table = launch_option_table();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto row =
            std::find_if(table.begin(), table.end(), [&](const LaunchOption& option) { return arg == option.name; });
        if (row == table.end()) {
            // A recording named alone is opened as a document is: watched
            // (a file manager's double-click runs "burrowmire FILE").
            if (arg.rfind("-", 0) != 0 && is_recording_name(arg) && options.replay_path.empty()) {
                options.replay_path = arg;
                continue;
            }
            // rfind with position 0 only tests whether the argument starts with a dash.
            error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + arg;
            return false;
        }
        std::string value;
        if (row->value_name) {
            // An option that needs a value and comes last is refused.
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value as it stands, even one starting with a dash:
            // "--out --seed" sets out_path to "--seed".
            value = args[++i];
        }
        if (!row->apply(options, value, error)) return false;
    }
    // One back end a run.
    const BackEnd* chosen = nullptr;
    // Rows with no flag never clash. The message names the row found first, then the second.
    for (const BackEnd& back_end : BACK_ENDS) {
        if (!back_end.option || !(options.*back_end.option)) continue;
        if (chosen) {
            error = std::string(chosen->name) + " and " + back_end.name + " cannot be used together";
            return false;
        }
        chosen = &back_end;
    }
    // --help and --version skip the checks below, but a clash of back ends is still refused before
    // this.
    if (options.help || options.version) return true;
    // A recording named alone has already become replay_path, so it too cannot be combined with
    // --script or --record.
    if (!options.replay_path.empty() && (!options.script_path.empty() || !options.record_path.empty())) {
        error = "--replay cannot be used with --script or --record";
        return false;
    }
    // A headless run with --replay needs no script.
    if (options.headless && options.script_path.empty() && options.replay_path.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    return true;
}

const BackEndTraits& back_end_traits(const LaunchOptions& options) { return chosen_back_end(options).traits; }

// The caller closes what this returns only when it is not stdout.
std::FILE* open_dump_output(const LaunchOptions& options, std::string& error) {
#ifdef _WIN32
    // Dumps are bytes, the same on every system: text mode would write each
    // "\n" as "\r\n".
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (options.out_path.empty()) return stdout;
    std::FILE* out = std::fopen(options.out_path.c_str(), "wb");
    if (!out) error = "cannot write " + options.out_path;
    return out;
}

// Asks the traits of the chosen back end, then hands over to the overload that takes no options.
void show_error_box(const LaunchOptions& options, const std::string& caption, const std::string& text) {
    if (back_end_traits(options).shows_error_boxes) show_error_box(caption, text);
}

std::unique_ptr<Platform> make_platform(const LaunchOptions& options, KeyTokenResolver resolver, std::string& error) {
    // A seed given on the command line makes the same cave on every back end.
    return chosen_back_end(options).make(options, resolver, error);
}

}  // namespace platform
