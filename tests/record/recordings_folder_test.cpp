// The recordings folder: names by date and cave, and only the newest kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "record/recorder.h"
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

// Which recordings are the game's and which is newest come from the list the
// game keeps of the ones it made, in the order the games began: never from
// the names, which a shared file or a squatter chooses.
TEST(RecordingsFolder, TheGamesOwnAreOrderedByWhenTheyBeganAndOnlyTheyAreRemoved) {
    std::vector<std::string> future;
    for (int i = 0; i < 100; ++i)
        future.push_back("29991231-2358" + std::to_string(10 + i % 50) + "-" + std::to_string(i) + ".bmrec");
    struct Case {
        const char* what;
        const char* list;  // null: no list (a folder from before the game kept one)
        std::vector<std::string> files;
        size_t keep;
        std::string newest;
        std::vector<std::string> removed;
    };
    auto with_future = [&](std::vector<std::string> files) {
        files.insert(files.end(), future.begin(), future.end());
        return files;
    };
    const Case cases[] = {
        {"a friend's recording and names dated in the future are not the last game",
         "100 20261217-090000-Ash.bmrec\n200 20261218-100000-Elm.bmrec\n",
         with_future({"20261217-090000-Ash.bmrec", "20261218-100000-Elm.bmrec", "friend-game.bmrec"}),
         99,
         "20261218-100000-Elm.bmrec",
         {}},
        {"the list's order, not the names, says which is newest: the clock went back",
         "100 20261218-100000.bmrec\n200 20250101-000000.bmrec\n",
         {"20261218-100000.bmrec", "20250101-000000.bmrec"},
         1,
         "20250101-000000.bmrec",
         {"20261218-100000.bmrec"}},
        {"only the game's own are removed, oldest first, never the newest",
         "1 a.bmrec\n2 b.bmrec\n3 c.bmrec\n",
         with_future({"a.bmrec", "b.bmrec", "c.bmrec", "friend-game.bmrec"}),
         0,
         "c.bmrec",
         {"a.bmrec", "b.bmrec"}},
        {"a listed name whose file is gone, or is a link, is not a recording of the game's",
         "1 a.bmrec\n2 gone.bmrec\n3 link.bmrec\n",
         {"a.bmrec", "link.bmrec"},
         99,
         "a.bmrec",
         {}},
        {"a hostile list names nothing outside the folder",
         "1 ../outside.bmrec\n2 /tmp/x.bmrec\nnonsense\n99999999999999999999 a.bmrec\n3 .hidden.bmrec\n"
         "4 sub/inner.bmrec\n5 b.bmrec\n",
         {"a.bmrec", "b.bmrec"},
         0,
         "b.bmrec",
         {}},
        {"without a list, the game's names are its own, in the order of their names",
         nullptr,
         {"20261201-120000.bmrec", "20261202-120000-Ash.bmrec", "20261203-120000-2.bmrec", "friend-game.bmrec",
          "2026-12-04.bmrec"},
         1,
         "20261203-120000-2.bmrec",
         {"20261201-120000.bmrec", "20261202-120000-Ash.bmrec"}},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        // Links need a privilege players do not have there.
        if (std::string(c.what).find("a link") != std::string::npos) continue;
#endif
        test_support::TempDir dir;
        dir.write("outside.bmrec", "the player's");
        dir.write("recordings/sub/inner.bmrec", "x");
        for (const std::string& name : c.files) {
            if (name == "link.bmrec") fs::create_symlink("../outside.bmrec", "recordings/" + name);
            else dir.write("recordings/" + name, "x");
        }
        if (c.list) dir.write("recordings.txt", c.list);
        EXPECT_EQ(newest_recording("recordings"), "recordings/" + c.newest) << c.what;
        prune_recordings("recordings", c.keep);
        for (const std::string& name : c.files) {
            const bool gone = std::find(c.removed.begin(), c.removed.end(), name) != c.removed.end();
            EXPECT_EQ(fs::exists(fs::symlink_status("recordings/" + name)), !gone) << c.what << ": " << name;
        }
        EXPECT_EQ(newest_recording("recordings"), "recordings/" + c.newest) << c.what << ", pruned";
        EXPECT_EQ(dir.read("outside.bmrec"), "the player's") << c.what;
        EXPECT_TRUE(fs::exists("recordings/sub/inner.bmrec")) << c.what;
    }
}

// A game that began later is newer whatever its name; a recording renamed
// for its cave stays the game's.
TEST(RecordingsFolder, ANewRecordingIsTheNewestEvenBesideNamesFromTheFuture) {
    test_support::TempDir dir;
    dir.write("recordings/29991231-235959.bmrec", "someone's");
    const std::string first = new_recording_path("recordings");
    dir.write(first, "first");
    const std::string named = cave_recording_path(first, "Ash");
    fs::rename(first, named);
    EXPECT_EQ(newest_recording("recordings"), named);
    const std::string second = new_recording_path("recordings");
    dir.write(second, "second");
    EXPECT_EQ(newest_recording("recordings"), second);
    EXPECT_EQ(own_recordings("recordings"), (std::vector<std::string>{named, second}));
    prune_recordings("recordings", 1);
    EXPECT_EQ(own_recordings("recordings"), (std::vector<std::string>{second}));
    EXPECT_TRUE(fs::exists("recordings/29991231-235959.bmrec"));
}

#ifndef _WIN32
// Every name a recording of this second could take is held by a link out of
// the folder: no recording is made, the player is told why, and nothing
// outside is written.
TEST(RecordingsFolder, NamesSquattedByLinksAreRefusedAndNothingOutsideIsWritten) {
    test_support::TempDir dir;
    dir.write("outside/player.txt", "the player's own");
    fs::create_directory("recordings");
    // The names of this second and the next, in case the clock ticks meanwhile.
    const std::string now = new_recording_path("recordings");
    const std::string stem = now.substr(11, 15);
    auto squat = [](const std::string& stem_of_second) {
        for (int n = 1; n < 1000; ++n) {
            const std::string name =
                "recordings/" + stem_of_second + (n == 1 ? "" : "-" + std::to_string(n)) + ".bmrec";
            fs::create_symlink(n % 2 ? "../outside/player.txt" : "../outside/nowhere.bmrec", name);
        }
    };
    squat(stem);
    std::string problem;
    const std::string path = new_recording_path("recordings", &problem);
    if (path.empty()) {
        EXPECT_EQ(problem, "every name for a recording begun at " + stem + " is taken in recordings");
    } else {
        // The clock moved on to a free second: that name is free indeed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    }

    // A writer handed a squatted name makes nothing and says so.
    RecordingWriter writer("recordings/" + stem + ".bmrec", Header{});
    writer.new_file_only = true;
    writer.turn_ended(0, "");
    writer.finish();
    EXPECT_NE(writer.problem().find("could not be made (the name is taken)"), std::string::npos) << writer.problem();
    EXPECT_EQ(dir.read("outside/player.txt"), "the player's own");
    EXPECT_FALSE(fs::exists("outside/nowhere.bmrec"));
}
#endif

}  // namespace
