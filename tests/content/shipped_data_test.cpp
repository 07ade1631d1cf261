// Checks the creature definitions and word lists we ship in data/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/critter_text.h"
#include "content/definitions.h"
#include "content/log_lines.h"
#include "content/scripted_random.h"
#include "content/word_list.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::seeded_random;
using test_support::TempDir;

// Screen limits the texts must respect: the look line is 80 columns; the
// carried critter's name is printed after "Carrying " from column 40; the
// description box shows lines of 58 characters on rows 4 to 21.
constexpr size_t SCREEN_WIDTH = 80;
// The name starts at column 40 after the 9 characters of "Carrying ", leaving 80 - 40 - 9 = 31
// columns.
constexpr size_t CRITTER_NAME_ROOM = SCREEN_WIDTH - 40 - 9;
// Rows 4 to 21 inclusive give 18 rows.
constexpr size_t DESCRIPTION_ROWS = 18;
// Adventurer names are kept short enough for the high-score lines.
constexpr size_t ADVENTURER_NAME_LIMIT = 20;

class ShippedData : public ::testing::Test {
protected:
    // Copies the shipped object and text folders under a relative "data" directory in the working
    // directory. This must happen before definitions and word lists are loaded from those relative
    // paths.
    void SetUp() override {
        const fs::path source = fs::path(BURROWMIRE_SOURCE_DIR) / "data";
        fs::create_directories("data");
        fs::copy(source / "objects", "data/objects", fs::copy_options::recursive);
        fs::copy(source / "text", "data/text", fs::copy_options::recursive);
        defs.load_object_files();
        bm::create_word_lists(lists);
    }

    // Unlike read_lines, this keeps empty lines and any trailing '\r', so counts and lengths
    // reflect the raw file.
    static std::vector<std::string> file_lines(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(file, line)) lines.push_back(line);
        return lines;
    }

    // Gives the longest raw line, which is the widest entry a word list can contribute.
    static size_t longest_line(const std::string& path) {
        size_t longest = 0;
        for (const std::string& line : file_lines(path)) longest = std::max(longest, line.size());
        return longest;
    }

    TempDir dir;
    bm::Definitions defs;
    bm::WordLists lists;
};

TEST_F(ShippedData, LoadsWithoutErrors) {
    // Loading must not have written an error log; if it did, the log's first line is shown to
    // explain the failure.
    EXPECT_FALSE(fs::exists(bm::ERROR_LOG_PATH)) << test_support::error_log_lines().front();
    for (const bm::ObjectDef* def : defs.all_defs()) {
        // Counts every definition with the same id, across all kinds, and requires exactly one.
        EXPECT_EQ(std::count_if(defs.all_defs().begin(), defs.all_defs().end(),
                                [def](const bm::ObjectDef* other) { return other->id == def->id; }),
                  1)
            << "duplicate id " << def->id;
    }
}

TEST_F(ShippedData, KoboldRanksFormAPromotionChain) {
    std::set<std::tuple<int, int, int>> colours;
    for (const bm::KoboldDef* def : defs.kobold_defs()) {
        EXPECT_FALSE(def->name.empty()) << def->id;
        EXPECT_GT(def->xp, 0) << def->id;
        // Foreground is 0–7 on background 0 with a bright flag of 0 or 1. Foreground 0 without
        // bright would be drawn black on black.
        EXPECT_TRUE(def->color_fg >= 0 && def->color_fg <= 7 && def->color_bg == 0 &&
                    (def->color_bright == 0 || def->color_bright == 1))
            << def->id;
        EXPECT_FALSE(def->color_fg == 0 && def->color_bright == 0) << def->id << " would be invisible";
        colours.insert({def->color_fg, def->color_bg, def->color_bright});
        if (!def->predecessor.empty()) {
            const bm::KoboldDef* before = defs.find_kobold_def(def->predecessor);
            ASSERT_NE(before, nullptr) << def->id << " follows a missing rank";
            // A rank's xp must exceed its predecessor's, so following predecessors always ends.
            EXPECT_GT(def->xp, before->xp) << def->id;
        }
    }
    // The set merges equal colour triples, so a size below the rank count means two ranks look
    // alike.
    EXPECT_EQ(colours.size(), defs.kobold_defs().size()) << "ranks share a colour";

    // Every kobold starts the same way and can climb at least five ranks.
    bm::RandomGenerator random = seeded_random(3);
    const bm::KoboldDef* rank = defs.pick_first_kobold_def(random);
    ASSERT_NE(rank, nullptr);
    int ranks = 1;
    // Climbs until pick_next_kobold_def returns null; the limit of 100 stops the test if the chain
    // loops.
    while (const bm::KoboldDef* next = defs.pick_next_kobold_def(rank->id, random)) {
        rank = next;
        ASSERT_LT(++ranks, 100);
    }
    EXPECT_GE(ranks, 5);
}

TEST_F(ShippedData, AdventurerClassesFormATree) {
    ASSERT_GE(defs.adventurer_defs().size(), 12u);
    size_t starting = 0;
    // The test's estimate of the longest generated name adds the longest line of lists 0 and 3,
    // three times that of list 1 and twice that of list 2.
    size_t longest_name = longest_line(bm::WORD_LIST_PATHS[0]) + longest_line(bm::WORD_LIST_PATHS[3]) +
                          3 * longest_line(bm::WORD_LIST_PATHS[1]) + 2 * longest_line(bm::WORD_LIST_PATHS[2]);
    for (const bm::AdventurerDef* def : defs.adventurer_defs()) {
        EXPECT_FALSE(def->name.empty()) << def->id;
        // The glyph must be printable, non-space ASCII, excluding 'k' and '*'.
        EXPECT_TRUE(def->glyph > 32 && def->glyph < 127 && def->glyph != 'k' && def->glyph != '*') << def->id;
        EXPECT_FALSE(def->color_fg == 0 && def->color_bright == 0) << def->id;
        if (def->predecessor.empty()) {
            EXPECT_EQ(def->xp, 0) << def->id;
            ++starting;
        } else {
            const bm::AdventurerDef* before = defs.find_adventurer_def(def->predecessor);
            ASSERT_NE(before, nullptr) << def->id << " follows a missing class";
            EXPECT_GT(def->xp, before->xp) << def->id;
        }
        // "Looking at " and the full name must fit the look line, and the
        // high-score line ("High Scores: ", full name, a seven-digit score,
        // " XP, Deceased") the screen width.
        size_t title = def->title.empty() ? 0 : def->title.size() + 1;
        // The full name is an optional title plus a space, the name estimate, two more characters,
        // then the class name. For example, with no title, a 20-character estimate and a
        // 10-character class, full_name is 32. The look line is then 11 + 32 = 43, and the score
        // line is 13 + 32 + 2 + 7 + 13 = 67, both within 80.
        size_t full_name = title + longest_name + 2 + def->name.size();
        EXPECT_LE(11 + full_name, SCREEN_WIDTH) << def->id;
        EXPECT_LE(13 + full_name + 2 + 7 + 13, SCREEN_WIDTH) << def->id;
    }
    // Requires more than one class without a predecessor, each needing 0 xp.
    EXPECT_GT(starting, 1u);
    EXPECT_LE(longest_name, ADVENTURER_NAME_LIMIT);
}

TEST_F(ShippedData, MonstersGiveVariedFiniteHistories) {
    ASSERT_GE(defs.monster_defs().size(), 20u);
    std::set<std::string> escorted;
    size_t subordinate_only = 0;
    for (const bm::MonsterDef* def : defs.monster_defs()) {
        EXPECT_FALSE(def->name.empty()) << def->id;
        EXPECT_GT(def->xp, 0) << def->id;
        if (def->subordinate_only) ++subordinate_only;
        // The four subordinate vectors are parallel and indexed together, so their lengths must
        // match before indexing.
        ASSERT_EQ(def->subordinate_chances.size(), def->subordinate_ids.size());
        ASSERT_EQ(def->subordinate_min.size(), def->subordinate_ids.size());
        ASSERT_EQ(def->subordinate_max.size(), def->subordinate_ids.size());
        for (size_t i = 0; i < def->subordinate_ids.size(); ++i) {
            const bm::MonsterDef* escort = defs.find_monster_def(def->subordinate_ids[i]);
            ASSERT_NE(escort, nullptr) << def->id << " brings unknown " << def->subordinate_ids[i];
            // Weaker escorts only, so no party can contain itself.
            EXPECT_LT(escort->xp, def->xp) << def->id;
            EXPECT_TRUE(def->subordinate_chances[i] > 0 && def->subordinate_chances[i] <= 100) << def->id;
            // Chances are percentages in 1–100, and each count range is at least 1 with min ≤ max.
            EXPECT_TRUE(def->subordinate_min[i] >= 1 && def->subordinate_min[i] <= def->subordinate_max[i]) << def->id;
            escorted.insert(escort->id);
        }
    }
    EXPECT_GE(subordinate_only, 3u);
    for (const bm::MonsterDef* def : defs.monster_defs()) {
        if (def->subordinate_only) {
            // A subordinate-only monster that no other monster lists as an escort could never be
            // generated.
            EXPECT_TRUE(escorted.count(def->id)) << def->id << " can never appear";
        }
    }
    // The smallest budget a kill brings can already buy a leader, and large
    // budgets choose among many.
    bm::RandomGenerator random = seeded_random(11);
    // A budget of 2 must already buy some leader.
    EXPECT_NE(defs.pick_party_leader_def(2, random), nullptr);
    std::set<std::string> leaders;
    // 2000 picks with a budget of 1000 must produce at least 15 distinct leaders.
    for (int i = 0; i < 2000; ++i) leaders.insert(defs.pick_party_leader_def(1000, random)->id);
    EXPECT_GE(leaders.size(), 15u);
}

TEST_F(ShippedData, WordListsAreCleanAndLargeEnough) {
    // Minimum entry counts, indexed by word-list id.
    const size_t minimum[16] = {20, 20, 20, 20, 40, 40, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    for (int id = 0; id < bm::WORD_LIST_COUNT; ++id) {
        const std::string path = bm::WORD_LIST_PATHS[id];
        std::vector<std::string> lines = file_lines(path);
        EXPECT_GE(lists[id]->line_count(), static_cast<int32_t>(minimum[id])) << path;
        // The list's count equals the file's raw line count only if the file has no empty lines.
        EXPECT_EQ(lists[id]->line_count(), static_cast<int32_t>(lines.size())) << path << " has empty lines";
        std::set<std::string> distinct(lines.begin(), lines.end());
        EXPECT_GE(distinct.size(), minimum[id]) << path;
        for (const std::string& line : lines) {
            ASSERT_FALSE(line.empty()) << path;
            EXPECT_NE(line.front(), ' ') << path << ": " << line;
            EXPECT_NE(line.back(), ' ') << path << ": " << line;
            for (char c : line) {
                unsigned char byte = static_cast<unsigned char>(c);
                // Allows any byte from 32 upward, except DEL and '@', so bytes above 0x7F pass.
                EXPECT_TRUE(byte >= 32 && byte != 127 && c != '@') << path << ": " << line;
            }
            // Lists up to CRITTER_NOUN may hold only lowercase letters, spaces and hyphens.
            if (id <= bm::CRITTER_NOUN) {
                auto plain = [](char c) { return (c >= 'a' && c <= 'z') || c == ' ' || c == '-'; };
                EXPECT_TRUE(std::all_of(line.begin(), line.end(), plain)) << path << ": " << line;
            } else if (id == bm::DESC_DEBATE1) {
                // Entries from DESC_DEBATE1 must start with a capital, and every other list must
                // start with a lowercase letter.
                EXPECT_TRUE(line.front() >= 'A' && line.front() <= 'Z') << "starts a sentence: " << line;
            } else {
                EXPECT_TRUE(line.front() >= 'a' && line.front() <= 'z') << path << ": " << line;
            }
            if (id == bm::DESC_POISON2) {
                // Entries from DESC_POISON2 are printed after "a ", so none may start with a
                // lowercase vowel.
                EXPECT_EQ(std::string("aeiou").find(line.front()), std::string::npos) << "follows \"a \": " << line;
            }
        }
    }
}

TEST_F(ShippedData, GeneratedTextsFitTheScreen) {
    // A fixed tick gives the same 400 names and descriptions on every run.
    bm::RandomGenerator random = seeded_random(20250101);
    std::set<std::string> names;
    std::set<std::string> critters;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        bm::make_adventurer_name(name, lists, random);
        ASSERT_FALSE(name.empty());
        EXPECT_LE(name.size(), ADVENTURER_NAME_LIMIT) << name;
        EXPECT_TRUE(name.front() >= 'A' && name.front() <= 'Z') << name;
        names.insert(name);

        std::string critter;
        bm::make_critter_name(critter, lists, random);
        ASSERT_GT(critter.size(), 2u);
        // A critter name must exceed 2 characters and fit the 31 columns after "Carrying ".
        EXPECT_LE(critter.size(), CRITTER_NAME_ROOM) << critter;
        critters.insert(critter);

        std::vector<std::string> lines;
        bm::make_critter_description(critter, lines, lists, random);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), DESCRIPTION_ROWS) << critter;
        // The first line must open with "The ", the critter's name and a space.
        EXPECT_TRUE(lines.front().starts_with("The " + critter + " ")) << lines.front();
        EXPECT_TRUE(lines.back().ends_with(".")) << lines.back();
        std::string all;
        for (const std::string& line : lines) {
            EXPECT_FALSE(line.empty());
            // Each line must fit CRITTER_DESCRIPTION_WIDTH, and the line count must fit the 18
            // rows.
            EXPECT_LE(line.size(), static_cast<size_t>(bm::CRITTER_DESCRIPTION_WIDTH)) << line;
            all += line;
        }
        // Shipped parts never need a word split, so no space was inserted:
        // exactly three sentences, no doubled spaces.
        EXPECT_EQ(all.find("  "), std::string::npos) << all;
        // The lines are joined without separators, so a doubled space or a fourth period would
        // show text added by wrapping.
        EXPECT_EQ(std::count(all.begin(), all.end(), '.'), 3) << all;
    }
    // At least 300 of 400 draws must be distinct, both for names and for critters.
    EXPECT_GE(names.size(), 300u);
    EXPECT_GE(critters.size(), 300u);
    // Generating all these texts must not have written an error log.
    EXPECT_FALSE(fs::exists(bm::ERROR_LOG_PATH));
}

}  // namespace
