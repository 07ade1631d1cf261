// Recordings end to end: a game recorded by the real binary is played back
// by it, whole, cut short, changed, refused, and without writing a thing.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "record/recording_format.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_whole;
using namespace bm::record;

const fs::path REPLAYS = fs::path(BURROWMIRE_SOURCE_DIR) / "tests" / "e2e" / "replays";

// The options on a script's `# args:` line, if it has one.
std::string script_args(const std::string& script) {
    const std::string marker = "# args:";
    if (script.compare(0, marker.size(), marker) != 0) return "";
    return script.substr(marker.size(), script.find('\n') - marker.size());
}

// The last dump in a run's output, from its header line on.
std::string last_dump(const std::string& out) {
    const size_t at = out.rfind("=== frame ");
    if (at == std::string::npos) return "";
    const size_t next = out.find("\n=== ", at);
    return out.substr(at, next == std::string::npos ? std::string::npos : next - at + 1);
}

// A sandbox with the committed replays' pinned settings, in which the game
// runs with any options.
class Sandbox : public test_support::GameSandbox {
public:
    Sandbox() { pin_replay_settings(); }
    test_support::GameRun game(const std::string& arguments) const {
        test_support::GameRun result;
        result.status = test_support::exit_status(
            test_support::run_shell_command(test_support::game_command(arguments + " >out.txt 2>err.txt")));
        result.out = dir().read("out.txt");
        result.err = dir().read("err.txt");
        return result;
    }
    // Records a committed replay's script, with a dump of the final screen
    // added; answers the run, the recording left in game.bmrec.
    test_support::GameRun record(const std::string& replay) const {
        const std::string script = read_whole(REPLAYS / (replay + ".script")) + "\ndump\n";
        dir().write("script.txt", script);
        return game("--headless --script script.txt --record game.bmrec" + script_args(script));
    }
    std::string recording() const { return dir().read("game.bmrec"); }
};

// Every event of a recording's body with where it begins.
struct Located {
    size_t at;
    Event event;
};
std::vector<Located> events_of(const std::string& bytes, size_t end = std::string::npos) {
    Header header;
    size_t body = 0;
    EXPECT_EQ(decode_header(bytes, header, body), HeaderStatus::Read);
    EventDecoder decoder(bytes, body, std::min(end, bytes.size()));
    std::vector<Located> events;
    Event event;
    for (size_t at = decoder.position(); decoder.next(event) == EventDecoder::Result::Event; at = decoder.position())
        events.push_back({at, event});
    return events;
}

TEST(Recording, PlaysBackToTheScreenTheGameEndedOn) {
    Sandbox sandbox;
    const test_support::GameRun recorded = sandbox.record("random_play");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const test_support::GameRun replayed = sandbox.game("--headless --replay game.bmrec");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    EXPECT_EQ(replayed.out, last_dump(recorded.out));

    // --out takes the dump, as it does a script's.
    EXPECT_EQ(sandbox.game("--headless --replay game.bmrec --out final.txt").status, 0);
    EXPECT_EQ(sandbox.dir().read("final.txt"), last_dump(recorded.out));
}

#ifndef _WIN32
// A name given to --record that is no plain file: the game plays as it
// would, says once that it is not recorded, and never waits on a FIFO.
TEST(Recording, ANameThatIsNoPlainFileIsToldAndThePlayGoesOn) {
    Sandbox sandbox;
    const std::string script = read_whole(REPLAYS / "first_game.script") + "\ndump\n";
    sandbox.dir().write("script.txt", script);
    const test_support::GameRun plain = sandbox.game("--headless --script script.txt" + script_args(script));
    ASSERT_EQ(plain.status, 0) << plain.err;
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*make)(const fs::path& at);
    } cases[] = {
        {"a FIFO nobody reads", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link to /dev/null", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = sandbox.dir().path() / "taken.bmrec";
        fs::remove_all(at);
        c.make(at);
        const test_support::GameRun run =
            sandbox.game("--headless --script script.txt --record taken.bmrec" + script_args(script));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, plain.out);
        EXPECT_EQ(run.err,
                  "Burrowmire: This game is not being recorded: the recording taken.bmrec could not be made (" +
                      std::string(fs::is_directory(at) ? "Is a directory" : "not a regular file") + ").\n");
        EXPECT_FALSE(fs::is_regular_file(at));
    }
    fs::remove_all(sandbox.dir().path() / "taken.bmrec");
}
#endif

TEST(Recording, ACutRecordingPlaysToItsLastWholeTurn) {
    Sandbox sandbox;
    ASSERT_EQ(sandbox.record("random_play").status, 0);
    const std::string whole = sandbox.recording();
    Header header;
    size_t body = 0;
    ASSERT_EQ(decode_header(whole, header, body), HeaderStatus::Read);

    std::mt19937 random(24);
    std::vector<size_t> cuts{body, whole.size() - 1};
    for (int i = 0; i < 6; ++i) cuts.push_back(body + random() % (whole.size() - body));
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        const std::string bytes = whole.substr(0, cut);
        size_t bad_at = 0;
        const size_t end = playable_end(bytes, body, bad_at);
        ASSERT_GE(end, body);
        int frames = 0, turns = 0;
        for (const Located& located : events_of(bytes, end)) {
            frames += located.event.kind == EventKind::Frame;
            turns += located.event.kind == EventKind::Check;
        }
        // Nothing after the last whole turn is played.
        const std::vector<Located> all = events_of(bytes);
        const int all_turns = static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const Located& l) { return l.event.kind == EventKind::Check; }));
        EXPECT_EQ(turns, all_turns);

        sandbox.dir().write("cut.bmrec", bytes);
        const test_support::GameRun replayed = sandbox.game("--headless --replay cut.bmrec");
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.err, "");
        EXPECT_EQ(replayed.out.substr(0, replayed.out.find('\n')), "=== frame " + std::to_string(frames) + " ===");
    }
}

// A recording of a few MB (five minutes at the game screen) is read a part at
// a time as it plays; an impossible event past the first part ends it there.
TEST(Recording, ALongOneIsReadAsItPlaysAndADamagedPartEndsItThere) {
    Sandbox sandbox;
    sandbox.dir().write("long.script",
                        "frames 1\nclick 38 18\nframes 2\ntext Long\nkey ENTER\nframes 12\nkey 5\n"
                        "frames 300000\nkey 5\nframes 2\ndump\n");
    const test_support::GameRun recorded = sandbox.game("--headless --script long.script --record long.bmrec");
    ASSERT_EQ(recorded.status, 0);
    const std::string whole = sandbox.dir().read("long.bmrec");
    ASSERT_GT(whole.size(), 3u << 20);
    std::vector<Located> events = events_of(whole);
    const auto late = std::find_if(events.begin(), events.end(), [](const Located& l) { return l.at > (2u << 20); });
    ASSERT_NE(late, events.end());
    std::string damaged = whole;
    damaged[late->at] = 'Z';

    const test_support::GameRun replayed = sandbox.game("--headless --replay long.bmrec");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
    EXPECT_TRUE(replayed.out == last_dump(recorded.out)) << replayed.out;

    sandbox.dir().write("long.bmrec", damaged);
    const test_support::GameRun cut = sandbox.game("--headless --replay long.bmrec");
    EXPECT_EQ(cut.status, 0) << cut.err;
    EXPECT_EQ(cut.err, test_support::native_lines("The recording is damaged from byte " + std::to_string(late->at) +
                                                  ": it was played to the turn before.\n"));
}

TEST(Recording, AChangedKeyFallsOutOfStepAtItsTurn) {
    Sandbox sandbox;
    ASSERT_EQ(sandbox.record("random_play").status, 0);
    const std::string whole = sandbox.recording();
    const std::vector<Located> events = events_of(whole);

    // Moves that took a turn, swapped for the opposite move (the same size
    // in the file): the kobold goes elsewhere, or nowhere.
    const std::map<int, int> opposite{{'8', '2'}, {'2', '8'}, {104, 98}, {98, 104}};
    std::vector<std::pair<size_t, uint32_t>> changes;  // event index, turn it falls out in
    uint32_t checks = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i].event;
        checks += event.kind == EventKind::Check;
        if (event.kind != EventKind::Message || event.message.kind != platform::MessageKind::KeyDown ||
            !opposite.count(event.message.key))
            continue;
        for (size_t j = i + 1; j < events.size(); ++j) {
            const Event& later = events[j].event;
            if (later.kind == EventKind::Message && later.message.kind == platform::MessageKind::KeyDown) break;
            if (later.kind == EventKind::Check) {
                changes.push_back({i, checks + 1});
                break;
            }
        }
    }
    ASSERT_GE(changes.size(), 3u);
    for (size_t pick : {size_t{0}, changes.size() / 2, changes.size() - 1}) {
        const auto [index, turn] = changes[pick];
        SCOPED_TRACE("turn " + std::to_string(turn));
        Event changed = events[index].event;
        changed.message.key = opposite.at(changed.message.key);
        std::string encoded;
        EventEncoder().encode(changed, encoded);
        std::string bytes = whole;
        bytes.replace(events[index].at, encoded.size(), encoded);
        ASSERT_EQ(bytes.size(), whole.size());
        sandbox.dir().write("changed.bmrec", bytes);
        const test_support::GameRun replayed = sandbox.game("--headless --replay changed.bmrec");
        EXPECT_EQ(replayed.status, 3);
        EXPECT_NE(replayed.err.find("out of step at turn " + std::to_string(turn) + ":"), std::string::npos)
            << replayed.err;
        EXPECT_EQ(replayed.out, "");
    }
}

TEST(Recording, OneThatCannotBeReplayedExactlyIsRefusedWithOneSentence) {
    Sandbox sandbox;
    ASSERT_EQ(sandbox.record("first_game").status, 0);
    const std::string whole = sandbox.recording();
    Header header;
    size_t body = 0;
    ASSERT_EQ(decode_header(whole, header, body), HeaderStatus::Read);
    auto with_header = [&](Header changed) { return encode_header(changed) + whole.substr(body); };
    Header other_version = header;
    other_version.game_version = "0.9";
    Header hostile_version = header;
    hostile_version.game_version = "0.9\x1b]0;x\x07\n\xff" + std::string(200, 'A');
    Header other_data = header;
    other_data.data_hash ^= 1;
    Header first_format = header;
    first_format.format_version = 1;
    std::string damaged_header = whole;
    damaged_header[body - 6] ^= 0x20;  // inside the saved game, or the counts before it
    std::string bad_event = whole;
    bad_event[body] = 'Z';
    sandbox.dir().write("folder.bmrec/inside.txt", "");

    const struct {
        const char* name;
        std::string bytes;  // empty: the file is made some other way
        const char* says;
    } cases[] = {
        {"another version", with_header(other_version), "recorded by Burrowmire 0.9"},
        {"another version in control bytes", with_header(hostile_version),
         "recorded by Burrowmire 0.9\\x1B]0;x\\x07\\x0A\\xFFAAAA"},
        {"other data", with_header(other_data), "other game data"},
        {"the first format, without its settings", with_header(first_format), "older recording format"},
        {"a damaged header", damaged_header, "damaged"},
        {"a header cut short", whole.substr(0, body - 1), "damaged"},
        {"an event no recording holds", bad_event, "damaged"},
        {"not a recording", "frames 1\ndump\n", "not a Burrowmire recording"},
        {"a folder", "", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = "folder.bmrec";
        if (!c.bytes.empty()) sandbox.dir().write(file = "refused.bmrec", c.bytes);
        const test_support::GameRun replayed = sandbox.game("--headless --replay " + file);
        EXPECT_EQ(replayed.status, 4);
        // Windows writes its standard error as text: a line ends "\r\n" there.
        std::string err = replayed.err;
        std::erase(err, '\r');
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
        ASSERT_GE(err.size(), 2u);
        EXPECT_EQ(err.substr(err.size() - 2), ".\n");
        EXPECT_EQ(replayed.out, "");
    }
#ifndef _WIN32
    // A stranger's file name is told with its control bytes written out.
    sandbox.dir().write("\x1b[2J\x07.bmrec", "frames 1\n");
    const test_support::GameRun named = sandbox.game("--headless --replay '\x1b[2J\x07.bmrec'");
    EXPECT_EQ(named.status, 4);
    EXPECT_EQ(named.err, "\\x1B[2J\\x07.bmrec is not a Burrowmire recording.\n");
#endif
}

// A recording carries the settings and key bindings that change play, so no
// change of the player's files since, of those or of any other, changes
// what it shows.
TEST(Recording, PlaysUnderItsOwnSettingsWhateverThePlayerHasSetSince) {
    Sandbox sandbox;
    const test_support::GameRun recorded = sandbox.record("random_play");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string init = sandbox.dir().read("data/init/init.txt");
    const std::string bindings = sandbox.dir().read("data/init/interface.txt");
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };

    const struct {
        const char* name;
        std::string init, bindings;
    } cases[] = {
        {"another palette", replaced(init, "[BLUE_B:128]", "[BLUE_B:200]"), bindings},
        {"another window size and place",
         replaced(init, "[WINDOWEDX:1280]", "[WINDOWEDX:900]") + "[WINDOW_LEFT:40]\n[WINDOW_TOP:30]\n", bindings},
        {"scaling, full screen, font, pointer and sound",
         replaced(replaced(replaced(init, "[WINDOWED:YES]", "[WINDOWED:NO]"), "[SOUND:ON]", "[SOUND:OFF]"),
                  "[MOUSE_PICTURE:YES]", "[MOUSE_PICTURE:NO]") +
             "[WINDOW_SCALING:FIT]\n[FULLSCREEN_MODE:EXCLUSIVE]\n[FONT:title.bmp]\n",
         bindings},
        {"the bindings' comments and order", init, "Rewritten.\n" + bindings + "[WAIT:5]\n"},
        {"a key held longer before it repeats", init + "[KEY_HOLD_MS:151]\n", bindings},
        {"keys repeating faster", init + "[KEY_REPEAT_MS:40]\n", bindings},
        {"the guided interface", init + "[GUIDED_INTERFACE:YES]\n", bindings},
        {"a command on another key", init, replaced(bindings, "[WAIT:5]", "[WAIT:SPACE]")},
        {"no bindings file", init, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.dir().write("data/init/init.txt", c.init);
        if (c.bindings.empty()) fs::remove(sandbox.dir().path() / "data" / "init" / "interface.txt");
        else sandbox.dir().write("data/init/interface.txt", c.bindings);
        const test_support::GameRun replayed = sandbox.game("--headless --replay game.bmrec");
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, last_dump(recorded.out));
    }
}

// A game that changes, as it is played, a setting that changes play (the
// guided interface, written at once for the next start) still plays back:
// the recording carries the settings it began with.
TEST(Recording, AGameThatChangesItsOwnSettingsStillPlaysBack) {
    Sandbox sandbox;
    sandbox.set_guided_interface(true);
    // Settings from the title (no game recorded to watch there), the guided
    // interface off, back, and a game.
    std::string script = "frames 1\n";
    for (const char* key : {"2", "2", "ENTER", "2", "2", "2", "2", "2", "2", "6", "ESCAPE"})
        script += std::string("key ") + key + "\nframes 3\n";
    script += "click 38 18\nframes 2\ntext Den\nkey ENTER\nframes 8\nkey 6\nframes 2\nkey 2\nframes 2\ndump\n";
    sandbox.dir().write("script.txt", script);
    const test_support::GameRun recorded = sandbox.game("--headless --script script.txt --record game.bmrec");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_NE(sandbox.dir().read("data/init/init.txt").find("[GUIDED_INTERFACE:NO]"), std::string::npos);
    ASSERT_NE(last_dump(recorded.out).find("Selected: Kobold"), std::string::npos) << "still guided: " << recorded.out;

    const test_support::GameRun replayed = sandbox.game("--headless --replay game.bmrec");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, last_dump(recorded.out));
}

// Every file under `folder`, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = read_whole(entry.path());
    return files;
}

TEST(Recording, PlayingBackWritesNothing) {
    Sandbox sandbox;
    // The recorded game saves, quits and takes its save up again; it began
    // with an earlier roll, which travels in the recording.
    sandbox.dir().write("data/save/score.dat", read_whole(REPLAYS / "to_the_end.score.dat"));
    const test_support::GameRun recorded = sandbox.record("save_resume");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    // The player's files are other ones now.
    fs::remove(sandbox.dir().path() / "data" / "save" / "score.dat");
    sandbox.dir().write("data/save/save.dat", "not the recorded save");
    const auto before = files_under(sandbox.dir().path() / "data");

    const test_support::GameRun replayed = sandbox.game("--headless --replay game.bmrec");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, last_dump(recorded.out));
    EXPECT_EQ(files_under(sandbox.dir().path() / "data"), before);
}

// With recording on, the committed replays play exactly as committed, and
// their recordings play back to the same final screen.
TEST(Recording, LeavesEveryCommittedReplayAsItWas) {
    for (const auto& entry : fs::directory_iterator(REPLAYS)) {
        if (entry.path().extension() != ".script") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Sandbox sandbox;
        const test_support::GameRun recorded = sandbox.record(name);
        EXPECT_EQ(recorded.status, 0) << recorded.err;
        // What the script printed, and the added dump of the final screen
        // unless the game had ended by itself before it.
        const std::string expected = read_whole(REPLAYS / (name + ".expected"));
        ASSERT_EQ(recorded.out.substr(0, expected.size()), expected);
        const std::string final_screen = recorded.out.substr(expected.size());
        EXPECT_TRUE(final_screen.empty() || final_screen == last_dump(recorded.out));
        for (const char* saved : {"save.dat", "score.dat"}) {
            const fs::path left = sandbox.dir().path() / "data" / "save" / saved;
            const fs::path committed = REPLAYS / (name + "." + saved);
            EXPECT_EQ(fs::exists(left), fs::exists(committed)) << saved;
            if (fs::exists(left) && fs::exists(committed)) {
                EXPECT_EQ(read_whole(left), read_whole(committed)) << saved;
            }
        }
        if (!fs::exists(sandbox.dir().path() / "game.bmrec")) continue;  // no turn was played
        for (const char* saved : {"save.dat", "score.dat"}) fs::remove(sandbox.dir().path() / "data" / "save" / saved);
        const test_support::GameRun replayed = sandbox.game("--headless --replay game.bmrec");
        EXPECT_EQ(replayed.status, 0) << replayed.err;
        if (!final_screen.empty()) {
            EXPECT_EQ(replayed.out, final_screen);
        }
    }
}

}  // namespace
