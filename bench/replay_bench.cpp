// How long a long game takes to replay: a recording of at least 10,000
// turns (several games, each waited out until the adventurers win) is made
// by the real game, then
// - played back headless to its final screen a few times (the real program,
//   start-up included): the goal is under 2 s each;
// - watched in the viewer the window uses (play_recording, its keys and
//   status line), in this process, with each shown frame composed into the
//   grid image the window draws: End, one turn back from the end, a jump to
//   the middle (G, the turn, Enter), one turn back from there. Each is timed
//   from the key to the frame showing the turn it went to; the goal is
//   under 0.5 s for the step back and the jump.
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

#include "record/play_data.h"
#include "game_folder.h"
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

// The seeks of the viewer, best of three watchings; answers the slowest of
// the step back and the jump.
double watch_seeks(int turns) {
    using test_support::ScriptedViewer;
    bm::record::Header header;
    size_t body = 0;
    if (bm::record::decode_header(read_whole("long.bmrec"), header, body) != bm::record::HeaderStatus::Read) return 1e9;
    bm::record::Recording recording;
    const std::string refusal =
        bm::record::read_recording("long.bmrec", header.game_version, recording);
    if (!refusal.empty()) {
        std::printf("%s\n", refusal.c_str());
        return 1e9;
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
            return 1e9;
        }
        for (size_t k = 0; k < 4; ++k) best[k] = std::min(best[k], viewer.waits[k]);
    }
    for (size_t k = 0; k < 4; ++k) std::printf("viewer, %s: %.3f s\n", names[k], best[k]);
    const double worst = std::max({best[1], best[2], best[3]});
    std::printf("slowest seek %.3f s: %s\n", worst, worst < 0.5 ? "under the 0.5 s goal" : "OVER the 0.5 s goal");
    return worst;
}

}  // namespace

int main() {
    const fs::path dir = enter_game_folder("replay-bench", SOURCE);
    if (dir.empty()) return 2;

    // Each block starts a game from the title and waits for adventurers
    // until the kobolds are gone; blocks are added until the turns are there.
    const std::string block = [] {
        std::string text = "frames 1\nclick 38 18\nframes 2\ntext Bench\nkey ENTER\nframes 12\n";
        for (int i = 0; i < 400; ++i) text += "key W\nframes 2\n";
        return text;
    }();
    int turns = 0, frames = 0;
    for (int blocks = 4; turns < 10000 && blocks < 64; blocks *= 2) {
        std::string script;
        for (int i = 0; i < blocks; ++i) script += block;
        std::ofstream("long.script", std::ios::binary) << script;
        fs::remove("long.bmrec");
        if (run("--headless --script long.script --record long.bmrec >/dev/null 2>&1") != 0) return 2;
        count(read_whole("long.bmrec"), turns, frames);
    }
    std::printf("recording: %d turns, %d frames, %ju bytes\n", turns, frames, uintmax_t(fs::file_size("long.bmrec")));

    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double cpu = children_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        const int status = run("--headless --replay long.bmrec >final.txt");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("replay %d: exit %d, %.3f s (processor %.3f s)\n", i + 1, status, wall, children_cpu_seconds() - cpu);
        if (status != 0) return 2;
        if (wall < best) best = wall;
    }
    std::printf("best %.3f s: %s\n", best, best < 2.0 ? "under the 2 s goal" : "OVER the 2 s goal");

    const double seek = watch_seeks(turns);
    fs::current_path(SOURCE);
    fs::remove_all(dir);
    return best < 2.0 && seek < 0.5 ? 0 : 1;
}
