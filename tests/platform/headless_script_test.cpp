/*
 * Runs command scripts through the headless back end and checks what comes out: the messages it
 * queues, the frame, attribute and sound dumps it writes, its error text and its exit status. Each
 * test builds its script as a string and hands it to play, which drives the platform as the shell
 * does until the ScriptEnded message arrives.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

using platform::HeadlessPlatform;
using platform::Message;
using platform::MessageKind;

// Only ENTER names a key here: the real token table belongs to the interface.
bool resolve_enter(const std::string& token, int& key, bool& shift) {
    // Any other token fails, so every other key token in a script is reported as unknown.
    if (token != "ENTER") return false;
    key = core::VKEY_RETURN;
    shift = false;
    return true;
}

struct ScriptRun {
    std::vector<Message> messages;  // up to the end of the session
    std::string error;
    int status = 0;
    std::string dumps;
};

// Plays a script the way the shell would: take messages while there are
// any, run a frame when there are none.
ScriptRun play(const std::string& script) {
    // The dump file is opened by a relative name and read back through dir.
    test_support::TempDir dir;
    ScriptRun run;
    {
        HeadlessPlatform headless(script, std::fopen("dumps.txt", "wb"), true, 1, resolve_enter);
        // The guard caps the loop at 1000 turns, so a script that never ends makes the test fail
        // instead of hanging.
        for (int guard = 0; guard < 1000; ++guard) {
            Message message;
            if (!headless.peek_message(message)) {
                // With no message queued, a frame runs, and that is what lets the script move on
                // to its next command.
                headless.frame_started();
                continue;
            }
            run.messages.push_back(message);
            if (message.kind == MessageKind::ScriptEnded) break;
        }
        run.error = headless.script_error();
        // As the tests below show, this is 0 after a clean run and 2 after any script error.
        run.status = headless.exit_status(0);
    }
    run.dumps = dir.read("dumps.txt");
    return run;
}

TEST(HeadlessScript, EveryCommandRunsWithoutError) {
    const ScriptRun run = play(
        "# every command once\n\nkey ENTER\ntext aB1 \ncaps on\ncaps off\npointer 0 0\npointer off\n"
        "press\nrelease\nclick 79 24\nclose\nframes 2\ndump\ndump-attrs\nsounds\n");
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.back().kind, MessageKind::ScriptEnded);
    EXPECT_NE(run.dumps.find("=== frame 3 ===\n"), std::string::npos) << run.dumps;
    EXPECT_NE(run.dumps.find("=== attrs 3 ===\n"), std::string::npos);
    EXPECT_NE(run.dumps.find("=== sounds 3 ===\n"), std::string::npos);
}

TEST(HeadlessScript, TextTypesLettersDigitsAndSpaces) {
    // Only the upper-case Z is sent with shift state 1. Digits and the space are sent unshifted.
    const ScriptRun run = play("text aZ0 \n");
    std::vector<std::pair<int, int>> presses;
    for (const Message& message : run.messages)
        if (message.kind == MessageKind::KeyDown) presses.emplace_back(message.key, message.shift_state);
    const std::vector<std::pair<int, int>> expected = {
        {core::VKEY_A, 0}, {core::VKEY_Z, 1}, {core::VKEY_0, 0}, {core::VKEY_SPACE, 0}};
    EXPECT_EQ(presses, expected);
}

// The script names cells, and so does the back end: the shell knows the
// viewport they lie in.
TEST(HeadlessScript, PointerNamesItsCell) {
    struct Case {
        const char* script;
        int x, y;
    };
    for (const Case& c :
         {Case{"pointer 0 0\n", 0, 0}, Case{"pointer 79 24\n", 79, 24}, Case{"click 40 12\n", 40, 12}}) {
        const ScriptRun run = play(c.script);
        ASSERT_FALSE(run.messages.empty()) << c.script;
        // Pointer and click commands both begin with a PointerCell message giving the script's
        // column and row unchanged.
        EXPECT_EQ(run.messages[0].kind, MessageKind::PointerCell) << c.script;
        EXPECT_EQ(run.messages[0].x, c.x) << c.script;
        EXPECT_EQ(run.messages[0].y, c.y) << c.script;
    }
}

// The wording of each error, which the line's number and text follow.
TEST(HeadlessScript, ErrorsAreWordedByTheirCommand) {
    struct Case {
        const char* script;
        const char* error;
    };
    for (const Case& c : {
             // Each error reads "script line N: <wording>: <whole line>". A wrong number of
             // arguments falls to "unknown command", and cells outside columns 0–79 and rows 0–24
             // fall to "bad cell". Command names are case-sensitive.
             Case{"frames 1\nwiggle 3\n", "script line 2: unknown command: wiggle 3"},
             Case{"key PLUS1\n", "script line 1: unknown key token: key PLUS1"},
             Case{"key\n", "script line 1: unknown key token: key"},
             Case{"key ENTER ENTER\n", "script line 1: unknown key token: key ENTER ENTER"},
             Case{"text a,b\n", "script line 1: character that cannot be typed: text a,b"},
             Case{"caps maybe\n", "script line 1: unknown command: caps maybe"},
             Case{"pointer 3\n", "script line 1: unknown command: pointer 3"},
             Case{"pointer 80 0\n", "script line 1: bad cell: pointer 80 0"},
             Case{"pointer off 3\n", "script line 1: bad cell: pointer off 3"},
             Case{"click 0 25\n", "script line 1: bad cell: click 0 25"},
             Case{"click -1 3\n", "script line 1: bad cell: click -1 3"},
             Case{"click off\n", "script line 1: unknown command: click off"},
             Case{"frames x\n", "script line 1: bad frame count: frames x"},
             Case{"frames\n", "script line 1: unknown command: frames"},
             Case{"frames 1 2\n", "script line 1: unknown command: frames 1 2"},
             Case{"press now\n", "script line 1: unknown command: press now"},
             Case{"dump 1\n", "script line 1: unknown command: dump 1"},
             Case{"Dump\n", "script line 1: unknown command: Dump"},
         }) {
        const ScriptRun run = play(c.script);
        EXPECT_EQ(run.error, c.error) << c.script;
        // Every error gives exit status 2.
        EXPECT_EQ(run.status, 2) << c.script;
    }
}

}  // namespace
