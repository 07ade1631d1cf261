// The guided game's two rows below the cave: the status folded into one row
// and the message line. Whatever the lengths, each fits its 80 columns, keeps
// the most important texts and cuts only at words.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/guided_game_screen.h"

namespace {

using bm::StatusPiece;

// The same width is passed to fold_status_row and used for the row drawn here.
constexpr int32_t WIDTH = 80;

// The row as the placed texts draw it; "(overlap)" when two run into each
// other or closer than two columns, "(outside)" past the row.
std::string drawn(const std::vector<StatusPiece>& pieces) {
    std::string row(WIDTH, ' ');
    std::vector<bool> used(WIDTH + 2, false);
    // Texts are laid in the order returned, and each is checked only against the texts drawn
    // before it.
    for (const bm::PlacedText& text : bm::fold_status_row(pieces, WIDTH)) {
        if (text.column < 0 || text.column + static_cast<int32_t>(text.text.size()) > WIDTH) return "(outside)";
        // Scans two columns on each side of the text, so neighbours need two blank columns between
        // them: after "Kobold Runt, 0 XP" in columns 0 to 16, a text at column 18 fails and one at
        // 19 passes.
        for (int32_t x = text.column - 2; x < text.column + static_cast<int32_t>(text.text.size()) + 2; ++x)
            if (x >= 0 && x < WIDTH && used[static_cast<size_t>(x)]) return "(overlap)";
        for (size_t i = 0; i < text.text.size(); ++i) {
            row[static_cast<size_t>(text.column) + i] = text.text[i];
            used[static_cast<size_t>(text.column) + i] = true;
        }
    }
    // Trailing blanks are trimmed; an all-blank row gives npos + 1, which wraps to 0, so the
    // result is an empty string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// forms lists the text's alternatives, longest first as the cases give them; at_right places it
// flush against the row's right end, and an empty list draws nothing.
StatusPiece piece(std::vector<std::string> forms, bool at_right = false) {
    StatusPiece made;
    made.forms = std::move(forms);
    made.at_right = at_right;
    return made;
}

// The order of the pieces is their priority: the first stays whole longest and is cut at a word
// last of all, the second is the right-hand selection, and later pieces shorten first, then
// vanish.
TEST(GuidedStatusRow, FoldsTheLongestTextsByPriority) {
    const std::string sir = "Looking at Grand Master Bartholomew Fitzwilliam Underhill, Warrior-Priest of the Deep";
    const StatusPiece top_selection =
        piece({"Selected: Kobold #2147483648", "Kobold #2147483648", "#2147483648"}, true);
    const StatusPiece small_selection = piece({"Selected: Kobold #3", "Kobold #3", "#3"}, true);
    const StatusPiece big_pit = piece({"Covered Pit with 2147483647 Critters", "Covered Pit (2147483647)", "Pit"});
    const StatusPiece carrying = piece({"Carrying Luminous Cave Centipede", "Luminous Cave Centipede", "Luminous"});
    const StatusPiece ground = piece({"2147483647 Critters On Ground", "2147483647 On Ground", "2147483647 Here"});
    const StatusPiece none = piece({});
    const struct {
        const char* what;
        std::vector<StatusPiece> pieces;
        std::string row;
    } cases[] = {
        {"room for all",
         {piece({"Kobold Runt, 0 XP"}), small_selection, piece({"Open Pit", "Pit"}), none, none},
         "Kobold Runt, 0 XP  Open Pit                                  Selected: Kobold #3"},
        {"the last ones shorten first, then go",
         {piece({"Kobold Great Wyrmcaller, 2147483647 XP"}), top_selection, big_pit, carrying, ground},
         "Kobold Great Wyrmcaller, 2147483647 XP  Pit  Luminous                #2147483648"},
        {"the lowest go first",
         {piece({"Kobold Great Wyrmcaller of the Deepest Burrow, 2147483647 XP"}), top_selection, big_pit, carrying,
          ground},
         "Kobold Great Wyrmcaller of the Deepest Burrow, 2147483647 XP  Pit    #2147483648"},
        {"the first is cut at a word last of all",
         {piece({sir}), top_selection, none, none, none},
         "Looking at Grand Master Bartholomew Fitzwilliam Underhill, Warrior-Priest of the"},
        {"one word longer than the row", {piece({std::string(100, 'x')}), none}, std::string(80, 'x')},
        {"no selection while none is alive",
         {piece({"No Kobold Selected"}), none, none, none, none},
         "No Kobold Selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawn(c.pieces), c.row);
    }
}

TEST(GuidedMessageRow, WholeMessagesInOrderThenHowManyMore) {
    // Example: a alone with the marker "+2 more: " and a key 1 wide uses 63 + 9 + 1 + 2 = 75 of 80
    // columns.
    const std::string a = "Kobold #1 throws the ember weevil at Sir Brom the Bold, Knight.";  // 63
    const std::string b = "Sir Brom the Bold, Knight dodges the ember weevil.";
    const std::string c = "An adventurer comes into the cave.";
    const std::string endless =
        "Grand Master Bartholomew Fitzwilliam Underhill, Warrior-Priest of the Deep never saw this pit open and "
        "falls into it, onto 60 critters!";
    // unlisted counts messages beyond the list and is added to the "more" count; key_width is
    // reserved after the marker.
    const struct {
        const char* what;
        std::vector<std::string> messages;
        int32_t unlisted, width, key_width;
        std::string text, more;
    } cases[] = {
        {"nothing to say", {}, 0, 80, 1, "", ""},
        {"all fit", {c, "Kobold #2 is selected."}, 0, 80, 1, c + "  Kobold #2 is selected.", ""},
        {"the first whole, the rest counted", {a, b, c}, 0, 80, 1, a, "+2 more: "},
        {"the marker needs its room", {b, c}, 0, 84 - 4, 12, b, "+1 more: "},
        {"messages past the line's limit count", {c}, 7, 80, 1, c, "+7 more: "},
        {"a long one cut at a word",
         {endless, c},
         0,
         80,
         1,
         "Grand Master Bartholomew Fitzwilliam Underhill, Warrior-Priest of...",
         "+1 more: "},
        {"a long one alone",
         {endless},
         0,
         80,
         1,
         "Grand Master Bartholomew Fitzwilliam Underhill, Warrior-Priest of...",
         "more: "},
        {"a row left narrow by the wait notice", {c, b}, 0, 80 - 30, 1, c, "+1 more: "},
        {"too narrow for the marker and a word", {c}, 2, 12, 1, "", "+2 more: "},
    };
    // Only whole messages are kept, two blanks apart; b (50) with a 12-wide key needs 50 + 9 + 12
    // + 2 = 73, which fits, but adding c does not.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The cut long message is 68 characters, and with the "+1 more: " marker it takes exactly
        // 68 + 9 + 1 + 2 = 80 columns.
        const bm::MessageRow row = bm::lay_out_messages(t.messages, t.unlisted, t.width, t.key_width);
        EXPECT_EQ(row.text, t.text);
        EXPECT_EQ(row.more, t.more);
        // The marker's room is its text, the key width and two columns; at width 12, "+2 more: "
        // takes all 12, leaving no room for any word.
        const size_t marker = row.more.empty() ? 0 : row.more.size() + static_cast<size_t>(t.key_width) + 2;
        EXPECT_LE(row.text.size() + marker, static_cast<size_t>(t.width));
    }
}

}  // namespace
