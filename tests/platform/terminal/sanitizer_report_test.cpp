// A sanitizer's report among what standard error took is found wherever it
// sits, across the reader's blocks too; the sound drivers' chatter alone is not.

#include "platform/terminal/sanitizer_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(SanitizerReport, FoundWhereverItSits) {
    const std::string chatter = "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n";
    const std::string report = "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior terminal_platform.cpp:701:52\n";
    const struct {
        const char* name;
        std::string text;
        bool found;
    } cases[] = {
        {"nothing", "", false},
        {"only chatter", chatter + chatter, false},
        {"a report after chatter", chatter + report, true},
        // The first read takes 4105 bytes; the mark starts 26 bytes into the report.
        {"the mark across two blocks", std::string(4100 - 26, 'x') + report, true},
        {"the mark far in", std::string(100000, 'x') + report, true},
        {"half a mark", std::string(4096 - 4, 'x') + "Sanit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.text.data(), 1, c.text.size(), file);
        std::fflush(file);
        EXPECT_EQ(platform::holds_sanitizer_report(fileno(file)), c.found);
        std::fclose(file);
    }
    EXPECT_FALSE(platform::holds_sanitizer_report(-1));
}

}  // namespace
