// Where the game finds its data and where it writes: the search order, the
// two ways of running, the mapping of the classic names, and the lock that
// keeps one copy per save folder.

#include "system/paths.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::GameFolders;

// Restores the classic folders whatever a test chose.
class PathsTest : public ::testing::Test {
protected:
    // Folders chosen by use_game_folders stay in force for every later read_path, write_path and
    // log_path call in the process, so each test is put back on the classic layout, whatever it
    // chose.
    void TearDown() override { platform::use_game_folders(GameFolders{}); }

    // A folder the search accepts as game data.
    fs::path make_data(const fs::path& folder) const {
        // An empty init/init.txt is all it takes: a data folder without that file is passed over,
        // as FoldersUsedInsteadAreNamedWithTheReason shows, while its contents are never read.
        dir.write((folder / "init" / "init.txt").string(), "");
        // Returns the absolute path, since the tests compare it with the folders the search
        // chooses and hand it to DataSearch fields.
        return dir.path() / folder;
    }

    platform::DataSearch search_with_user() const {
        platform::DataSearch search;
        // The user's data and config folders sit inside the temporary folder, so an installed
        // choice never writes to the real home; a later test checks every write path starts with
        // "home-".
        search.user = {(dir.path() / "home-data").string(), (dir.path() / "home-config").string()};
        return search;
    }

    // Its folder is the working directory during the test: make_data("data") followed by a classic
    // search yields the relative "data".
    test_support::TempDir dir;
};

TEST_F(PathsTest, ClassicNamesMapToTheFoldersOfTheRun) {
    struct Case {
        const char* name;
        // GameFolders is filled in order as data, save, logs, settings, installed; the installed
        // and homeless cases also set a shown_as name elsewhere.
        GameFolders folders;
        std::string read_init, write_init, read_art, save, log;
    };
    // Installed: init.txt is read from the data folder, interface.txt is written to the settings
    // folder without the init/ part, and save.dat and logs go to the user's data folder.
    GameFolders installed{"/usr/share/burrowmire/data", "/home/u/.local/share/burrowmire",
                          "/home/u/.local/share/burrowmire", "/home/u/.config/burrowmire", true};
    // Beside the executable: settings is empty, so a written interface.txt goes back into the data
    // folder's init/, and the log goes to the folder above data.
    GameFolders beside{"/opt/game/data", "/opt/game/data/save", "/opt/game", "", false};
    // With no save, logs or settings folder, writes and logs map to "", which the case expects at
    // 725 and 726; read_art is "" so that check is skipped.
    GameFolders homeless{"/usr/share/burrowmire/data", "", "", "", true};
    for (const Case& c : {
             Case{"classic", GameFolders{}, "data/init/init.txt", "data/init/interface.txt", "data/art/title.bmp",
                  "data/save/save.dat", "errorlog.txt"},
             Case{"installed", installed, "/usr/share/burrowmire/data/init/init.txt",
                  "/home/u/.config/burrowmire/interface.txt", "/usr/share/burrowmire/data/art/title.bmp",
                  "/home/u/.local/share/burrowmire/save.dat", "/home/u/.local/share/burrowmire/errorlog.txt"},
             Case{"beside the executable", beside, "/opt/game/data/init/init.txt", "/opt/game/data/init/interface.txt",
                  "/opt/game/data/art/title.bmp", "/opt/game/data/save/save.dat", "/opt/game/errorlog.txt"},
             Case{"installed without a home", homeless, "/usr/share/burrowmire/data/init/init.txt", "", "", "", ""},
         }) {
        SCOPED_TRACE(c.name);
        platform::use_game_folders(c.folders);
        EXPECT_EQ(platform::read_path("data/init/init.txt"), c.read_init);
        // An empty expected value means the case does not check this name.
        if (!c.write_init.empty()) {
            EXPECT_EQ(platform::write_path("data/init/interface.txt"), c.write_init);
        }
        if (!c.read_art.empty()) {
            EXPECT_EQ(platform::read_path("data/art/title.bmp"), c.read_art);
        }
        EXPECT_EQ(platform::write_path("data/save/save.dat"), c.save);
        EXPECT_EQ(platform::log_path("errorlog.txt"), c.log);
        // Names outside the layout are the caller's own.
        EXPECT_EQ(platform::read_path("/tmp/script.txt"), "/tmp/script.txt");
        EXPECT_EQ(platform::write_path("before.dat"), "before.dat");
    }
}

// A page's files are in the browser's storage: what the player reads names
// that, never the storage's inner paths.
TEST_F(PathsTest, FoldersKnownByANameAreShownByItAndOthersByTheirPaths) {
    GameFolders page{"/data", "/home/web_user/burrowmire/save", "/home/web_user/burrowmire/logs",
                     "/home/web_user/burrowmire/settings", true};
    // shown_as replaces any path inside the page's folders when shown to the player; write_path
    // sends init.txt to the settings folder, which is then shown as that name.
    page.shown_as = "this browser's storage";
    platform::use_game_folders(page);
    EXPECT_EQ(platform::shown_path(platform::write_path("data/init/init.txt")), "this browser's storage");
    platform::use_game_folders(GameFolders{});
    // Classic folders have no shown name, so a path is shown; only its last part is compared, so
    // it must not end in a slash, whether shown relative or absolute.
    EXPECT_EQ(fs::path(platform::shown_path("data/save/")).filename(), "save");
}

TEST_F(PathsTest, TheUsersSettingsFileIsReadInPlaceOfTheShippedOneWhenPresent) {
    // The settings folder is absolute under the temporary folder; "shipped" need not exist, as
    // read_path only maps names here.
    GameFolders folders{"shipped", "saves", "saves", (dir.path() / "mine").string(), true};
    platform::use_game_folders(folders);
    EXPECT_EQ(platform::read_path("data/init/interface.txt"), "shipped/init/interface.txt");
    // Once the user's copy exists, the same name reads it, so presence is checked at each call
    // rather than when the folders were set.
    dir.write("mine/interface.txt", "[BIND:...]");
    // Compared as paths: on Windows the test's own paths use backslashes.
    EXPECT_EQ(fs::path(platform::read_path("data/init/interface.txt")), dir.path() / "mine" / "interface.txt");
    EXPECT_EQ(platform::read_path("data/init/init.txt"), "shipped/init/init.txt");
    // A folder in its place is not a settings file.
    fs::create_directories(dir.path() / "mine" / "init.txt");
    EXPECT_EQ(platform::read_path("data/init/init.txt"), "shipped/init/init.txt");
}

TEST_F(PathsTest, SearchOrderNamedThenWorkingDirectoryThenBesideTheExecutableThenPrefix) {
    const fs::path working = make_data("work/data");
    const fs::path exe_dir = dir.path() / "bin";
    const fs::path beside = make_data("bin/data");
    const fs::path prefix = make_data("share/burrowmire/data");
    const fs::path named = make_data("mine/data");

    platform::DataSearch search = search_with_user();
    search.working_data = working.string();
    search.executable_dir = exe_dir.string();
    // The first prefix entry does not exist, so the second is found: prefix entries are tried in
    // order.
    search.prefix_data = {(dir.path() / "elsewhere").string(), prefix.string()};
    search.named = named.string();
    search.named_by = "--data";

    struct Step {
        const char* name;
        fs::path data;
        bool installed;
        fs::path removed_after;
    };
    // Each step deletes the folder it found so the next search falls to the next place; the named
    // folder must also be cleared at 795, since a named folder that is missing fails the search
    // rather than being skipped.
    for (const Step& s : {Step{"named", named, false, named}, Step{"working directory", working, false, working},
                          Step{"beside the executable", beside, false, beside}, Step{"prefix", prefix, true, prefix}}) {
        SCOPED_TRACE(s.name);
        platform::FolderChoice choice = platform::choose_game_folders(search);
        ASSERT_TRUE(choice.found) << choice.problem;
        EXPECT_EQ(choice.folders.data, s.data.string());
        EXPECT_EQ(choice.folders.installed, s.installed);
        // Only a prefix find counts as installed; the others keep saves in data/save, logs in the
        // folder above data, and no separate settings folder.
        if (s.installed) {
            EXPECT_EQ(choice.folders.save, search.user.data);
            EXPECT_EQ(choice.folders.logs, search.user.data);
            EXPECT_EQ(choice.folders.settings, search.user.config);
        } else {
            EXPECT_EQ(fs::path(choice.folders.save), s.data / "save");
            EXPECT_EQ(choice.folders.logs, s.data.parent_path().string());
            EXPECT_TRUE(choice.folders.settings.empty());
        }
        fs::remove_all(s.removed_after);
        if (s.data == named) search.named.clear();
    }
    platform::FolderChoice none = platform::choose_game_folders(search);
    EXPECT_FALSE(none.found);
    // With the named folder cleared, four places remain: the working directory, beside the
    // executable and both prefix entries, and the problem text names each one.
    EXPECT_EQ(none.looked_in.size(), 4u);
    for (const std::string& folder : none.looked_in)
        EXPECT_NE(none.problem.find(folder), std::string::npos) << none.problem;
}

TEST_F(PathsTest, TheClassicStartKeepsItsRelativePathsAndANamedFolderMustHoldData) {
    make_data("data");
    // No working_data is set here, and the result keeps the relative names "data" and "data/save"
    // and an empty logs folder, so logs keep their classic names.
    platform::FolderChoice classic = platform::choose_game_folders(search_with_user());
    ASSERT_TRUE(classic.found);
    EXPECT_EQ(classic.folders.data, "data");
    EXPECT_EQ(classic.folders.save, "data/save");
    EXPECT_EQ(classic.folders.logs, "");

    // A folder the player names is never passed over for another.
    platform::DataSearch search = search_with_user();
    // The named folder does not even exist; the data made at 805 in the working directory is still
    // not used.
    search.named = (dir.path() / "empty").string();
    search.named_by = platform::DATA_FOLDER_VARIABLE;
    platform::FolderChoice named = platform::choose_game_folders(search);
    EXPECT_FALSE(named.found);
    // The problem names both where the folder was named (the variable) and the folder itself.
    EXPECT_NE(named.problem.find(platform::DATA_FOLDER_VARIABLE), std::string::npos) << named.problem;
    EXPECT_NE(named.problem.find(search.named), std::string::npos) << named.problem;
}

#ifndef _WIN32
// The working directory's settings file is there but cannot be read: its
// data and saves are still the player's (the settings' defaults are used,
// and the game says so as it starts); nothing switches.
TEST_F(PathsTest, AnUnreadableSettingsFileKeepsItsDataFolder) {
    const fs::path working = dir.path() / "work" / "data";
    const fs::path init = working / "init" / "init.txt";
    make_data("bin/data");
    const struct {
        const char* name;
        void (*make)(const fs::path&);
        const char* what;
    } cases[] = {
        {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
        {"a folder", [](const fs::path& at) { fs::create_directories(at); }, "a folder"},
        {"a dangling link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone", at); },
         "a link that leads nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's thing at init.txt before making the next one.
        fs::remove_all(working);
        fs::create_directories(init.parent_path());
        c.make(init);
        EXPECT_EQ(platform::what_is_at(init.string()), c.what);
        platform::DataSearch search = search_with_user();
        search.working_data = working.string();
        search.executable_dir = (dir.path() / "bin").string();
        // A valid folder exists beside the executable, yet the working directory's is kept because
        // init.txt is present in some form, readable or not.
        const platform::FolderChoice choice = platform::choose_game_folders(search);
        ASSERT_TRUE(choice.found);
        EXPECT_EQ(choice.folders.data, working.string());
        EXPECT_EQ(fs::path(choice.folders.save), working / "save");
        // No notice here, unlike a missing init.txt.
        EXPECT_EQ(choice.notice, "");
    }
}
#endif

// The working directory's data lacks its settings file, or the portable
// save folder cannot be written: the folders used instead are named, with
// the reason, and a save folder passed over is still read.
// Windows joins paths with either slash; the words are what is compared.
std::string slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

TEST_F(PathsTest, FoldersUsedInsteadAreNamedWithTheReason) {
    const fs::path working = dir.path() / "work" / "data";
    // The init folder exists but holds no init.txt, so this data is passed over for the folder
    // beside the executable and the notice says why.
    fs::create_directories(working / "init");
    const fs::path beside = make_data("bin/data");
    platform::DataSearch search = search_with_user();
    search.working_data = working.string();
    search.executable_dir = (dir.path() / "bin").string();
    platform::FolderChoice choice = platform::choose_game_folders(search);
    ASSERT_TRUE(choice.found);
    EXPECT_EQ(choice.folders.data, beside.string());
    EXPECT_EQ(slashes(choice.notice), slashes("The game data in the working directory, " + working.string() +
                                              ", has no init/init.txt, so the data in " + beside.string() +
                                              " is used, with saves in " + (beside / "save").string() + " instead."));

    // A file in place of the portable save folder.
    dir.write("bin/data/save", "not a folder");
    // A file where the portable save folder should be turns the run into an installed one: saves
    // go to the user's data, while the file's path is kept as read_only_save.
    choice = platform::choose_game_folders(search);
    ASSERT_TRUE(choice.found);
    EXPECT_TRUE(choice.folders.installed);
    EXPECT_EQ(choice.folders.save, search.user.data);
    EXPECT_EQ(slashes(choice.folders.read_only_save), slashes((beside / "save").string()));
    EXPECT_NE(
        slashes(choice.notice)
            .find(slashes("The game's folder " + (beside / "save").string() +
                          " is a file, not a folder, so the saved game, high scores and logs go to " +
                          search.user.data + " instead; those in " + (beside / "save").string() + " are still read.")),
        std::string::npos)
        << choice.notice;
    EXPECT_NE(choice.found_in.find("read-only"), std::string::npos);
}

// A checkout played as an installed game is: its data read in place, every
// write in the user's folders, the checkout's own saves still read.
TEST_F(PathsTest, UserFoldersWantedSendEveryWriteThereAndStillReadTheCheckoutsSaves) {
    const fs::path data = make_data("checkout/data");
    platform::DataSearch search = search_with_user();
    search.working_data = data.string();
    // Asked for, user folders are used even though the working directory's data is portable and
    // its save folder is fine.
    search.user_folders_wanted = true;
    const platform::FolderChoice choice = platform::choose_game_folders(search);
    ASSERT_TRUE(choice.found);
    EXPECT_EQ(choice.folders.data, data.string());
    EXPECT_TRUE(choice.folders.installed);
    EXPECT_EQ(choice.folders.save, search.user.data);
    EXPECT_EQ(choice.folders.logs, search.user.data);
    EXPECT_EQ(choice.folders.settings, search.user.config);
    EXPECT_EQ(slashes(choice.folders.read_only_save), slashes((data / "save").string()));
    // No notice: nothing was passed over, the player asked for this layout.
    EXPECT_EQ(choice.notice, "");
    platform::use_game_folders(choice.folders);
    for (const char* name : {"data/init/init.txt", "data/init/interface.txt", "data/save/save.dat"})
        EXPECT_EQ(slashes(platform::write_path(name)).rfind(slashes(dir.path().string() + "/home-"), 0), 0u) << name;
    EXPECT_EQ(slashes(platform::log_path("gamelog.txt")), slashes(search.user.data + "/gamelog.txt"));
}

// "DIR/" names the same folder as "DIR": the logs go beside it, not inside.
TEST_F(PathsTest, ATrailingSlashNamesTheSameFolder) {
    const fs::path named = make_data("mine/data");
    platform::DataSearch search = search_with_user();
    for (const std::string& name : {named.string(), named.string() + "/", named.string() + "//"}) {
        SCOPED_TRACE(name);
        search.named = name;
        search.named_by = "--data";
        const platform::FolderChoice choice = platform::choose_game_folders(search);
        ASSERT_TRUE(choice.found);
        // All three spellings give the same logs folder, the parent of data, so trailing slashes
        // are dropped before taking the parent.
        EXPECT_EQ(fs::path(choice.folders.logs), dir.path() / "mine");
    }
}

TEST_F(PathsTest, AFolderThatCannotBeMadeIsOneSentenceAndNothingIsSaved) {
    dir.write("plain-file", "x");
    // The save folder's parent is a plain file, so the folder cannot be made.
    GameFolders folders{"data", (dir.path() / "plain-file" / "save").string(), "", "", false};
    const std::string problem = platform::prepare_write_folders(folders);
    EXPECT_NE(problem.find((dir.path() / "plain-file" / "save").string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("nothing will be saved"), std::string::npos) << problem;

    GameFolders homeless{"data", "", "", "", true};
    // An installed run with no save folder at all gives the same sentence.
    EXPECT_NE(platform::prepare_write_folders(homeless).find("nothing will be saved"), std::string::npos);

    GameFolders installed{"data", (dir.path() / "a" / "b").string(), (dir.path() / "a" / "b").string(),
                          (dir.path() / "c" / "d").string(), true};
    // Missing parents are made too, and success is an empty string.
    EXPECT_EQ(platform::prepare_write_folders(installed), "");
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "c" / "d"));
}

TEST_F(PathsTest, OneLockPerSaveFolderReleasedWithItsHolder) {
    fs::create_directories(dir.path() / "save");
    const std::string folder = (dir.path() / "save").string();
    bool held_elsewhere = false;
    {
        platform::FolderLock first;
        ASSERT_TRUE(first.acquire(folder, held_elsewhere));
        platform::FolderLock second;
        // Inside one process a second holder is refused too, and held_elsewhere says the refusal
        // came from another holder, not from an error.
        EXPECT_FALSE(second.acquire(folder, held_elsewhere));
        EXPECT_TRUE(held_elsewhere);
    }
    {
        platform::FolderLock again;
        // Leaving the scope destroyed both holders, which released the lock.
        EXPECT_TRUE(again.acquire(folder, held_elsewhere));
    }
    // On Windows the lock is a hidden file in the folder while it is held.
    EXPECT_TRUE(fs::is_empty(folder)) << "the lock leaves no file behind";

    platform::FolderLock missing;
    EXPECT_FALSE(missing.acquire((dir.path() / "no-such").string(), held_elsewhere));
    // A folder that does not exist fails with held_elsewhere false, so callers can tell a missing
    // folder from a busy one.
    EXPECT_FALSE(held_elsewhere);
}

}  // namespace
