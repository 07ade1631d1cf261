// The account kept beside the save: read back as written, and anything else
// at its path (cut short, counts it cannot hold, another save's, a folder, a
// FIFO) refused without reading past the file or allocating for its counts.

#include "persist/game_account.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "persist/compressed_file.h"
#include "persist_fixture.h"
#include "support/temp_dir.h"

namespace {

using bm::CompressedFile;
using bm::GameAccount;
using test_support::TempDir;

// The print ties an account to one save: loading with PRINT + 1 is refused. head writes it as two
// i32 halves, low first: 0x90abcdef, then 0x12345678.
constexpr uint64_t PRINT = 0x1234567890abcdefull;
const std::string PATH = "save.dat.account";

// Each killer is {adventurer, kobolds, told_as} and each history entry is {turn, text}. The last
// entry, at turn 274, has empty text, so an empty string must survive the round trip.
GameAccount sample() {
    GameAccount account;
    account.turns = 274;
    account.slain_by_critters = 3;
    account.slain_by_pits = 2;
    account.promotions = 4;
    account.killers = {{7, 2, "Odo, Knight"}, {9, 1, "Ilse, Hedge Wizard"}};
    account.history = {{0, "Keep kobolds alive."}, {12, "Odo, Knight kills Kobold #3!"}, {274, ""}};
    return account;
}

// Writes the plain fields a test gives, as the account's own writer would lay them out.
void write_plain(const std::function<void(CompressedFile&)>& fields) {
    // An ASSERT failing here returns only from write_plain; the case then goes on and checks
    // whatever file was left.
    CompressedFile file(test_support::no_failure());
    ASSERT_TRUE(file.open(PATH, false));
    fields(file);
    file.flush();
    ASSERT_TRUE(file.close());
}

// Lays out everything before the killer count: the version, the print's two halves, then four i32
// values of 1. Each case appends its counts after these.
void head(CompressedFile& file) {
    file.write_i32(bm::ACCOUNT_FORMAT_VERSION);
    file.write_i32(static_cast<int32_t>(PRINT & 0xffffffffu));
    file.write_i32(static_cast<int32_t>(PRINT >> 32));
    for (int i = 0; i < 4; ++i) file.write_i32(1);
}

TEST(GameAccount, ReadsBackWhatWasWrittenForItsOwnSaveOnly) {
    TempDir dir;
    const GameAccount written = sample();
    ASSERT_TRUE(bm::save_account(written, PRINT, PATH, test_support::no_failure()));
    const auto read = bm::load_account(PATH, PRINT);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->turns, 274);
    EXPECT_EQ(read->slain_by_critters, 3);
    EXPECT_EQ(read->slain_by_pits, 2);
    EXPECT_EQ(read->promotions, 4);
    ASSERT_EQ(read->killers.size(), 2u);
    EXPECT_EQ(read->killers[1].adventurer, 9);
    EXPECT_EQ(read->killers[1].kobolds, 1);
    EXPECT_EQ(read->killers[1].told_as, "Ilse, Hedge Wizard");
    ASSERT_EQ(read->history.size(), 3u);
    EXPECT_EQ(read->history[1].turn, 12);
    EXPECT_EQ(read->history[1].text, "Odo, Knight kills Kobold #3!");
    std::string problem;
    EXPECT_FALSE(bm::load_account(PATH, PRINT + 1, &problem));
    EXPECT_EQ(problem, "it was written with another save");
    // None there is no problem to tell.
    std::filesystem::remove(PATH);
    // A missing file is refused with no reason: the loader must clear a problem the caller had
    // set, here "unset".
    problem = "unset";
    EXPECT_FALSE(bm::load_account(PATH, PRINT, &problem));
    EXPECT_EQ(problem, "");
}

TEST(GameAccount, AnythingButAWholeAccountIsRefused) {
    // Far more killers than the few bytes that follow could hold. The loader must refuse from the
    // size of the file, not reserve room for two billion entries.
    constexpr int32_t HUGE_COUNT = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"cut short in its killers",
         [] {
             write_plain([](CompressedFile& f) {
                 head(f);
                 // Two killers announced, but only the first field of the first (7) is written
                 // before the file ends.
                 f.write_i32(2);
                 f.write_i32(7);
             });
         }},
        {"a killer count past the file",
         [] {
             write_plain([](CompressedFile& f) {
                 head(f);
                 f.write_i32(HUGE_COUNT);
             });
         }},
        {"a negative message count",
         [] {
             write_plain([](CompressedFile& f) {
                 head(f);
                 f.write_i32(0);
                 f.write_i32(-1);
             });
         }},
        {"more messages than a history holds",
         [] {
             write_plain([](CompressedFile& f) {
                 head(f);
                 f.write_i32(0);
                 // Every one of the 501 messages is well formed (turn i, text "x"), so only the
                 // count can make this file fail.
                 f.write_i32(501);
                 for (int i = 0; i < 501; ++i) f.write_i32(i), f.write_string("x");
             });
         }},
        {"bytes after its end",
         [] {
             write_plain([](CompressedFile& f) {
                 head(f);
                 f.write_i32(0);
                 f.write_i32(0);
                 // Both counts are zero, so the account is complete; the single extra byte must
                 // still fail it.
                 f.write_u8(1);
             });
         }},
        {"another version", [] { write_plain([](CompressedFile& f) { f.write_i32(10001); }); }},
        {"not compressed at all", [] { std::ofstream(PATH) << "plain text"; }},
        {"a folder", [] { std::filesystem::create_directory(PATH); }},
#ifndef _WIN32
        {"a FIFO", [] { ASSERT_EQ(mkfifo(PATH.c_str(), 0600), 0); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh TempDir, so a folder or FIFO made at PATH by one case is gone
        // before the next case writes there.
        TempDir dir;
        c.make();
        std::string problem;
        EXPECT_FALSE(bm::load_account(PATH, PRINT, &problem));
        // Every refusal here carries a reason, unlike a missing file, which leaves the problem
        // empty.
        EXPECT_NE(problem, "");
    }
}

}  // namespace
