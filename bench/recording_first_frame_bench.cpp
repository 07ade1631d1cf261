// How soon a huge recording shows its first frame: a recording of 256 MB
// (a short game recorded by the real game, then hours of idle frames before
// its last one, made here and never committed; only its start is played) is opened in the viewer the
// window uses, in this process; the time runs from opening the file to the
// first frame shown, and on to the viewer gone after an Escape pressed
// there. The goal is under 0.5 s for the first frame.
// Run build/bench/recording_first_frame_bench from anywhere.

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
#include "record/recording_format.h"
#include "record/replayer.h"
#include "shell/recorded_run.h"
#include "support/scripted_viewer.h"

namespace {

namespace fs = std::filesystem;
using namespace bm::record;

const fs::path SOURCE = BURROWMIRE_SOURCE_DIR;
constexpr size_t TARGET_BYTES = 256u * 1024 * 1024 - 4096;

std::string read_whole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The short recording with idle frames put in before its last frame (the
// frame before it again and again, the clock going on) until it holds
// `size` bytes; its last frame and end mark come after them, as before.
bool grow_recording(const std::string& bytes, size_t size, std::string& out) {
    Header header;
    size_t body = 0;
    if (decode_header(bytes, header, body) != HeaderStatus::Read) return false;
    EventDecoder decoder(bytes, body, bytes.size());
    std::vector<Event> frame, idle;
    Event event;
    size_t last_frame_at = 0, end_at = 0;
    uint32_t tick = 0, idle_tick = 0;
    for (size_t at = body; decoder.next(event) == EventDecoder::Result::Event; at = decoder.position()) {
        if (event.kind == EventKind::End) {
            end_at = at;
            break;
        }
        if (event.kind == EventKind::Frame) {
            // Only a frame in which nothing happened is repeated.
            const bool quiet = !frame.empty() && std::all_of(frame.begin(), frame.end(), [](const Event& e) {
                return e.kind == EventKind::Frame || e.kind == EventKind::Tick || e.kind == EventKind::KeyState;
            });
            if (quiet) {
                idle = frame;
                idle_tick = tick;
            }
            frame.clear();
            last_frame_at = at;
        }
        if (event.kind == EventKind::Tick) tick = event.value;
        frame.push_back(event);
    }
    if (end_at == 0 || idle.empty()) return false;
    out = bytes.substr(0, last_frame_at);
    // The encoder tells ticks against the last one told before.
    EventEncoder encoder;
    std::string ignored;
    Event told;
    told.kind = EventKind::Tick;
    told.value = idle_tick;
    encoder.encode(told, ignored);
    const size_t last_frame = end_at - last_frame_at;
    // The clock goes on as it did; the last frame's ticks are told against
    // the one before them, so they go on from the last repeat's.
    uint32_t now = idle_tick;
    while (out.size() + last_frame < size) {
        now += 10;
        for (Event e : idle) {
            if (e.kind == EventKind::Tick) e.value = now;
            encoder.encode(e, out);
        }
    }
    out += bytes.substr(last_frame_at);
    return true;
}

}  // namespace

int main() {
    const fs::path dir = enter_game_folder("first-frame-bench", SOURCE);
    if (dir.empty()) return 2;

    std::ofstream("short.script", std::ios::binary)
        << "frames 1\nclick 38 18\nframes 2\ntext Bench\nkey ENTER\nframes 12\nkey 5\nframes 2\nkey 5\nframes 20\n";
    const std::string command =
        std::string("'") + BURROWMIRE_EXE + "' --headless --script short.script --record short.bmrec >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return 2;
    std::string huge;
    if (!grow_recording(read_whole("short.bmrec"), TARGET_BYTES, huge)) return 2;
    std::ofstream("huge.bmrec", std::ios::binary) << huge;
    Header header;
    size_t body = 0;
    decode_header(huge, header, body);
    huge.clear();
    huge.shrink_to_fit();
    std::printf("recording: %ju bytes\n", uintmax_t(fs::file_size("huge.bmrec")));

    double best_first = 1e9, best_gone = 1e9;
    for (int i = 0; i < 3; ++i) {
        test_support::ScriptedViewer viewer({{"", {27}}});
        double first = 0;
        const auto start = std::chrono::steady_clock::now();
        viewer.reached = [&](size_t, const std::vector<platform::Cell>&) {
            first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        Recording recording;
        const std::string refusal = read_recording("huge.bmrec", header.game_version, recording);
        if (!refusal.empty()) {
            std::printf("%s\n", refusal.c_str());
            return 2;
        }
        bm::play_recording(viewer, recording, true, nullptr);
        const double gone = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("watch %d: first frame %.3f s, left after Escape %.3f s, %zu bytes read\n", i + 1, first, gone,
                    recording.bytes.size());
        best_first = std::min(best_first, first);
        best_gone = std::min(best_gone, gone);
    }
    std::printf("first frame %.3f s: %s\n", best_first,
                best_first < 0.5 ? "under the 0.5 s goal" : "OVER the 0.5 s goal");
    fs::current_path(SOURCE);
    fs::remove_all(dir);
    return best_first < 0.5 ? 0 : 1;
}
