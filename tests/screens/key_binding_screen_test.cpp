// The guided key-binding screen: every command once in its groups, a key
// another command holds refused unless the two swap, and a reset.

#include "screens/guided_options_screen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interface/commands.h"
#include "interface/interface_file.h"
#include "interface/keys.h"
#include "screens/options_screen.h"
#include "support/screen_fixture.h"
#include "support/temp_dir.h"

namespace {

using Screen = bm::GuidedKeyBindingScreen;

// The shipped bindings, the guided interface, and a folder of its own to save in.
struct Bindings {
    // Reads the interface file shipped in the source tree, so every test starts from the keys
    // players are given.
    Bindings() {
        f.interface.guided = true;
        bm::read_interface_file(f.interface, std::string(BURROWMIRE_SOURCE_DIR) + "/data/init/interface.txt");
    }
    // One frame of the screen with this key pressed (0: none).
    void press(Screen& screen, uint8_t key, uint8_t shift = 0) {
        f.interface.current = {key, shift, 0};
        screen.logic();
    }
    // Sets selection to the command's index in entries; a command not listed leaves it unchanged.
    void select(Screen& screen, int16_t command) {
        for (size_t at = 0; at < screen.entries.size(); ++at)
            if (screen.entries[at] == command) screen.selection = static_cast<int32_t>(at);
    }
    bm::KeyBinding binding(int16_t command) const { return f.interface.bindings[command]; }
    // Row 24 is where the screen asks about a key another command holds.
    std::string bottom() const { return f.screen.row_text(24); }

    test_support::TempDir dir;
    test_support::ScreenFixture f;
};

TEST(GuidedKeyBindingList, EveryCommandOnceInItsGroupTypingOnOnePageResetLast) {
    Bindings b;
    Screen screen(b.f.context);
    std::set<int32_t> commands;
    for (int32_t entry : screen.entries)
        if (entry != Screen::RESET_ENTRY) commands.insert(entry);
    // Every command is in the set and entries is one longer, so each command appears exactly once,
    // plus the reset entry.
    EXPECT_EQ(commands.size(), static_cast<size_t>(bm::command_count()));
    EXPECT_EQ(screen.entries.size(), commands.size() + 1);
    EXPECT_EQ(screen.entries.back(), Screen::RESET_ENTRY);

    std::vector<std::string> headings;
    std::set<int32_t> pages_of_typing, on_first_page;
    // Each shown line may carry a heading and entry indexes, a negative one meaning none; line /
    // PAGE gives its page, so all typing commands from STRING_A to STRING_BACKSPACE must fall on
    // one page.
    for (size_t line = 0; line < screen.lines.size(); ++line) {
        const auto& shown = screen.lines[line];
        if (shown.heading) headings.emplace_back(shown.heading);
        for (int32_t entry : shown.entry) {
            if (entry < 0 || screen.entries[entry] == Screen::RESET_ENTRY) continue;
            const int32_t command = screen.entries[entry];
            if (command >= bm::STRING_A && command <= bm::STRING_BACKSPACE)
                pages_of_typing.insert(static_cast<int32_t>(line) / Screen::PAGE);
            if (line < static_cast<size_t>(Screen::PAGE)) on_first_page.insert(command);
        }
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Playing", "Menus, lists and the window", "Typing a name"}));
    EXPECT_EQ(pages_of_typing.size(), 1u);
    for (int32_t command : {bm::HELP, bm::HELP_ALTERNATE, bm::MESSAGE_HISTORY, bm::CURSOR_UP, bm::WAIT})
        EXPECT_TRUE(on_first_page.count(command)) << bm::command_token(static_cast<int16_t>(command));

    // The classic screen keeps its one list of the classic commands, however many the table holds.
    b.f.interface.guided = false;
    bm::KeyBindingScreen classic(b.f.context);
    ASSERT_EQ(classic.commands.size(), static_cast<size_t>(bm::CLASSIC_KEY_COUNT));
    for (int32_t k = 0; k < bm::CLASSIC_KEY_COUNT; ++k) EXPECT_EQ(classic.commands[k], k);
}

// A key is refused only where the two commands can fire on the same screen.
TEST(GuidedKeyBindings, AKeyAnotherCommandHoldsIsOfferedAsASwap) {
    const struct {
        int16_t command;
        uint8_t key, shift;
        int16_t holder;  // -1: taken at once
    } cases[] = {
        {bm::DROP_CRITTER, 'P', 0, bm::PICK_UP_CRITTER},
        {bm::WAIT, core::VKEY_ESCAPE, 0, bm::LEAVESCREEN},
        {bm::STRING_A, 'B', 0, bm::STRING_A + 1},
        {bm::DROP_CRITTER, 'G', 0, -1},                   // only typing has g
        {bm::CHANGE_BINDINGS, core::VKEY_RETURN, 0, -1},  // Select's Enter is meant
        {bm::STANDARDSCROLL_UP, '7', 0, -1},              // moving the kobold is elsewhere
        {bm::DROP_CRITTER, 'P', 1, -1},                   // Shift makes it another key
    };
    // Each case builds fresh Bindings and a fresh screen, so the swap and save of one case do not
    // carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(bm::command_token(c.command) + " to " + std::to_string(c.key));
        Bindings b;
        Screen screen(b.f.context);
        b.select(screen, c.command);
        // The old binding is kept to check that the command holds it until the swap, and that the
        // holder then receives it.
        const bm::KeyBinding before = b.binding(c.command);
        // Enter on the selected entry starts waiting for a key.
        b.press(screen, core::VKEY_RETURN);
        ASSERT_EQ(screen.waiting, Screen::Waiting::NewKey);
        b.press(screen, c.key, c.shift);
        // A free key, or one whose holder never fires on the same screen, is taken at once
        // together with its shift.
        if (c.holder < 0) {
            EXPECT_EQ(screen.waiting, Screen::Waiting::Nothing);
            EXPECT_EQ(b.binding(c.command).key, c.key);
            EXPECT_EQ(b.binding(c.command).shift, c.shift);
            continue;
        }
        ASSERT_EQ(screen.waiting, Screen::Waiting::SwapOrCancel);
        EXPECT_EQ(b.binding(c.command).key, before.key) << "not taken before the player says";
        // An empty frame draws the prompt naming the holder, so the bottom row can be read.
        b.press(screen, 0);
        EXPECT_NE(b.bottom().find("is the key of \"" + bm::command_guided_name(c.holder) + "\""), std::string::npos)
            << b.bottom();
        // Escape cancels; the second time Enter swaps.
        b.press(screen, core::VKEY_ESCAPE);
        EXPECT_EQ(screen.waiting, Screen::Waiting::Nothing);
        EXPECT_EQ(b.binding(c.command).key, before.key);
        EXPECT_EQ(b.binding(c.holder).key, c.key);
        b.press(screen, core::VKEY_RETURN);
        b.press(screen, c.key, c.shift);
        // Enter confirms: the command gets the key and the holder takes the command's old key and
        // shift.
        b.press(screen, core::VKEY_RETURN);
        EXPECT_EQ(b.binding(c.command).key, c.key);
        EXPECT_EQ(b.binding(c.holder).key, before.key);
        EXPECT_EQ(b.binding(c.holder).shift, before.shift);
        // Saved as it is now.
        {
            // A fresh fixture reading the default interface file sees the swap, so it was saved
            // when confirmed.
            test_support::ScreenFixture again;
            bm::read_interface_file(again.interface);
            EXPECT_EQ(again.interface.bindings[c.command].key, c.key);
            EXPECT_EQ(again.interface.bindings[c.holder].key, before.key);
        }
    }
}

TEST(GuidedKeyBindings, ResetGivesEveryCommandItsDefaultKeyOnceConfirmed) {
    Bindings b;
    Screen screen(b.f.context);
    b.f.interface.bindings[bm::WAIT].key = 'Q';
    b.f.interface.bindings[bm::HELP].key = core::VKEY_F1 + 4;
    // The last entry is the reset entry.
    screen.selection = static_cast<int32_t>(screen.entries.size()) - 1;
    b.press(screen, core::VKEY_RETURN);
    ASSERT_EQ(screen.waiting, Screen::Waiting::ResetOrCancel);
    // Escape at the confirmation leaves the changed keys as they are.
    b.press(screen, core::VKEY_ESCAPE);
    EXPECT_EQ(b.binding(bm::WAIT).key, 'Q');
    b.press(screen, core::VKEY_RETURN);
    // Enter opens the confirmation again and a second Enter resets every command to its
    // classic_key from command_row.
    b.press(screen, core::VKEY_RETURN);
    for (int16_t k = 0; k < bm::command_count(); ++k) {
        EXPECT_EQ(b.binding(k).key, bm::command_row(k).classic_key.key) << bm::command_token(k);
        EXPECT_EQ(b.binding(k).shift, bm::command_row(k).classic_key.shift) << bm::command_token(k);
    }
    // rfind from position 0 can only match at the start, so this checks that the status begins
    // with the text; the saved path follows it.
    EXPECT_EQ(screen.status.rfind("Every key is back to its default. Saved to ", 0), 0u) << screen.status;
}

}  // namespace
