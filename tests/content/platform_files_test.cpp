// The platform's file helpers, through which every reader opens its files.

#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

// The listing is expected in raw byte order rather than numeric or case-folded order. So "10"
// comes before "9", uppercase names come before '_', which comes before lowercase, and a name with
// bytes above 0x7F comes last. Subdirectories are listed next to files.
TEST(PlatformFiles, ListsEntriesInByteOrder) {
    TempDir dir;
    for (const char* name : {"b.txt", "a.txt", "B.txt", "_x", "\xE9t\xE9.txt", "10", "9"}) {
        dir.write(std::string("d/") + name, "");
    }
    std::filesystem::create_directory("d/sub");
    EXPECT_EQ(platform::list_directory("d"),
              (std::vector<std::string>{"10", "9", "B.txt", "_x", "a.txt", "b.txt", "sub", "\xE9t\xE9.txt"}));
    // A missing path, a path naming a regular file and an empty path each give an empty list
    // rather than an error.
    EXPECT_TRUE(platform::list_directory("missing").empty());
    EXPECT_TRUE(platform::list_directory("d/a.txt").empty());
    EXPECT_TRUE(platform::list_directory("").empty());
}

TEST(PlatformFiles, MakeRemoveAndTest) {
    TempDir dir;
    // make_directory succeeds again on a directory that already exists. It creates one level only,
    // so a missing parent fails, and so does a path already taken by a file.
    EXPECT_TRUE(platform::make_directory("data"));
    EXPECT_TRUE(platform::make_directory("data"));  // already there
    EXPECT_FALSE(platform::make_directory("no/such/parent"));
    dir.write("data/file.txt", "x");
    EXPECT_FALSE(platform::make_directory("data/file.txt"));

    EXPECT_TRUE(platform::is_regular_file("data/file.txt"));
    EXPECT_FALSE(platform::is_regular_file("data"));
    EXPECT_FALSE(platform::is_regular_file("data/none"));

    // remove_file refuses to delete a directory and leaves it in place. A second removal of the
    // same file reports failure.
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

// Anything that is not a regular file is refused, and opening a FIFO does
// not wait for a writer.
TEST(PlatformFiles, OnlyRegularFilesOpenForReading) {
    TempDir dir;
    dir.write("d/plain.txt", "abc");
    dir.write("d/empty.txt", "");
    std::filesystem::create_directory("d/folder");
    // A FIFO would block an ordinary open until a writer appears, so it checks that open() refuses
    // non-regular files before waiting on them.
    ASSERT_EQ(mkfifo("d/fifo", 0600), 0);
    std::filesystem::create_symlink("plain.txt", "d/link");
    // A link that points at itself, so resolving it fails with a loop error.
    std::filesystem::create_symlink("loop", "d/loop");
    // The link to plain.txt is followed and counts as a regular file, while the folder, the FIFO
    // and the looping link are left out.
    EXPECT_EQ(platform::list_regular_files("d"), (std::vector<std::string>{"empty.txt", "link", "plain.txt"}));

    const struct {
        const char* path;
        bool opens;
        const char* error;
    } cases[] = {
        {"d/plain.txt", true, ""},     {"d/empty.txt", true, ""},
        {"d/link", true, ""},          {"d/folder", false, "not a regular file"},
        {"d/fifo", false, "not a regular file"}, {"d/missing", false, "missing"},
        {"", false, "missing"},        {"d/loop", false, "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        platform::InputFile file;
        EXPECT_EQ(file.open(c.path), c.opens) << c.path;
        // error() is empty on success, "missing" for an absent or empty path, and the system's
        // message for a symbolic-link loop.
        EXPECT_EQ(file.error(), c.error) << c.path;
    }
    platform::InputFile file;
    ASSERT_TRUE(file.open("d/plain.txt"));
    // The buffer is zeroed and larger than the file, so std::string(bytes) stops after the three
    // bytes read.
    char bytes[8] = {};
    EXPECT_EQ(file.size(), 3);
    // read returns the count actually read, capped by the file's length rather than the buffer's;
    // at end of file it returns 0.
    EXPECT_EQ(file.read(bytes, sizeof bytes), 3u);
    EXPECT_EQ(std::string(bytes), "abc");
    EXPECT_EQ(file.read(bytes, sizeof bytes), 0u);
}

TEST(PlatformFiles, WholeFilesAreReadWithinTheirBound) {
    TempDir dir;
    dir.write("ten.txt", "0123456789");
    std::string bytes;
    std::string reason;
    EXPECT_EQ(platform::read_whole_file("ten.txt", 10, bytes, reason), platform::ReadStatus::Read);
    EXPECT_EQ(bytes, "0123456789");
    // The bound is inclusive: the 10-byte file passes with 10 but is TooLarge with 9, which also
    // leaves bytes empty and fills reason with the limit.
    EXPECT_EQ(platform::read_whole_file("ten.txt", 9, bytes, reason), platform::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(reason, "larger than 9 bytes");
    EXPECT_EQ(platform::read_whole_file("none.txt", 9, bytes, reason), platform::ReadStatus::Missing);
    EXPECT_EQ(platform::read_whole_file(".", 9, bytes, reason), platform::ReadStatus::NotRegular);
}

}  // namespace
