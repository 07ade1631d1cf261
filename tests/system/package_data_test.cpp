// scripts/check_package --data: a package carries exactly the data files
// committed in git, so a player's settings or saves left in a checkout never
// ship. Each kind of difference fails the check; git's own data passes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(PackageData, APackageWhoseDataDifferFromGitsFailsTheCheck) {
    const fs::path source = BURROWMIRE_SOURCE_DIR;
    if (!fs::exists(source / ".git")) GTEST_SKIP() << "not a git checkout";
    struct Case {
        const char* what;
        std::function<void()> change;  // in the working directory, on a copy of git's data/
        bool zipped;
        bool passes;
    };
    const Case cases[] = {
        {"git's data", [] {}, false, true},
        {"git's data, zipped", [] {}, true, true},
        {"a player's setting", [] { std::ofstream("pkg/data/init/init.txt", std::ios::app) << "[KEY_HOLD_MS:200]\n"; },
         false, false},
        {"a player's key binding, zipped",
         [] { std::ofstream("pkg/data/init/interface.txt", std::ios::app) << "[PICK_UP_CRITTER:G]\n"; }, true, false},
        {"a saved game",
         [] {
             fs::create_directory("pkg/data/save");
             std::ofstream("pkg/data/save/save.dat") << "saved";
         },
         false, false},
        {"a file left out", [] { fs::remove("pkg/data/init/interface.txt"); }, false, false},
        {"a temporary file", [] { std::ofstream("pkg/data/init/init.txt.tmp-Ab3xYz") << "half"; }, false, false},
    };
    for (const Case& c : cases) {
        test_support::TempDir dir;
        const std::string export_data =
            "mkdir pkg && git -C '" + source.string() + "' archive --format=tar HEAD data | tar -x -C pkg";
        ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(export_data)), 0);
        c.change();
        std::string package = "pkg";
        if (c.zipped) {
            ASSERT_EQ(test_support::exit_status(test_support::run_shell_command("cd pkg && zip -qr ../game.zip data")),
                      0);
            package = "game.zip";
        }
        const int status = test_support::exit_status(test_support::run_shell_command(
            "'" + (source / "scripts" / "check_package").string() + "' --data " + package + " >out.txt 2>&1"));
        EXPECT_EQ(status == 0, c.passes) << c.what << "\n" << dir.read("out.txt");
    }
}
#endif

}  // namespace
