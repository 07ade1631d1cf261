// How long a long game takes to replay: recordings of at least 10,000 and
// of at least 100,000 turns (several games, each waited out until the
// adventurers win) are made by the real game (not kept), then each is
// - played back headless to its final screen a few times (the real program,
//   start-up included): the goal is under 0.5 s for the shorter;
// - watched in the viewer the window uses (play_recording, its keys and
//   status line, its keyframes), in this process, with each shown frame
//   composed into the grid image the window draws: End, one turn back from
//   the end, a jump to the middle (G, the turn, Enter), one turn back from
//   there. Each is timed from the key to the frame showing the turn it went
//   to; the goal is under 0.1 s for a step back and 0.3 s for the jump, at
//   either length. The process's peak memory after each is printed too.
// Run build/bench/replay_bench from anywhere.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "record/play_data.h"
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/recorded_run.h"
#include "support/scripted_viewer.h"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = BURROWMIRE_SOURCE_DIR;

std::string read_whole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int run(const std::string& arguments) {
    const int raw = std::system((std::string("'") + BURROWMIRE_EXE + "' " + arguments).c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Turns and frames in a recording.
void count(const std::string& bytes, int& turns, int& frames) {
    using namespace bm::record;
    turns = frames = 0;
    Header header;
    size_t body = 0;
    if (decode_header(bytes, header, body) != HeaderStatus::Read) return;
    EventDecoder decoder(bytes, body, bytes.size());
    Event event;
    while (decoder.next(event) == EventDecoder::Result::Event) {
        turns += event.kind == EventKind::Check;
        frames += event.kind == EventKind::Frame;
    }
}

std::string paused_at(int turn) { return " Turn " + std::to_string(turn) + " x1 PAUSED"; }

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The seeks of the viewer, best of three watchings; false when a step back
// or the jump missed its goal.
bool watch_seeks(const std::string& path, int turns) {
    using test_support::ScriptedViewer;
    bm::record::Header header;
    size_t body = 0;
    if (bm::record::decode_header(read_whole(path), header, body) != bm::record::HeaderStatus::Read) return false;
    bm::record::Recording recording;
    const std::string refusal = bm::record::read_recording(path, header.game_version, recording);
    if (!refusal.empty()) {
        std::printf("%s\n", refusal.c_str());
        return false;
    }
    const int middle = turns / 2;
    const char* names[] = {"to the end", "one turn back at the end", "jump to the middle", "one turn back there"};
    std::vector<double> best(4, 1e9);
    for (int i = 0; i < 3; ++i) {
        ScriptedViewer viewer({{"", {35}},
                               {" End of the recording", {37}},
                               {paused_at(turns - 1), test_support::go_to_turn(uint32_t(middle))},
                               {paused_at(middle), {37}},
                               {paused_at(middle - 1), {27}}},
                              "data/art/curses.bmp");
        bm::play_recording(viewer, recording, true, nullptr);
        if (!viewer.finished() || viewer.waits.size() != 4) {
            std::printf("the viewer did not get through its keys\n");
            return false;
        }
        for (size_t k = 0; k < 4; ++k) best[k] = std::min(best[k], viewer.waits[k]);
    }
    for (size_t k = 0; k < 4; ++k) std::printf("viewer, %s: %.3f s\n", names[k], best[k]);
    std::printf("peak memory of the benchmark so far: %.1f MB\n", peak_megabytes());
    const double back = std::max(best[1], best[3]);
    std::printf("%d turns: slowest turn back %.3f s, %s; jump %.3f s, %s\n", turns, back,
                back <= 0.1 ? "within the 0.1 s goal" : "OVER the 0.1 s goal", best[2],
                best[2] <= 0.3 ? "within the 0.3 s goal" : "OVER the 0.3 s goal");
    return back <= 0.1 && best[2] <= 0.3;
}

// Each block starts a game from the title and waits for adventurers until
// the kobolds are gone; blocks are added until the turns are there.
// Answers the turns recorded, or 0 when the game failed.
int make_recording(const std::string& path, int at_least) {
    const std::string block = [] {
        std::string text = "frames 1\nclick 38 18\nframes 2\ntext Bench\nkey ENTER\nframes 12\n";
        for (int i = 0; i < 400; ++i) text += "key W\nframes 2\n";
        return text;
    }();
    int turns = 0, frames = 0;
    // Doubled from 4 for the shorter (the README's 10,727 turns in 16
    // games); the longer starts near its length and grows by what is missing.
    for (int blocks = at_least <= 10000 ? 4 : at_least / 670; turns < at_least && blocks < 4096;
         blocks = at_least <= 10000 ? blocks * 2 : blocks + (at_least - turns) / 600 + 1) {
        std::string script;
        for (int i = 0; i < blocks; ++i) script += block;
        std::ofstream("long.script", std::ios::binary) << script;
        fs::remove(path);
        if (run("--headless --script long.script --record " + path + " >/dev/null 2>&1") != 0) return 0;
        count(read_whole(path), turns, frames);
    }
    std::printf("recording: %d turns, %d frames, %ju bytes\n", turns, frames, uintmax_t(fs::file_size(path)));
    return turns;
}

// The best of three headless replays to the final screen.
double headless_replay(const std::string& path) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double cpu = children_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = run("--headless --replay " + path + " >final.txt");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("replay %d: exit %d, %.3f s (processor %.3f s)\n", i + 1, status, wall,
                    children_cpu_seconds() - cpu);
        if (status != 0) return 1e9;
        best = std::min(best, wall);
    }
    return best;
}

}  // namespace

int main() {
    const fs::path dir = enter_game_folder("replay-bench", SOURCE);
    if (dir.empty()) return 2;

    bool met = true;
    for (const int at_least : {10000, 100000}) {
        const std::string path = "long" + std::to_string(at_least) + ".bmrec";
        const int turns = make_recording(path, at_least);
        if (turns == 0) return 2;
        const double best = headless_replay(path);
        if (best >= 1e9) return 2;
        if (at_least == 10000) {
            std::printf("best %.3f s: %s\n", best, best <= 0.5 ? "within the 0.5 s goal" : "OVER the 0.5 s goal");
            met &= best <= 0.5;
        } else {
            std::printf("best %.3f s\n", best);
        }
        met &= watch_seeks(path, turns);
    }
    fs::current_path(SOURCE);
    fs::remove_all(dir);
    return met ? 0 : 1;
}
