// The guided key-binding list: every command once, in its groups.

#include "screens/options_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interface/commands.h"
#include "interface/keys.h"
#include "support/screen_fixture.h"

namespace {

TEST(GuidedKeyBindingList, EveryCommandOnceGameFirstTypingLast) {
    test_support::ScreenFixture f;
    f.interface.guided = true;
    bm::KeyBindingScreen screen(f.context);
    ASSERT_EQ(screen.commands.size(), static_cast<size_t>(bm::command_count()));
    EXPECT_EQ(std::set<int32_t>(screen.commands.begin(), screen.commands.end()).size(), screen.commands.size());

    std::vector<std::string> headings;
    std::set<int32_t> on_first_page;
    int32_t first_typing_line = -1, last_other_line = -1;
    for (size_t line = 0; line < screen.lines.size(); ++line) {
        const auto& shown = screen.lines[line];
        if (shown.entry < 0) {
            headings.emplace_back(shown.heading);
            continue;
        }
        const int32_t command = screen.commands[shown.entry];
        if (line < static_cast<size_t>(bm::KeyBindingScreen::PAGE)) on_first_page.insert(command);
        const bool typing = command >= bm::STRING_A && command <= bm::STRING_BACKSPACE;
        if (typing && first_typing_line < 0) first_typing_line = static_cast<int32_t>(line);
        if (!typing) last_other_line = static_cast<int32_t>(line);
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Playing", "Menus, lists and the window", "Typing a name"}));
    for (int32_t command : {bm::HELP, bm::HELP_ALTERNATE, bm::MESSAGE_HISTORY, bm::CURSOR_UP, bm::WAIT})
        EXPECT_TRUE(on_first_page.count(command)) << bm::command_token(static_cast<int16_t>(command));
    EXPECT_GT(first_typing_line, last_other_line);

    // The classic screen keeps its one list of the classic commands.
    f.interface.guided = false;
    bm::KeyBindingScreen classic(f.context);
    EXPECT_TRUE(classic.lines.empty());
    ASSERT_EQ(classic.commands.size(), static_cast<size_t>(bm::CLASSIC_KEY_COUNT));
    for (int32_t k = 0; k < bm::CLASSIC_KEY_COUNT; ++k) EXPECT_EQ(classic.commands[k], k);
}

}  // namespace
