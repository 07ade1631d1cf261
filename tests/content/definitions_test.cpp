/*
 * Checks Definitions: the readers of bracketed token files, the lookups and random picks over what
 * was read, and load_object_files over the data/objects folder. Readers take lines, where an
 * [OBJECT:kind] token fixes the file's kind and a [KIND:ID] token opens a definition whose later
 * tokens fill its fields. Unknown tokens met inside a definition go to the error log, which
 * error_log_lines reads back and which keeps growing across Definitions objects within one test.
 * Picks are fed scripted draws so that every candidate can be reached and the number of draws
 * checked.
 */
#include "content/definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/log_lines.h"
#include "content/scripted_random.h"
#include "support/temp_dir.h"

namespace {

using bm::Definitions;
using test_support::Draw;
using test_support::error_log_lines;
using test_support::scripted_random;
using test_support::TempDir;

using Lines = std::vector<std::string>;

TEST(DefinitionReaders, ReadEveryFieldOfEachKind) {
    TempDir dir;
    Definitions defs;
    // The first line holds no token and is skipped; tokens may stand apart with spaces, and XP may
    // be negative.
    defs.read_object_file({"Ranks of the burrow", "[OBJECT:KOBOLD]", "[KOBOLD:GRUB][NAME:Grub][XP:3][C:2:0:1]",
                           "[KOBOLD:BOSS] [PREDECESSOR:GRUB] [NAME:Big Boss] [XP:-7] [C:65537:-1:70000]"});
    defs.read_object_file({"[OBJECT:ADVENTURER]", "[ADVENTURER:TYPE_A][NAME:First type][XP:0][C:7:0:1][CHAR:64]",
                           "[ADVENTURER:TYPE_B][NAME:Second type][TITLE:Title][PREDECESSOR:TYPE_A][XP:100]"});
    defs.read_object_file({"[OBJECT:MONSTER]", "[MONSTER:M][NAME:Mud Thing][XP:12]",
                           "[SUBORDINATE:50:TYPE_C:1:3][SUBORDINATE:100:TYPE_D:2:2]",
                           "[MONSTER:C][NAME:Small][XP:1][SUBORDINATE_ONLY]"});

    ASSERT_EQ(defs.kobold_defs().size(), 2u);
    const bm::KoboldDef& grub = *defs.kobold_defs()[0];
    EXPECT_EQ(grub.id, "GRUB");
    EXPECT_EQ(grub.name, "Grub");
    EXPECT_EQ(grub.xp, 3);
    EXPECT_EQ(grub.predecessor, "");
    EXPECT_EQ(grub.color_fg, 2);
    EXPECT_EQ(grub.color_bg, 0);
    EXPECT_EQ(grub.color_bright, 1);
    const bm::KoboldDef& boss = *defs.kobold_defs()[1];
    EXPECT_EQ(boss.name, "Big Boss");
    EXPECT_EQ(boss.predecessor, "GRUB");
    EXPECT_EQ(boss.xp, -7);
    // Colours keep only their low 16 bits.
    EXPECT_EQ(boss.color_fg, 1);
    EXPECT_EQ(boss.color_bg, -1);
    EXPECT_EQ(boss.color_bright, 4464);

    ASSERT_EQ(defs.adventurer_defs().size(), 2u);
    const bm::AdventurerDef& a = *defs.adventurer_defs()[0];
    EXPECT_EQ(a.id, "TYPE_A");
    EXPECT_EQ(a.name, "First type");
    EXPECT_EQ(a.title, "");
    EXPECT_EQ(a.glyph, 64);
    EXPECT_EQ(a.color_fg, 7);
    EXPECT_EQ(a.color_bright, 1);
    const bm::AdventurerDef& b = *defs.adventurer_defs()[1];
    EXPECT_EQ(b.title, "Title");
    EXPECT_EQ(b.predecessor, "TYPE_A");
    EXPECT_EQ(b.xp, 100);

    ASSERT_EQ(defs.monster_defs().size(), 2u);
    const bm::MonsterDef& m = *defs.monster_defs()[0];
    EXPECT_EQ(m.name, "Mud Thing");
    EXPECT_EQ(m.xp, 12);
    EXPECT_FALSE(m.subordinate_only);
    // Each SUBORDINATE token appends its chance, id, minimum and maximum to four parallel vectors,
    // in token order.
    EXPECT_EQ(m.subordinate_chances, (std::vector<int32_t>{50, 100}));
    EXPECT_EQ(m.subordinate_ids, (std::vector<std::string>{"TYPE_C", "TYPE_D"}));
    EXPECT_EQ(m.subordinate_min, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(m.subordinate_max, (std::vector<int32_t>{3, 2}));
    EXPECT_TRUE(defs.monster_defs()[1]->subordinate_only);

    // Every definition is in all_defs too, in creation order.
    std::vector<std::string> ids;
    for (const bm::ObjectDef* def : defs.all_defs()) ids.push_back(def->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"GRUB", "BOSS", "TYPE_A", "TYPE_B", "M", "C"}));
    EXPECT_TRUE(error_log_lines().empty());
}

TEST(DefinitionReaders, CharTakesANumberOrTheFirstCharacter) {
    struct Case {
        std::string argument;
        int glyph;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"7", 7},   {"x", 'x'},  {"", 0},       {"107", 107}, {"k", 'k'},  {"263", 7},
        {"-1", '-'}, {" 5", ' '}, {"9lives", 9}, {"\x80", 0x80}, {"\xFF" "12", 0xFF},
    };
    // clang-format on
    for (const Case& c : cases) {
        Definitions defs;
        // An argument starting with a digit is read as a number and keeps its low 8 bits (263 =
        // 256 + 7 gives 7, "9lives" gives 9). Any other argument gives its first byte, unsigned,
        // so "-1" gives '-', " 5" a space and byte 0x80 gives 128; an empty one gives 0.
        defs.read_adventurer_defs({"[ADVENTURER:A][CHAR:" + c.argument + "]"});
        ASSERT_EQ(defs.adventurer_defs().size(), 1u);
        EXPECT_EQ(defs.adventurer_defs()[0]->glyph, c.glyph) << "[CHAR:" << c.argument << "]";
    }
}

TEST(DefinitionReaders, TheFirstKnownObjectKindDecidesTheFile) {
    TempDir dir;
    Definitions defs;
    // OBJECT tokens naming other kinds are passed over; the first known one
    // wins, and the reader then starts again from the first line.
    defs.read_object_file({"[OBJECT:ITEM][KOBOLD:EARLY]", "[OBJECT:KOBOLD][KOBOLD:LATE]", "[OBJECT:MONSTER]"});
    // EARLY on the first line is read thanks to the restart, and the MONSTER token never switches
    // the kind: a file holds one kind.
    ASSERT_EQ(defs.kobold_defs().size(), 2u);
    EXPECT_EQ(defs.kobold_defs()[0]->id, "EARLY");
    EXPECT_TRUE(defs.monster_defs().empty());
    // The later OBJECT tokens stand inside a kobold definition.
    EXPECT_EQ(error_log_lines(), (Lines{"Unrecognized Kobold Token: OBJECT", "Unrecognized Kobold Token: OBJECT"}));

    Definitions none;
    // A bare [OBJECT] and the lower-case "kobold" name no known kind, so the file is passed over
    // and, holding no definition, reports nothing.
    none.read_object_file({"[KOBOLD:A][NAME:x]", "[OBJECT]", "[OBJECT:kobold]", "no tokens at all"});
    EXPECT_TRUE(none.all_defs().empty());
    EXPECT_EQ(error_log_lines().size(), 2u);  // nothing new
}

TEST(DefinitionReaders, UnknownTokensAreReportedOnlyInsideADefinition) {
    TempDir dir;
    Definitions defs;
    // The first line's tokens precede any MONSTER definition and go unreported; inside M, KOBOLD
    // opens no kobold and TITLE is no monster field. Token names are case-sensitive, so "name"
    // leaves the name empty.
    defs.read_object_file({"[OBJECT:MONSTER][KOBOLD:X][TITLE:Sir]", "[MONSTER:M][KOBOLD:X][TITLE:Sir][name:lower]"});
    EXPECT_TRUE(defs.kobold_defs().empty());
    ASSERT_EQ(defs.monster_defs().size(), 1u);
    EXPECT_EQ(defs.monster_defs()[0]->name, "");
    EXPECT_EQ(error_log_lines(), (Lines{"Unrecognized Monster Token: KOBOLD", "Unrecognized Monster Token: TITLE",
                                        "Unrecognized Monster Token: name"}));

    // The kind readers work without an OBJECT line; SUBORDINATE_ONLY and CHAR are not fields of
    // these kinds, so both are reported after the three earlier lines.
    defs.read_adventurer_defs({"[ADVENTURER:A][SUBORDINATE_ONLY]"});
    defs.read_kobold_defs({"[KOBOLD:K][CHAR:k]"});
    Lines lines = error_log_lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "Unrecognized Adventurer Token: SUBORDINATE_ONLY");
    EXPECT_EQ(lines[4], "Unrecognized Kobold Token: CHAR");
}

TEST(DefinitionReaders, FieldsEndAtColonBracketOrLineEnd) {
    TempDir dir;
    struct Case {
        std::string line;
        std::string name;
        int32_t xp;
        int16_t fg, bg, bright;
    };
    const std::vector<Case> cases = {
        // No closing bracket: the field runs to the end of the line.
        {"[KOBOLD:A][NAME:Abc", "Abc", 0, 0, 0, 0},
        // Surplus arguments are skipped as plain text.
        {"[KOBOLD:A][NAME:Abc:def][XP:5:6]", "Abc", 5, 0, 0, 0},
        // A missing argument is read from whatever follows, here swallowing
        // the start of the XP token, whose 5 becomes the bright flag.
        {"[KOBOLD:A][C:3][XP:5]", "", 0, 3, 0, 5},
        // An unknown token's arguments are scanned as plain characters, so
        // a token written inside one is still read.
        {"[KOBOLD:A][WRAP:[NAME:Inner]]", "Inner", 0, 0, 0, 0},
        {"[KOBOLD:A][NAME: spaced out ][XP: 12abc]", " spaced out ", 12, 0, 0, 0},
        {"[KOBOLD:A][NAME:][XP:]", "", 0, 0, 0, 0},
        {"[KOBOLD:A][NAME:first][NAME:second]", "second", 0, 0, 0, 0},
        {"[KOBOLD:A][XP:99999999999]", "", INT32_MAX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Definitions defs;
        // Text fields keep their spaces; a number skips leading spaces and stops at a non-digit ("
        // 12abc" gives 12), an empty one reads 0, an oversized one gives INT32_MAX, and a repeated
        // field keeps its last value.
        defs.read_kobold_defs({c.line});
        ASSERT_EQ(defs.kobold_defs().size(), 1u) << c.line;
        const bm::KoboldDef& def = *defs.kobold_defs()[0];
        EXPECT_EQ(def.id, "A") << c.line;
        EXPECT_EQ(def.name, c.name) << c.line;
        EXPECT_EQ(def.xp, c.xp) << c.line;
        EXPECT_EQ(def.color_fg, c.fg) << c.line;
        EXPECT_EQ(def.color_bg, c.bg) << c.line;
        EXPECT_EQ(def.color_bright, c.bright) << c.line;
    }
    // Only WRAP is reported: the XP token swallowed by C's missing argument is never seen as a
    // token.
    EXPECT_EQ(error_log_lines(), (Lines{"Unrecognized Kobold Token: WRAP"}));
}

// Kobold ranks, adventurer classes and monsters for the query tests.
Definitions query_fixture() {
    Definitions defs;
    // W is defined twice to test duplicates; G, P1 and P2 chain below W. LATE, NEG and CHILD probe
    // the starting-class and signed-xp rules, PUP and IMP the leader rules.
    defs.read_kobold_defs({"[KOBOLD:W][NAME:first W]", "[KOBOLD:W][NAME:second W]", "[KOBOLD:G][PREDECESSOR:W]",
                           "[KOBOLD:S]", "[KOBOLD:P1][PREDECESSOR:G]", "[KOBOLD:P2][PREDECESSOR:G]"});
    defs.read_adventurer_defs({"[ADVENTURER:A][XP:0]", "[ADVENTURER:B][PREDECESSOR:A][XP:10]",
                               "[ADVENTURER:C][PREDECESSOR:B][XP:20]", "[ADVENTURER:LATE][XP:1]",
                               "[ADVENTURER:NEG][XP:-5]", "[ADVENTURER:CHILD][PREDECESSOR:NEG][XP:-10]"});
    defs.read_monster_defs({"[MONSTER:RAT][XP:3]", "[MONSTER:PUP][XP:1][SUBORDINATE_ONLY]", "[MONSTER:OGRE][XP:70]",
                            "[MONSTER:IMP][XP:-2]"});
    return defs;
}

std::vector<std::string> ids_of_all_picks(const Definitions& defs,
                                          const bm::ObjectDef* (*pick)(const Definitions&, bm::RandomGenerator&),
                                          size_t count) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < count; ++i) {
        // Draw i of count gives the i-th match, so with count set to the number of matches the
        // result lists every candidate in registry order; a null pick shows as "none".
        bm::RandomGenerator random = scripted_random({{static_cast<uint32_t>(i), static_cast<uint32_t>(count)}});
        const bm::ObjectDef* def = pick(defs, random);
        ids.push_back(def ? def->id : "none");
    }
    return ids;
}

TEST(DefinitionQueries, FindTakesTheFirstExactMatch) {
    Definitions defs = query_fixture();
    ASSERT_NE(defs.find_kobold_def("W"), nullptr);
    EXPECT_EQ(defs.find_kobold_def("W")->name, "first W");
    EXPECT_EQ(defs.find_kobold_def("w"), nullptr);
    EXPECT_EQ(defs.find_kobold_def(""), nullptr);
    EXPECT_EQ(defs.find_adventurer_def("C")->xp, 20);
    EXPECT_EQ(defs.find_adventurer_def("RAT"), nullptr);
    EXPECT_EQ(defs.find_monster_def("OGRE")->xp, 70);
    EXPECT_EQ(defs.find_monster_def("A"), nullptr);
}

TEST(DefinitionQueries, PicksChooseAmongMatchesInRegistryOrder) {
    Definitions defs = query_fixture();
    auto first_kobold = [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
        return d.pick_first_kobold_def(r);
    };
    // W, W and S have no predecessor; the duplicate W is a candidate of its own.
    EXPECT_EQ(ids_of_all_picks(defs, first_kobold, 3), (std::vector<std::string>{"W", "W", "S"}));
    auto next_of_g = [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
        return d.pick_next_kobold_def("G", r);
    };
    EXPECT_EQ(ids_of_all_picks(defs, next_of_g, 2), (std::vector<std::string>{"P1", "P2"}));
    // Starting classes need an empty predecessor and xp of at most 0.
    auto first_adventurer = [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
        return d.pick_first_adventurer_def(r);
    };
    // LATE has no predecessor but xp 1, above 0, so it is left out.
    EXPECT_EQ(ids_of_all_picks(defs, first_adventurer, 2), (std::vector<std::string>{"A", "NEG"}));
    // Leaders: xp within the budget, never subordinate-only.
    auto leader_of_3 = [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
        return d.pick_party_leader_def(3, r);
    };
    // With a budget of 3, RAT (3) and IMP (-2) qualify; OGRE (70) is over it and PUP is
    // subordinate-only.
    EXPECT_EQ(ids_of_all_picks(defs, leader_of_3, 2), (std::vector<std::string>{"RAT", "IMP"}));
}

TEST(DefinitionQueries, OneDrawPerPickAndNoneWithoutAMatch) {
    Definitions defs = query_fixture();
    struct Case {
        const char* what;
        const bm::ObjectDef* (*pick)(const Definitions&, bm::RandomGenerator&);
        int draws;
    };
    const std::vector<Case> cases = {
        {"first kobold",
         [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
             return d.pick_first_kobold_def(r);
         },
         1},
        {"next of S",
         [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
             return d.pick_next_kobold_def("S", r);
         },
         0},
        {"next of missing",
         [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
             return d.pick_next_adventurer_def("X", 1000, r);
         },
         0},
        {"leader below every xp",
         [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
             return d.pick_party_leader_def(-3, r);
         },
         0},
        {"leader, large budget",
         [](const Definitions& d, bm::RandomGenerator& r) -> const bm::ObjectDef* {
             return d.pick_party_leader_def(1000, r);
         },
         1},
    };
    for (const Case& c : cases) {
        bm::RandomGenerator random = scripted_random({});
        const bm::ObjectDef* def = c.pick(defs, random);
        // A pick draws once when something matches, else not at all: no kobold follows S, no
        // adventurer X exists, and every leader's xp exceeds -3, IMP's -2 being the lowest.
        EXPECT_EQ(def != nullptr, c.draws == 1) << c.what;
        EXPECT_EQ(random.position(), c.draws) << c.what;
    }

    Definitions empty;
    bm::RandomGenerator random = scripted_random({});
    // An empty Definitions answers null to every query and draws nothing.
    EXPECT_EQ(empty.pick_first_kobold_def(random), nullptr);
    EXPECT_EQ(empty.pick_first_adventurer_def(random), nullptr);
    EXPECT_EQ(empty.pick_party_leader_def(INT32_MAX, random), nullptr);
    EXPECT_EQ(empty.find_kobold_def("W"), nullptr);
    EXPECT_EQ(random.position(), 0);
}

// The caller's promotion loop: climb while a successor's xp is within reach.
std::string promote(const Definitions& defs, std::string id, int32_t score) {
    bm::RandomGenerator random = scripted_random({});
    while (const bm::AdventurerDef* next = defs.pick_next_adventurer_def(id, score, random)) id = next->id;
    return id;
}

TEST(DefinitionQueries, AdventurerPromotionClimbsAsFarAsTheScoreReaches) {
    Definitions defs = query_fixture();
    // From A with 25, B (10) and C (20) are both reached; with 15 only B, with 9 neither; 20 shows
    // that xp equal to the score is reached.
    EXPECT_EQ(promote(defs, "A", 25), "C");
    EXPECT_EQ(promote(defs, "A", 15), "B");
    EXPECT_EQ(promote(defs, "A", 9), "A");
    EXPECT_EQ(promote(defs, "A", 20), "C");
    // The comparison is signed.
    EXPECT_EQ(promote(defs, "NEG", -10), "CHILD");
    // CHILD's xp of -10 is reached by -10 but not by -11.
    EXPECT_EQ(promote(defs, "NEG", -11), "NEG");
}

TEST(LoadObjectFiles, ReadsEveryFileInByteOrderOfNames) {
    TempDir dir;
    dir.write("data/objects/b_kobolds.txt", "[OBJECT:KOBOLD]\n[KOBOLD:SAME][NAME:from b]\n");
    dir.write("data/objects/a_kobolds.txt", "[OBJECT:KOBOLD]\r\n[KOBOLD:SAME][NAME:from a]\r\n");
    dir.write("data/objects/Z_monsters", "[OBJECT:MONSTER]\n[MONSTER:Z][XP:4]\n");
    dir.write("data/objects/notes.txt", "Just words, no kind.\n[KOBOLD:NOT_READ]\n");
    dir.write("data/objects/sub/inner.txt", "[OBJECT:KOBOLD][KOBOLD:NESTED]\n");
    dir.write("data/objects/empty.txt", "");

    // Files go in byte order of names: Z_monsters, a_kobolds.txt, b_kobolds.txt. No extension is
    // needed, CRLF line ends leave no carriage return in "from a", notes.txt names no known kind
    // and is skipped, sub is not entered, and the empty file adds nothing.
    Definitions defs;
    defs.load_object_files();
    std::vector<std::string> order;
    for (const bm::ObjectDef* def : defs.all_defs()) order.push_back(def->id);
    // 'Z' sorts before lower-case letters in byte order.
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "SAME", "SAME"}));
    // Both files define SAME; find returns the one read first, from a_kobolds.txt.
    EXPECT_EQ(defs.find_kobold_def("SAME")->name, "from a");
    EXPECT_EQ(defs.find_kobold_def("NESTED"), nullptr);
    EXPECT_TRUE(error_log_lines().empty());
}

TEST(LoadObjectFiles, MissingFolderLoadsNothingQuietly) {
    TempDir dir;
    Definitions defs;
    defs.load_object_files();
    EXPECT_TRUE(defs.all_defs().empty());
    // A missing folder leaves no error log file behind.
    EXPECT_FALSE(std::filesystem::exists(bm::ERROR_LOG_PATH));
}

TEST(LoadObjectFiles, HostileFilesEndLoadingWithoutHarm) {
    TempDir dir;
    // 100,000 lines, each a definition with one unknown token: only the
    // first 10,000 lines are looked at.
    std::string many = "[OBJECT:KOBOLD]\n";
    for (int i = 0; i < 100000; ++i) many += "[KOBOLD:K" + std::to_string(i) + "][JUNK:" + std::to_string(i) + "]\n";
    dir.write("data/objects/a_many.txt", many);
    // A megabyte name without a closing bracket, then a megabyte of '['.
    std::string huge = "[OBJECT:ADVENTURER]\n[ADVENTURER:BIG][NAME:" + std::string(1 << 20, 'n') + "\n" +
                       std::string(1 << 20, '[') + "\n[XP:5\n[CHAR:\n";
    dir.write("data/objects/b_huge.txt", huge);
    // Binary bytes, NULs included, around a known kind.
    std::string binary = "[OBJECT:MONSTER]\n[MONSTER:BIN]";
    uint32_t x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        binary.push_back(static_cast<char>(x >> 24));
    }
    dir.write("data/objects/c_binary.bin", binary);

    Definitions defs;
    defs.load_object_files();

    // The first of the 10,000 lines looked at is the OBJECT token, so 9,999 definitions load, K0
    // to K9998; the limit is per file, as the later files still load.
    EXPECT_EQ(defs.kobold_defs().size(), 9999u);
    EXPECT_EQ(defs.kobold_defs().back()->id, "K9998");
    ASSERT_EQ(defs.adventurer_defs().size(), 1u);
    const bm::AdventurerDef& big = *defs.adventurer_defs()[0];
    // The unclosed NAME runs to its line's end, a full megabyte; the unclosed XP still reads 5,
    // and the empty CHAR gives 0.
    EXPECT_EQ(big.name, std::string(1 << 20, 'n'));
    EXPECT_EQ(big.xp, 5);
    EXPECT_EQ(big.glyph, 0);
    ASSERT_GE(defs.monster_defs().size(), 1u);
    EXPECT_EQ(defs.monster_defs()[0]->id, "BIN");

    Lines log = error_log_lines();
    ASSERT_GE(log.size(), 9999u);
    for (size_t i = 0; i < 9999; ++i) ASSERT_EQ(log[i], "Unrecognized Kobold Token: JUNK") << i;
    // The megabyte of '[' reads as one unknown token name running to the
    // line's end.
    ASSERT_GE(log.size(), 10000u);
    EXPECT_EQ(log[9999], "Unrecognized Adventurer Token: " + std::string((1 << 20) - 1, '['));
}

TEST(LoadObjectFiles, ReportsPerFileAreCapped) {
    TempDir dir;
    // One line of about a megabyte: the KOBOLD token, then "[Z]" repeated until 1 << 20
    // characters, far more unknown tokens than the cap.
    std::string line = "[KOBOLD:K]";
    while (line.size() < (1 << 20)) line += "[Z]";
    dir.write("data/objects/noisy.txt", "[OBJECT:KOBOLD]\n" + line + "\n");
    Definitions defs;
    defs.load_object_files();
    EXPECT_EQ(defs.kobold_defs().size(), 1u);
    Lines log = error_log_lines();
    // Reports stop at 10,000 for the file while the definition itself is kept.
    EXPECT_EQ(log.size(), 10000u);
    EXPECT_EQ(log.back(), "Unrecognized Kobold Token: Z");
}

}  // namespace
