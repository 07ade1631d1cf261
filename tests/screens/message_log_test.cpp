// The message log counts the same event again before the line starts
// afresh: one message, its count in words, in the line and the history.

#include "screens/message_log.h"

#include <gtest/gtest.h>

#include "world/world_fixture.h"

namespace {

using bm::EventKind;
using bm::GameEvent;

// Builds an event with count 0 and empty text unless given; kobold and adventurer are indexes, -1
// for none.
GameEvent event(EventKind kind, int32_t kobold, int32_t adventurer, int32_t count = 0, std::string text = "") {
    GameEvent made;
    made.kind = kind;
    made.kobold = kobold;
    made.adventurer = adventurer;
    made.count = count;
    made.text = std::move(text);
    return made;
}

TEST(MessageLogCounts, RepeatsInOneLineAreOneCountedMessage) {
    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    // Only Brom is named; the other two keep the names the world gives them, so their lines are
    // built with full_name.
    const int32_t brom = world.new_adventurer().id, ilse = world.new_adventurer().id, odo = world.new_adventurer().id;
    world.find_adventurer(brom)->name = "Brom";
    const std::string brom_name = world.find_adventurer(brom)->full_name();
    // Arrivals add their counts across frames, 1 + 1 + 1 giving Three and 3 + 2 giving Five in two
    // parties, while one party keeps its own wording; kobold index 2 reads as Kobold #3, and Brom
    // seen twice with Ilse counts as two adventurers.
    const struct {
        const char* what;
        std::vector<std::vector<GameEvent>> frames;  // events taken frame by frame, one line
        std::vector<std::string> line;
    } cases[] = {
        {"single arrivals, over frames",
         {{event(EventKind::PartyArrives, -1, -1, 1)},
          {event(EventKind::PartyArrives, -1, -1, 1)},
          {event(EventKind::PartyArrives, -1, -1, 1)}},
         {"Three adventurers come into the cave."}},
        {"parties",
         {{event(EventKind::PartyArrives, -1, -1, 3), event(EventKind::PartyArrives, -1, -1, 2)}},
         {"Five adventurers come into the cave, in two parties."}},
        {"one party stays as it was",
         {{event(EventKind::PartyArrives, -1, -1, 4)}},
         {"A party of 4 adventurers comes into the cave."}},
        {"spotting one kobold",
         {{event(EventKind::AdventurerTargets, 2, brom), event(EventKind::AdventurerTargets, 2, ilse),
           event(EventKind::AdventurerTargets, 5, odo), event(EventKind::AdventurerTargets, 2, brom)}},
         {"Two adventurers have seen Kobold #3 and hunt it.",
          world.find_adventurer(odo)->full_name() + " has seen Kobold #6 and hunts it."}},
        {"dodges",
         {{event(EventKind::AdventurerDodges, 0, brom, 0, "bug")},
          {event(EventKind::AdventurerDodges, 0, brom, 0, "bug")},
          {event(EventKind::AdventurerDodges, 0, brom, 0, "bug")}},
         {brom_name + " dodges the bug three times."}},
        {"anything else said again",
         {{event(EventKind::PitEscaped, 0, brom), event(EventKind::PitEscaped, 0, brom)}},
         {brom_name + " climbs out of the pit alive. (twice)"}},
        {"in the order they first happened",
         {{event(EventKind::KoboldPicksUp, 0, -1, 0, "bug"), event(EventKind::KoboldSelected, 0, -1),
           event(EventKind::KoboldDrops, 0, -1, 0, "bug"), event(EventKind::KoboldSelected, 0, -1)}},
         {"Kobold #1 picks up the bug.", "Kobold #1 is selected. (twice)", "Kobold #1 drops the bug."}},
    };
    // One world is shared, but each case gets a new log, so counts never run from one case into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bm::MessageLog log;
        for (const auto& frame : c.frames) {
            // Each frame's events replace the world's list before take_events reads it.
            world.events = frame;
            log.take_events(world);
        }
        EXPECT_EQ(log.line(), c.line);
        std::vector<std::string> history;
        for (const bm::LoggedMessage& message : log.history()) history.push_back(message.text);
        EXPECT_EQ(history, c.line) << "the history says it the same way";
        // A new line starts the count afresh.
        log.clear_line();
        world.events = c.frames.front();
        log.take_events(world);
        // The repeated first frame adds new history entries instead of raising old counts, so the
        // history grows by exactly the new line's size.
        EXPECT_EQ(log.history().size(), c.line.size() + log.line().size());
    }
}

TEST(MessageLogCounts, AnEndlessWaitKeepsTheLineBoundedAndCountsTheRest) {
    bm::MessageLog log;
    // Fifty more distinct messages than the line holds: the line keeps LINE_LIMIT, counts 50 over,
    // and the history keeps all of them.
    const size_t told = bm::MessageLog::LINE_LIMIT + 50;
    for (size_t i = 0; i < told; ++i) log.add("Message " + std::to_string(i) + ".");
    EXPECT_EQ(log.line().size(), bm::MessageLog::LINE_LIMIT);
    EXPECT_EQ(log.line_overflow(), 50);
    EXPECT_EQ(log.history().size(), told);
    // The full line still counts its own repeats, after the history has let
    // their entry go.
    for (size_t i = 0; i < bm::MessageLog::HISTORY_LIMIT; ++i) log.add("Filler " + std::to_string(i) + ".");
    // Message 0 is still first in the full line, so this repeat raises its count there, while the
    // history, already at HISTORY_LIMIT, holds no earlier entry to match.
    log.add("Message 0.");
    EXPECT_EQ(log.line().front(), "Message 0. (twice)");
    EXPECT_EQ(log.history().size(), bm::MessageLog::HISTORY_LIMIT);
}

}  // namespace

// One busy turn: the line shows the losses and wins first, in their
// colours, and the kobold's own doings last; the history keeps the order
// in which it all happened.
TEST(MessageLogOutcomes, TheWeightiestComeFirstInTheirColours) {
    test_support::WorldFixture fixture;
    bm::World& world = fixture.world;
    const int32_t odo = world.new_adventurer().id;
    world.find_adventurer(odo)->name = "Odo";
    const std::string name = world.find_adventurer(odo)->full_name();
    // Listed in the order they happen; kobold indexes 0 to 3 read as Kobold #1 to #4.
    world.events = {
        event(EventKind::KoboldThrows, 0, odo, 0, "bug"), event(EventKind::AdventurerDodges, 0, odo, 0, "bug"),
        event(EventKind::KoboldPicksUp, 1, -1, 0, "bug"), event(EventKind::PitSprings, 2, odo),
        event(EventKind::AdventurerDies, 2, odo),         event(EventKind::KoboldPromoted, 2, -1),
        event(EventKind::AdventurerKills, 3, odo),        event(EventKind::PartyArrives, -1, -1, 1)};
    bm::MessageLog log;
    log.take_events(world);
    using Tone = bm::MessageTone;
    // The kill leads, the pit and promotion lines follow, the arrival comes after them though it
    // also shows as Danger, and the kobold's own doings close the line.
    const std::vector<std::pair<std::string, Tone>> expected = {
        {name + " kills Kobold #4!", Tone::Danger},
        {name + " dies in the pit Kobold #3 covered!", Tone::Success},
        {name + " never saw this pit open and falls into it!", Tone::Success},
        {"Kobold #3 is promoted to a new rank!", Tone::Success},
        {"An adventurer comes into the cave.", Tone::Danger},
        {name + " dodges the bug.", Tone::Neutral},
        {"Kobold #1 throws the bug at " + name + ".", Tone::Neutral},
        {"Kobold #2 picks up the bug.", Tone::Neutral},
    };
    // Sizes must match first so the loop never indexes past the line.
    ASSERT_EQ(log.line().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.line()[i], expected[i].first);
        EXPECT_EQ(log.line_tone(i), expected[i].second) << expected[i].first;
    }
    // The history instead starts with the throw and ends with the arrival, the first and last
    // events given.
    EXPECT_EQ(log.history().front().text, "Kobold #1 throws the bug at " + name + ".");
    EXPECT_EQ(log.history().back().text, "An adventurer comes into the cave.");
}
