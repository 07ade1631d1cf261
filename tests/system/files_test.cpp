// The platform's file helpers, through which every reader opens its files.

#include "system/files.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

TEST(PlatformFiles, ListsEntriesInByteOrder) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folds the case of names, so b.txt and B.txt are one file there";
#endif
    TempDir dir;
    for (const char* name : {"b.txt", "a.txt", "B.txt", "_x", "\xE9t\xE9.txt", "10", "9"}) {
        dir.write(std::string("d/") + name, "");
    }
    std::filesystem::create_directory("d/sub");
    EXPECT_EQ(platform::list_directory("d"),
              (std::vector<std::string>{"10", "9", "B.txt", "_x", "a.txt", "b.txt", "sub", "\xE9t\xE9.txt"}));
    EXPECT_TRUE(platform::list_directory("missing").empty());
    EXPECT_TRUE(platform::list_directory("d/a.txt").empty());
    EXPECT_TRUE(platform::list_directory("").empty());
}

TEST(PlatformFiles, MakeRemoveAndTest) {
    TempDir dir;
    EXPECT_TRUE(platform::make_directory("data"));
    EXPECT_TRUE(platform::make_directory("data"));  // already there
    EXPECT_FALSE(platform::make_directory("no/such/parent"));
    dir.write("data/file.txt", "x");
    EXPECT_FALSE(platform::make_directory("data/file.txt"));

    EXPECT_TRUE(platform::is_regular_file("data/file.txt"));
    EXPECT_FALSE(platform::is_regular_file("data"));
    EXPECT_FALSE(platform::is_regular_file("data/none"));

    EXPECT_FALSE(platform::remove_file("data"));
    EXPECT_TRUE(std::filesystem::is_directory("data"));
    EXPECT_TRUE(platform::remove_file("data/file.txt"));
    EXPECT_FALSE(platform::remove_file("data/file.txt"));
    EXPECT_FALSE(std::filesystem::exists("data/file.txt"));
}

TEST(PlatformFiles, FolderOf) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"save.dat", "."}, {"data/save/save.dat", "data/save"}, {"/save.dat", "/"}, {"a/", "a"}};
    for (const auto& c : cases) EXPECT_EQ(platform::folder_of(c.path), c.folder) << c.path;
}

// Anything that is not a regular file is refused, and opening a FIFO (or a
// device) does not wait for a writer.
TEST(PlatformFiles, OnlyRegularFilesOpenForReading) {
    TempDir dir;
    dir.write("d/plain.txt", "abc");
    dir.write("d/empty.txt", "");
    std::filesystem::create_directory("d/folder");
#ifndef _WIN32
    ASSERT_EQ(mkfifo("d/fifo", 0600), 0);
    std::filesystem::create_symlink("plain.txt", "d/link");
    std::filesystem::create_symlink("loop", "d/loop");
    EXPECT_EQ(platform::list_regular_files("d"), (std::vector<std::string>{"empty.txt", "link", "plain.txt"}));
#else
    // Windows has no FIFOs, and links need a privilege players lack; in
    // their place are its devices, which a name like NUL reaches anywhere.
    EXPECT_EQ(platform::list_regular_files("d"), (std::vector<std::string>{"empty.txt", "plain.txt"}));
    EXPECT_FALSE(platform::is_regular_file("NUL"));
#endif

    const struct {
        const char* path;
        bool opens;
        const char* error;
    } cases[] = {
        {"d/plain.txt", true, ""},
        {"d/empty.txt", true, ""},
        {"d/folder", false, "not a regular file"},
        {"d/missing", false, "missing"},
        {"", false, "missing"},
#ifndef _WIN32
        {"d/link", true, ""},
        {"d/fifo", false, "not a regular file"},
        {"d/loop", false, "Too many levels of symbolic links"},
#else
        {"d\\empty.txt", true, ""},
        {"NUL", false, "not a regular file"},
#endif
    };
    for (const auto& c : cases) {
        platform::InputFile file;
        EXPECT_EQ(file.open(c.path), c.opens) << c.path;
        EXPECT_EQ(file.error(), c.error) << c.path;
    }
    platform::InputFile file;
    ASSERT_TRUE(file.open("d/plain.txt"));
    char bytes[8] = {};
    EXPECT_EQ(file.size(), 3);
    EXPECT_EQ(file.read(bytes, sizeof bytes), 3u);
    EXPECT_EQ(std::string(bytes), "abc");
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0u);
}

// The game's own files replace each other as rename() does on POSIX
// systems, and a file marked read-only is one no save may replace. (Not for
// root, whom no mark stops on Linux.)
TEST(PlatformFiles, RenamesReplaceAndReadOnlyFilesAreKept) {
    TempDir dir;
    dir.write("old.txt", "old");
    dir.write("new.txt", "new");
    std::string reason;
    EXPECT_TRUE(platform::can_replace("old.txt", reason)) << reason;
    EXPECT_TRUE(platform::rename_file("new.txt", "old.txt", reason)) << reason;
    EXPECT_EQ(dir.read("old.txt"), "new");
    EXPECT_FALSE(platform::exists("new.txt"));
    EXPECT_FALSE(platform::rename_file("new.txt", "old.txt", reason));
    EXPECT_FALSE(reason.empty());
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(platform::can_replace("folder", reason));
    EXPECT_EQ(reason, "not a regular file");

#ifndef _WIN32
    if (getuid() == 0) return;
#endif
    std::filesystem::permissions("old.txt",
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    reason.clear();
    EXPECT_FALSE(platform::can_replace("old.txt", reason));
    EXPECT_FALSE(reason.empty());
    // Deleting is the folder's business, as unlink() has it.
    EXPECT_TRUE(platform::remove_file("old.txt"));
    EXPECT_FALSE(platform::exists("old.txt"));
}

TEST(PlatformFiles, WholeFilesAreReadWithinTheirBound) {
    TempDir dir;
    dir.write("ten.txt", "0123456789");
    std::string bytes;
    std::string reason;
    EXPECT_EQ(platform::read_whole_file("ten.txt", 10, bytes, reason), platform::ReadStatus::Read);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(platform::read_whole_file("ten.txt", 9, bytes, reason), platform::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(reason, "larger than 9 bytes");
    EXPECT_EQ(platform::read_whole_file("none.txt", 9, bytes, reason), platform::ReadStatus::Missing);
    EXPECT_EQ(platform::read_whole_file(".", 9, bytes, reason), platform::ReadStatus::NotRegular);
}

}  // namespace

#ifndef _WIN32
namespace squatted {

namespace fs = std::filesystem;

// What may already hold a name the game means to make: none of it is opened,
// and nothing outside the folder is written or made.
struct Squatter {
    const char* what;
    void (*put)(const std::string& name);
};

const Squatter SQUATTERS[] = {
    {"a file", [](const std::string& name) { std::ofstream(name) << "theirs"; }},
    {"a link to a file outside", [](const std::string& name) { fs::create_symlink("../outside/player.txt", name); }},
    {"a link that leads nowhere", [](const std::string& name) { fs::create_symlink("../outside/new.txt", name); }},
    {"a link to a folder", [](const std::string& name) { fs::create_symlink("../outside", name); }},
    {"a folder", [](const std::string& name) { fs::create_directory(name); }},
};

}  // namespace squatted

TEST(PlatformFiles, NewFilesAreMadeOnlyWhereNothingIs) {
    using namespace squatted;
    for (const Squatter& squatter : SQUATTERS) {
        TempDir dir;
        dir.write("outside/player.txt", "the player's own");
        fs::create_directory("folder");
        squatter.put("folder/new.bmrec");
        std::string reason;
        std::FILE* file = platform::create_new_file("folder/new.bmrec", reason);
        EXPECT_EQ(file, nullptr) << squatter.what;
        if (file) std::fclose(file);
        EXPECT_EQ(reason, "the name is taken") << squatter.what;

        // Moving a file of ours onto the name is refused the same way.
        dir.write("folder/ours.bmrec", "ours");
        EXPECT_FALSE(platform::rename_to_new_name("folder/ours.bmrec", "folder/new.bmrec", reason)) << squatter.what;
        EXPECT_EQ(dir.read("folder/ours.bmrec"), "ours");
        // Nor can appending go through a link.
        if (fs::is_symlink(fs::symlink_status("folder/new.bmrec"))) {
            EXPECT_EQ(platform::append_to_file("folder/new.bmrec", reason), nullptr) << squatter.what;
        }

        EXPECT_EQ(dir.read("outside/player.txt"), "the player's own") << squatter.what;
        EXPECT_FALSE(fs::exists("outside/new.txt")) << squatter.what;
        EXPECT_FALSE(fs::exists("outside/new.bmrec")) << squatter.what;
    }

    TempDir dir;
    std::string reason;
    std::FILE* file = platform::create_new_file("free.bmrec", reason);
    ASSERT_NE(file, nullptr) << reason;
    std::fputs("made", file);
    std::fclose(file);
    EXPECT_EQ(dir.read("free.bmrec"), "made");
    ASSERT_TRUE(platform::rename_to_new_name("free.bmrec", "moved.bmrec", reason)) << reason;
    EXPECT_FALSE(fs::exists("free.bmrec"));
    EXPECT_EQ(dir.read("moved.bmrec"), "made");
}

TEST(PlatformFiles, StartUpClearsWhatKilledWritesAndSquattersLeftAndNothingElse) {
    namespace fs = std::filesystem;
    TempDir dir;
    struct Entry {
        const char* name;
        bool kind_link;
        bool dangling;
        bool cleared;
        bool cleared_with_links;
    };
    const Entry entries[] = {
        {"init.txt.tmp-Ab3xYz", false, false, true, true},  // a killed write's temporary file
        {"save.dat.tmp-123-4", false, false, true, true},   // the same on Windows
        {"init.txt", false, false, false, false},           // the player's file
        {"notes.tmp-", false, false, false, false},         // not a name a write makes
        {"a.tmp-x.txt", false, false, false, false},
        {"lost.bmrec", true, true, false, true},  // a link that leads nowhere
        {"kept.txt", true, false, false, false},  // a link that leads to a file
    };
    for (bool links_too : {false, true}) {
        fs::remove_all("f");
        dir.write("f/target.txt", "t");
        for (const Entry& entry : entries) {
            const std::string path = std::string("f/") + entry.name;
            if (!entry.kind_link) dir.write(path, "x");
            else fs::create_symlink(entry.dangling ? "gone.txt" : "target.txt", path);
        }
        fs::create_directory("f/folder.tmp-abcdef");
        platform::clear_leftovers("f", links_too);
        for (const Entry& entry : entries) {
            const bool cleared = links_too ? entry.cleared_with_links : entry.cleared;
            EXPECT_EQ(fs::exists(fs::symlink_status(std::string("f/") + entry.name)), !cleared)
                << entry.name << (links_too ? " with links" : "");
        }
        EXPECT_TRUE(fs::is_directory("f/folder.tmp-abcdef"));
        EXPECT_EQ(dir.read("f/target.txt"), "t");
    }
}
#endif

#ifndef _WIN32
// A log is appended to wherever the player pointed it, made new where nothing
// is, and never made through a link that leads nowhere nor waited on.
TEST(PlatformFiles, LogsAreAppendedToOrMadeNewAndNeverWaitedOn) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)();
        bool opens;
        const char* outside_after;  // what outside/log.txt holds afterwards; null: not there
    };
    const Case cases[] = {
        {"nothing there", [] {}, true, nullptr},
        {"a log there", [] { std::ofstream("gamelog.txt") << "old\n"; }, true, nullptr},
        {"a link to a file",
         [] {
             std::ofstream("outside/log.txt") << "old\n";
             fs::create_symlink("outside/log.txt", "gamelog.txt");
         },
         true, "old\nline\n"},
        {"a link to /dev/null", [] { fs::create_symlink("/dev/null", "gamelog.txt"); }, true, nullptr},
        {"a link that leads nowhere", [] { fs::create_symlink("outside/log.txt", "gamelog.txt"); }, false, nullptr},
        {"a FIFO nobody reads", [] { ::mkfifo("gamelog.txt", 0644); }, false, nullptr},
        {"a folder", [] { fs::create_directory("gamelog.txt"); }, false, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directory("outside");
        c.make();
        std::FILE* log = platform::open_log_file("gamelog.txt");
        EXPECT_EQ(log != nullptr, c.opens) << c.what;
        if (log) {
            std::fputs("line\n", log);
            std::fclose(log);
        }
        if (c.outside_after) {
            EXPECT_EQ(dir.read("outside/log.txt"), c.outside_after) << c.what;
        } else {
            EXPECT_FALSE(fs::exists("outside/log.txt")) << c.what;
        }
        if (c.opens && !fs::is_symlink(fs::symlink_status("gamelog.txt"))) {
            EXPECT_EQ(dir.read("gamelog.txt").substr(dir.read("gamelog.txt").size() - 5), "line\n") << c.what;
        }
    }
}

// A file the player names (a recording's --record) is emptied and written,
// through a link as the player meant it; what is no plain file is refused
// at once, a FIFO nobody reads included, and left as it was.
TEST(PlatformFiles, AFileThePlayerNamesIsReplacedOnlyWhenItIsAPlainFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*make)();
        bool opens;
        const char* outside_after;  // what outside/file.txt holds afterwards; null: not there
    };
    const Case cases[] = {
        {"nothing there", [] {}, true, nullptr},
        {"a longer file there", [] { std::ofstream("named.bmrec") << "an older and longer file\n"; }, true, nullptr},
        {"a link to a file",
         [] {
             std::ofstream("outside/file.txt") << "old, and longer\n";
             fs::create_symlink("outside/file.txt", "named.bmrec");
         },
         true, "made"},
        {"a link that leads nowhere yet", [] { fs::create_symlink("outside/file.txt", "named.bmrec"); }, true, "made"},
        {"a link to /dev/null", [] { fs::create_symlink("/dev/null", "named.bmrec"); }, false, nullptr},
        {"a FIFO nobody reads", [] { ::mkfifo("named.bmrec", 0644); }, false, nullptr},
        {"a folder", [] { fs::create_directory("named.bmrec"); }, false, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        fs::create_directory("outside");
        c.make();
        std::string reason;
        std::FILE* file = platform::open_to_replace("named.bmrec", reason);
        EXPECT_EQ(file != nullptr, c.opens) << c.what << ": " << reason;
        if (file) {
            std::fputs("made", file);
            std::fclose(file);
            EXPECT_EQ(dir.read("named.bmrec"), "made") << c.what;
        } else {
            EXPECT_FALSE(reason.empty()) << c.what;
        }
        if (c.outside_after) {
            EXPECT_EQ(dir.read("outside/file.txt"), c.outside_after) << c.what;
        } else {
            EXPECT_FALSE(fs::exists("outside/file.txt")) << c.what;
        }
    }
}
#endif
