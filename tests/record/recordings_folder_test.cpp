// The recordings folder: names by date and cave, and only the newest kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "record/recordings_folder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace bm::record;

TEST(RecordingsFolder, KeepsTheNewestRecordingsAndNothingElseIsTouched) {
    test_support::TempDir dir;
    for (int i = 0; i < 103; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "202612%02d-1200%02d-Cave.bmrec", 1 + i / 60, i % 60);
        dir.write(std::string("recordings/") + name, "x");
    }
    dir.write("recordings/notes.txt", "mine");
    dir.write("recordings/20200101-000000.bmrec.tmp", "not a recording");
    prune_recordings("recordings", RECORDINGS_KEPT - 1);

    int left = 0;
    for (const auto& entry : fs::directory_iterator("recordings")) left += entry.path().extension() == ".bmrec";
    EXPECT_EQ(left, 99);
    EXPECT_FALSE(fs::exists("recordings/20261201-120003-Cave.bmrec"));  // the fourth oldest
    EXPECT_TRUE(fs::exists("recordings/20261201-120004-Cave.bmrec"));
    EXPECT_TRUE(fs::exists("recordings/notes.txt"));
    EXPECT_TRUE(fs::exists("recordings/20200101-000000.bmrec.tmp"));
}

TEST(RecordingsFolder, NamesTakeTheDateThenTheCave) {
    test_support::TempDir dir;
    fs::create_directory("recordings");
    const std::string path = new_recording_path("recordings");
    // recordings/YYYYMMDD-HHMMSS.bmrec
    ASSERT_EQ(path.size(), std::string("recordings/20261215-130000.bmrec").size()) << path;
    EXPECT_EQ(path.substr(path.size() - 6), ".bmrec");
    dir.write(path, "");
    EXPECT_NE(new_recording_path("recordings"), path) << "a second run in the same second";

    const std::string stem = path.substr(0, path.size() - 6);
    EXPECT_EQ(cave_recording_path(path, "Ash Hollow"), stem + "-Ash_Hollow.bmrec");
    EXPECT_EQ(cave_recording_path(path, "../../x"), stem + "-______x.bmrec");
    EXPECT_EQ(cave_recording_path(path, std::string(50, 'a')), stem + "-" + std::string(32, 'a') + ".bmrec");
    EXPECT_EQ(cave_recording_path(path, ""), path);
}

}  // namespace
