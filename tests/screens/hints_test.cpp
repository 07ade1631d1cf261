// The first-time hints as the settings keep them: read back, each given once,
// none with hints off.

#include "screens/hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Hints, KeptListReadsBackAndEachIsGivenOnce) {
    bm::Hints hints;
    std::vector<std::string> kept;
    hints.keep = [&](const std::string& tokens) { kept.push_back(tokens); };
    hints.read_shown("KOBOLD_KILLED,,NOT_A_HINT,PICKED_UP");
    EXPECT_EQ(hints.shown_tokens(), "PICKED_UP,KOBOLD_KILLED");
    EXPECT_FALSE(hints.first_time(bm::Hint::PickedUp)) << "given in an earlier game";
    EXPECT_TRUE(hints.first_time(bm::Hint::PitCovered));
    EXPECT_FALSE(hints.first_time(bm::Hint::PitCovered));
    EXPECT_EQ(kept, std::vector<std::string>{"PICKED_UP,PIT_COVERED,KOBOLD_KILLED"});

    bm::Hints off;
    off.on = false;
    EXPECT_FALSE(off.first_time(bm::Hint::AdventurerInView));
    EXPECT_EQ(off.shown_tokens(), "") << "an unsaid hint stays to be said once hints are on";
}

}  // namespace
