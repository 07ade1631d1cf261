#include "system/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The written hook is where the browser build copies its storage: it must
// hear of every file once the new bytes are in place, and of no failed write.
TEST(AtomicFile, WrittenHookHearsOfWholeFilesOnly) {
    test_support::TempDir dir;
    std::vector<std::string> heard;
    platform::set_written_hook([&](const std::string& path) { heard.push_back(path + "=" + read_file(path)); });

    ASSERT_TRUE(platform::write_file_atomically("save.dat", "new bytes"));
    ASSERT_TRUE(platform::write_text_file_atomically("init.txt", "line\n"));
    platform::set_atomic_write_hook(
        [](platform::AtomicWriteStage stage) { return stage != platform::AtomicWriteStage::Synced; });
    EXPECT_FALSE(platform::write_file_atomically("save.dat", "lost"));
    platform::set_atomic_write_hook(nullptr);
    EXPECT_FALSE(platform::write_file_atomically("no/such/folder/file", "x"));
    platform::set_written_hook(nullptr);

    EXPECT_EQ(heard,
              (std::vector<std::string>{"save.dat=new bytes", "init.txt=line" + std::string(test_support::LINE_END)}));
}

#ifndef _WIN32
// The mask decides what others may do, never whether the game can read back
// what it wrote: a browser's file system reports a mask of 0777.
TEST(AtomicFile, OwnerCanReadWhatWasWrittenUnderAnyMask) {
    test_support::TempDir dir;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0777}}) {
        const mode_t before = ::umask(mask);
        const bool wrote = platform::write_file_atomically("save.dat", "bytes");
        ::umask(before);
        ASSERT_TRUE(wrote);
        struct stat info {};
        ASSERT_EQ(::stat("save.dat", &info), 0);
        EXPECT_EQ(info.st_mode & 0777, (0666 & ~mask) | 0600) << "mask " << mask;
        EXPECT_EQ(read_file("save.dat"), "bytes");
    }
}
#endif

#ifndef _WIN32
// The player's own file changed in place: a link stays a link and its file
// keeps its mode; a first copy starts from the shipped file; the change sees
// exactly what the file held.
TEST(KeptFile, ALinkIsWrittenThroughAndTheFileKeepsItsMode) {
    namespace fs = std::filesystem;
    test_support::TempDir dir;
    dir.write("shipped/init.txt", "[SOUND:ON]\n");
    dir.write("elsewhere/init.txt", "mine\n");
    fs::permissions("elsewhere/init.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directory("own");
    fs::create_symlink("../elsewhere/init.txt", "own/init.txt");
    auto append = [](const std::string& old) { return old + "[SOUND:OFF]\n"; };
    std::string reason;

    ASSERT_TRUE(platform::rewrite_kept_file("own/init.txt", "shipped/init.txt", 1 << 20, append, reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("own/init.txt")));
    EXPECT_EQ(read_file("elsewhere/init.txt"), test_support::native_lines("mine\n[SOUND:OFF]\n"));
    EXPECT_EQ(fs::status("elsewhere/init.txt").permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(platform::rewrite_kept_file("own/new.txt", "shipped/init.txt", 1 << 20, append, reason)) << reason;
    EXPECT_EQ(read_file("own/new.txt"), test_support::native_lines("[SOUND:ON]\n[SOUND:OFF]\n"));

    fs::permissions("elsewhere/init.txt", fs::perms::owner_read);
    EXPECT_FALSE(platform::rewrite_kept_file("own/init.txt", "", 1 << 20, append, reason));
    EXPECT_EQ(reason, "marked read-only");
    EXPECT_EQ(read_file("elsewhere/init.txt"), test_support::native_lines("mine\n[SOUND:OFF]\n"));
}
#endif

}  // namespace
