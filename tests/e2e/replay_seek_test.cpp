// Seeking in the replay viewer lands on exactly the screen that playing
// forward to the same turn shows: back from the end, back across a resumed
// game's start, to turn 0, and to the end again; whether the viewer goes
// back from a keyframe or from the start; in the guided interface too.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "record/play_data.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/recorded_run.h"
#include "support/run_game.h"
#include "support/scripted_viewer.h"

namespace {

using test_support::go_to_turn;
using test_support::ScriptedViewer;
using Cells = std::vector<platform::Cell>;

constexpr int KEY_END = 35, KEY_LEFT = 37, KEY_ESCAPE = 27;

std::string read_whole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string paused_at(uint32_t turn) { return " Turn " + std::to_string(turn) + " x1 PAUSED"; }

// A game of 40 turns, kept with Save/Quit and resumed for 30 more; then
// waits for adventurers.
const uint32_t TURNS_BEFORE_SAVE = 40;

std::string script() {
    std::string text = "frames 1\nclick 38 18\nframes 2\ntext Seeker\nkey ENTER\nframes 12\n";
    for (uint32_t i = 0; i < TURNS_BEFORE_SAVE; ++i) text += "key 5\nframes 1\n";
    text += "key F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\nclick 38 18\nframes 3\n";
    for (int i = 0; i < 30; ++i) text += "key 5\nframes 1\n";
    for (int i = 0; i < 20; ++i) text += "key W\nframes 2\n";
    return text;
}

// Plays the recording in the viewer through `steps`, answering the cells
// shown as each step after the first is reached.
// `keyframe_turns` 0 keeps no keyframes: every seek back plays from turn 0.
std::vector<Cells> watch(const bm::record::Recording& recording, std::vector<ScriptedViewer::Step> steps,
                         uint32_t keyframe_turns = 0) {
    const size_t leaving = steps.size();
    steps.push_back({"", {KEY_ESCAPE}});
    std::vector<Cells> seen;
    ScriptedViewer viewer(std::move(steps));
    viewer.reached = [&seen, leaving](size_t index, const Cells& shown) {
        if (index > 0 && index < leaving) seen.push_back(shown);
    };
    bm::play_recording(viewer, recording, true, nullptr, false, keyframe_turns);
    EXPECT_TRUE(viewer.finished()) << "the viewer ended at: " << viewer.status();
    return seen;
}

// Records `script` played headless and reads the recording back for the viewer.
void record_and_read(const std::string& script, bm::record::Recording& recording) {
    std::ofstream("game.script", std::ios::binary) << script;
    ASSERT_EQ(test_support::exit_status(test_support::run_shell_command(
                  test_support::game_command(std::string("--headless --script game.script --record game.bmrec >") +
                                             test_support::NULL_DEVICE + " 2>&1"))),
              0);
    bm::record::Header header;
    size_t body = 0;
    ASSERT_EQ(bm::record::decode_header(read_whole("game.bmrec"), header, body), bm::record::HeaderStatus::Read);
    ASSERT_EQ(bm::record::read_recording("game.bmrec", header.game_version, recording), "");
}

// The recording's last turn, as the viewer's end shows it.
uint32_t last_turn(const bm::record::Recording& recording) {
    uint32_t last = 0;
    bm::record::EventDecoder decoder(recording.bytes, recording.body_at, recording.end);
    bm::record::Event event;
    while (decoder.next(event) == bm::record::EventDecoder::Result::Event)
        if (event.kind == bm::record::EventKind::Check) last = event.turn;
    return last;
}

// Each turn of `turns` (ascending, the last one the recording's last but
// one) shown by playing forward to it without keyframes; then, for each
// spacing of keyframes, sought back to from the end one by one, newest
// first, to the end again, one turn back from there and on to the end: each
// shows what playing forward showed, and the end what the end showed.
void check_seeks(const bm::record::Recording& recording, const std::vector<uint32_t>& turns,
                 const std::vector<uint32_t>& spacings) {
    const uint32_t last = last_turn(recording);
    ASSERT_EQ(turns.back(), last - 1);
    const std::string at_end = " Turn " + std::to_string(last) + " x1 End of the recording";
    std::vector<Cells> forward;
    for (uint32_t turn : turns) {
        const auto shown = watch(recording, {{"", go_to_turn(turn)}, {paused_at(turn), {}}});
        ASSERT_EQ(shown.size(), 1u) << turn;
        forward.push_back(shown[0]);
    }
    // Turn 0 is the game's first screen, not an empty one.
    bool drawn = false;
    for (size_t i = 0; i < forward[0].size(); ++i)
        drawn |= i % 25 != 24 && forward[0][i].glyph != ' ' && forward[0][i].glyph != 0;
    EXPECT_TRUE(drawn) << "turn 0 shows nothing";
    const auto end = watch(recording, {{"", {KEY_END}}, {at_end, {}}});
    ASSERT_EQ(end.size(), 1u);

    std::vector<ScriptedViewer::Step> back = {{"", {KEY_END}}, {at_end, go_to_turn(turns.back())}};
    for (size_t i = turns.size(); i-- > 0;)
        back.push_back({paused_at(turns[i]), i > 0 ? go_to_turn(turns[i - 1]) : std::vector<int>{KEY_END}});
    back.push_back({at_end, {KEY_LEFT}});
    back.push_back({paused_at(last - 1), {KEY_END}});
    back.push_back({at_end, {}});
    for (uint32_t spacing : spacings) {
        SCOPED_TRACE("a keyframe every " + std::to_string(spacing) + " turns");
        const auto seen = watch(recording, back, spacing);
        ASSERT_EQ(seen.size(), turns.size() + 4);
        EXPECT_EQ(seen[0], end[0]) << "the end";
        for (size_t i = 0; i < turns.size(); ++i) EXPECT_EQ(seen[turns.size() - i], forward[i]) << "turn " << turns[i];
        EXPECT_EQ(seen[turns.size() + 1], end[0]) << "the end again";
        EXPECT_EQ(seen[turns.size() + 2], forward.back()) << "one turn back from the end";
        EXPECT_EQ(seen[turns.size() + 3], end[0]) << "on from there to the end";
    }
}

TEST(ReplaySeek, EverySeekShowsWhatPlayingForwardShows) {
    test_support::GameSandbox sandbox;
    bm::record::Recording recording;
    ASSERT_NO_FATAL_FAILURE(record_and_read(script(), recording));
    const uint32_t last = last_turn(recording);
    ASSERT_GT(last, TURNS_BEFORE_SAVE + 30);
    // Keyframes every turn, and every 7 and 40: a turn straight after a
    // keyframe (41), keyframes in both games, a seek from the second game
    // to a keyframe of the first.
    check_seeks(
        recording,
        {0, 1, 8, TURNS_BEFORE_SAVE - 1, TURNS_BEFORE_SAVE, TURNS_BEFORE_SAVE + 1, TURNS_BEFORE_SAVE + 15, last - 1},
        {0, 1, 7, 40});
}

TEST(ReplaySeek, TheGuidedInterfaceSeeksToWhatPlayingForwardShows) {
    test_support::GameSandbox sandbox;
    sandbox.set_guided_interface(true);
    std::string text = "frames 1\nkey ENTER\nframes 2\ntext Seeker\nkey ENTER\nframes 12\n";
    for (int i = 0; i < 50; ++i) text += "key 5\nframes 1\n";
    // A wait for adventurers long enough for two messages; the end shows
    // the history of messages, all that going back kept of it.
    text += "key W\nframes 400\nkey M\nframes 3\n";
    bm::record::Recording recording;
    ASSERT_NO_FATAL_FAILURE(record_and_read(text, recording));
    const uint32_t last = last_turn(recording);
    ASSERT_GT(last, 300u);
    check_seeks(recording, {0, 6, 7, 8, 30, 200, 201, 250, last - 1}, {1, 7, 40});
}

// A recording whose game ends with its recorded Quit (Save/Quit, then Quit
// on the title) is held at its last frame with "End of the recording",
// whether it is played out or sought to with End, and going back from there
// still works; only the viewer's Escape leaves.
TEST(ReplaySeek, TheRecordedQuitHoldsTheEndUntilTheViewerLeaves) {
    test_support::GameSandbox sandbox;
    std::string script = "frames 1\nclick 38 18\nframes 2\ntext Quitter\nkey ENTER\nframes 12\n";
    for (int i = 0; i < 6; ++i) script += "key 5\nframes 1\n";
    script += "key F10\nframes 2\nkey 2\nframes 1\nkey 2\nframes 1\nkey ENTER\nframes 3\nclick 38 22\nframes 3\n";
    bm::record::Recording recording;
    ASSERT_NO_FATAL_FAILURE(record_and_read(script, recording));
    const std::string at_end = " Turn 6 x1 End of the recording";
    for (const bool played_out : {true, false}) {
        SCOPED_TRACE(played_out ? "played out" : "End");
        ScriptedViewer viewer({{"", played_out ? std::vector<int>{} : std::vector<int>{KEY_END}},
                               {at_end, {KEY_LEFT}},
                               {paused_at(5), {KEY_END}},
                               {at_end, {KEY_ESCAPE}}});
        bm::play_recording(viewer, recording, true, nullptr);
        EXPECT_TRUE(viewer.finished()) << "the viewer ended at: " << viewer.status();
    }
}

}  // namespace
