/*
 * Checks before start-up that both fonts named by the init file decode as bitmaps and that the
 * creature definitions hold a starting kobold and a starting adventurer, with logging switched off
 * for the check and the chosen folders restored afterwards.
 */
#include "shell/data_check.h"

#include "content/definitions.h"
#include "render/bitmap.h"
#include "shell/settings.h"
#include "system/paths.h"

namespace bm {

namespace {

// True only when some kobold has no predecessor and some adventurer has no predecessor and xp at
// most zero.
bool has_starting_ranks(const Definitions& defs) {
    bool kobold = false, adventurer = false;
    for (const KoboldDef* def : defs.kobold_defs()) kobold = kobold || def->predecessor.empty();
    for (const AdventurerDef* def : defs.adventurer_defs())
        adventurer = adventurer || (def->predecessor.empty() && def->xp <= 0);
    return kobold && adventurer;
}

}  // namespace

std::string check_game_data() {
    // The readers report bad lines in errorlog.txt; the game proper reports
    // them again as it starts, so this check keeps quiet.
    const platform::GameFolders chosen = platform::game_folders();
    platform::GameFolders quiet = chosen;
    quiet.logs_off = true;
    platform::use_game_folders(quiet);

    std::string problem;
    InitSettings settings;
    DisplaySettings display;
    read_init_file(platform::read_path(INIT_FILE_PATH), settings, display);
    for (const std::string& font : {display.font_path, display.fullscreen_font_path}) {
        const std::string path = platform::read_path(font);
        // Only the first unreadable font is reported; once problem is set, later fonts are not
        // tested.
        if (problem.empty() && !read_bmp_rgb(path))
            problem = "Burrowmire cannot start: its font " + platform::shown_path(path) + " cannot be read.";
    }
    // Definitions are loaded only when both fonts read.
    if (problem.empty()) {
        Definitions defs;
        defs.load_object_files();
        if (!has_starting_ranks(defs))
            problem = "Burrowmire cannot start: the creature definitions in " +
                      platform::shown_path(platform::read_path(OBJECT_FOLDER)) +
                      " cannot be read (no starting kobold or adventurer).";
    }
    platform::use_game_folders(chosen);
    return problem;
}

}  // namespace bm
