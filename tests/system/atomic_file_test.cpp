#include "system/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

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
    platform::set_atomic_write_hook([](platform::AtomicWriteStage stage) {
        return stage != platform::AtomicWriteStage::Synced;
    });
    EXPECT_FALSE(platform::write_file_atomically("save.dat", "lost"));
    platform::set_atomic_write_hook(nullptr);
    EXPECT_FALSE(platform::write_file_atomically("no/such/folder/file", "x"));
    platform::set_written_hook(nullptr);

    EXPECT_EQ(heard, (std::vector<std::string>{"save.dat=new bytes", "init.txt=line" + std::string(test_support::LINE_END)}));
}

}  // namespace
