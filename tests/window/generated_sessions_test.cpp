// Whatever a player does, the game's own recording plays it back exactly:
// sessions generated from seeds (moves, waits, throws, clicks anywhere in a
// window of any size, held keys, the Settings and key-binding screens walked
// at random, the window resized, full screen switched, Save/Quit and the
// game taken up again) are each recorded as a window records, then replayed
// headless and through the real window back end, and both must reach the
// recorded game's last screen in step. Some guided sessions are a later
// sitting of a game kept by an earlier one, so their screens show the
// game's past (its turn, history and summary).
//
// The seeds run here are fixed; RECORDED_SESSIONS=FIRST:COUNT runs others
// (scripts/fuzz runs a longer range).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "persist/saved_game.h"
#include "platform/sdl/sdl_platform.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/recorded_run.h"
#include "support/hand_player.h"
#include "support/run_game.h"

namespace {

std::string last_dump(const std::string& out) {
    const size_t at = out.rfind("=== frame ");
    return at == std::string::npos ? "" : out.substr(at);
}

class SessionMaker {
public:
    explicit SessionMaker(uint32_t seed) : random_(seed) {}

    // One session's script for the hand-played back end; `guided` says which
    // title it starts from.
    std::string make(bool guided) {
        width_ = 1280;
        height_ = 600;
        std::string script = "frames 2\n";
        script += guided ? "key ENTER\nframes 5\nkey ENTER\nframes 10\n"
                         : "click 38 18\nframes 2\ntext Gen\nkey ENTER\nframes 10\n";
        // A turn at least, so there is a recording.
        script += key("5");
        if (below(2) == 0) script += resize();
        const int actions = 12 + below(20);
        for (int i = 0; i < actions; ++i) script += action(guided);
        return script + "frames 5\ndump\n";
    }

    // An earlier sitting of a guided game: a few moves, waits and throws,
    // then Save/Quit. Nothing in it changes a setting, so the session after
    // it plays the keys it was made with.
    std::string kept() {
        static const char* plays[] = {"1", "2", "3", "4", "6", "7", "8", "9", "5", "5", "P"};
        std::string script = "frames 2\nkey ENTER\nframes 5\nkey ENTER\nframes 10\n" + key("5");
        const int actions = 2 + below(12);
        for (int i = 0; i < actions; ++i) script += below(4) ? key(plays[below(11)]) : key("T") + key("ENTER");
        return script + key("F10", 3) + key("2") + key("2") + key("ENTER", 5);
    }

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    std::string key(const std::string& token, int frames = 2) {
        return "key " + token + "\nframes " + std::to_string(frames) + "\n";
    }
    std::string resize() {
        width_ = 500 + below(1200);
        height_ = 250 + below(700);
        return "window " + std::to_string(width_) + " " + std::to_string(height_) + "\nframes 2\n";
    }
    // A few steps on a menu: up, down, left, right.
    std::string wander(int steps) {
        static const char* moves[] = {"2", "8", "4", "6", "2", "2"};
        std::string text;
        for (int i = 0; i < steps; ++i) text += key(moves[below(6)]);
        return text;
    }
    std::string action(bool guided) {
        static const char* walks[] = {"1", "2", "3", "4", "6", "7", "8", "9"};
        static const char* arrows[] = {"UP", "DOWN", "LEFT", "RIGHT"};
        switch (below(14)) {
            case 0:
            case 1:
            case 2: return key(walks[below(8)]);
            case 3: return key("5");
            case 4: return key("T") + (below(2) ? key("TAB") : "") + key("ENTER");
            case 5: return key("P");
            case 6: return key("C");
            case 7:
            case 8:
                // Anywhere in the window, the borders included.
                return "at " + std::to_string(below(width_)) + " " + std::to_string(below(height_)) +
                       "\nframes 1\npress\nframes 1\nrelease\nframes 2\n";
            case 9: {
                const std::string arrow = arrows[below(4)];
                return "hold " + arrow + "\nframes " + std::to_string(10 + below(60)) + "\nlet " + arrow +
                       "\nframes 2\n";
            }
            case 10:
                // The options menu's Settings, a walk over its lines.
                return key("F10", 3) + key("2") + key("2") + key("2") + key("ENTER", 3) + wander(2 + below(10)) +
                       key("ESCAPE", 3) + key("ESCAPE", 3);
            case 11:
                // The options menu's Key Bindings: a line chosen and given a key.
                return key("F10", 3) + key("2") + key("ENTER", 3) + wander(below(6)) + key("ENTER") +
                       key(walks[below(8)]) + key("ESCAPE", 3) + key("ESCAPE", 3) + key("ESCAPE", 3);
            case 12: return below(2) ? resize() : key("F11", 4);
            default:
                // Save/Quit, and the game taken up again from the title (a
                // classic title's click may miss in a window of another
                // size: the title then has the rest of the keys).
                return key("F10", 3) + key("2") + key("2") + key("ENTER", 5) +
                       (guided ? key("ENTER", 10) : "click 38 18\nframes 10\n");
        }
    }

    std::mt19937 random_;
    int width_ = 1280, height_ = 600;
};

uint32_t turns_in(const std::string& path) {
    const std::string bytes = test_support::read_whole(path);
    bm::record::Header header;
    size_t body = 0;
    if (bm::record::decode_header(bytes, header, body) != bm::record::HeaderStatus::Read) return 0;
    bm::record::EventDecoder decoder(bytes, body, bytes.size());
    bm::record::Event event;
    uint32_t turns = 0;
    while (decoder.next(event) == bm::record::EventDecoder::Result::Event)
        if (event.kind == bm::record::EventKind::Check) ++turns;
    return turns;
}

// A Settings dump without its Sound line and the line under the entries,
// where a change of the sound says how the device answered.
std::string without_sound_lines(const std::string& dump) {
    std::string kept;
    size_t row = 0;
    for (size_t at = 0; at < dump.size(); ++row) {
        size_t end = dump.find('\n', at);
        if (end == std::string::npos) end = dump.size();
        const std::string line = dump.substr(at, end - at);
        // Row 0 of the grid is the dump's second line; its row 22 the footer.
        if (line.find(" Sound ") == std::string::npos && row != 23) kept += line + "\n";
        at = end + 1;
    }
    return kept;
}

TEST(GeneratedSessions, EveryRecordingReplaysExactlyHeadlessAndInTheWindow) {
    uint32_t first = 1, count = 80;
    if (const char* range = std::getenv("RECORDED_SESSIONS")) {
        if (std::sscanf(range, "%u:%u", &first, &count) != 2) FAIL() << "RECORDED_SESSIONS=FIRST:COUNT";
    }
    std::string error;
    std::unique_ptr<platform::Platform> window = platform::make_sdl_platform(error);
    if (!window) GTEST_SKIP() << error;

    uint32_t turns = 0, ended = 0, resumed = 0;
    for (uint32_t seed = first; seed < first + count; ++seed) {
        SCOPED_TRACE("session " + std::to_string(seed));
        test_support::GameSandbox sandbox;
        const bool guided = seed % 2 == 0;
        sandbox.set_guided_interface(guided);
        if (guided && seed % 4 == 0) {
            // The guided title's Enter then takes this game up again.
            // Its own generator: the session after it is the one this seed always made.
            const std::string earlier = SessionMaker(~seed).kept();
            ASSERT_EQ(test_support::play_by_hand(earlier, seed, "earlier.bmrec").status, 0) << earlier;
            resumed += std::filesystem::exists(std::string(bm::SAVE_PATH) + ".account");
        }
        const std::string script = SessionMaker(seed).make(guided);
        const test_support::HandPlayed played = test_support::play_by_hand(script, seed, "game.bmrec");
        ASSERT_EQ(played.problem, "");
        ASSERT_EQ(played.status, 0) << script;
        turns += turns_in("game.bmrec");
        // A session whose keys ended the program (Escape on the classic
        // title) has no dump of its own: the two replays must agree.
        const bool ended_early = played.dumps.empty();
        if (ended_early) ++ended;

        const test_support::HandPlayed headless = test_support::replay_recorded("game.bmrec");
        EXPECT_EQ(headless.status, 0) << script;
        // The Settings screen shows the player's own sound and window, which
        // a replay leaves as they are where it plays: a session ended there
        // is held to its turns, and the two replays to each other.
        const bool on_settings =
            headless.dumps.find("\n                                    Settings ") != std::string::npos;
        const std::string expected = ended_early || on_settings ? headless.dumps : last_dump(played.dumps);
        EXPECT_EQ(headless.dumps, expected) << script;
        // And the sound device is each back end's own: no device in the window
        // here, a silent one headless.
        const auto seen = [on_settings](const std::string& dump) {
            return on_settings ? without_sound_lines(dump) : dump;
        };

        bm::record::Recording recording;
        ASSERT_EQ(bm::record::read_recording("game.bmrec", test_support::HAND_PLAYED_VERSION, recording), "");
        std::FILE* out = std::fopen("window.txt", "wb");
        ASSERT_NE(out, nullptr);
        const int status = bm::play_recording(*window, recording, false, out);
        std::fclose(out);
        EXPECT_EQ(status, 0) << script;
        EXPECT_EQ(seen(test_support::read_whole("window.txt")), seen(expected)) << script;
    }
    std::printf(
        "%u generated sessions (%u ended by their own keys, %u a resumed sitting), %u turns, replayed headless "
        "and in the window\n",
        count, ended, resumed, turns);
}

}  // namespace
