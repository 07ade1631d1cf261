// The platform's small file helpers, used by the definition loader.

#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using test_support::TempDir;

TEST(PlatformFiles, ListsEntriesInByteOrder) {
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

}  // namespace
