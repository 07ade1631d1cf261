#include "shell/game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/fake_platform.h"

namespace {

// The game's handler shows the message in a box with the default caption and
// ends the program with status 1.
class BoxToStderr : public test_support::FakePlatform {
public:
    void message_box(const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "[%s|%s]\n", caption.c_str(), text.c_str());
    }
};

TEST(StoreFailureDeathTest, ZlibFailureShowsTheMessageAndExitsWithOne) {
    EXPECT_EXIT(
        {
            BoxToStderr platform;
            bm::zlib_failure_ends_program(platform)("deflate error: -2");
        },
        testing::ExitedWithCode(1), "\\[Error\\|deflate error: -2\\]");
}

}  // namespace
