#pragma once
// Recording a game as it is played: a Platform that passes every call to the
// real back end and notes each answer the game takes from the machine (the
// messages, the tick counts, the key states, the seed ticks, the answers to
// questions) in the order it took them. Nothing it does changes what the
// game sees, so a recorded game plays exactly as an unrecorded one.
//
// The events are kept in memory within a turn and appended to the file, and
// flushed, as each turn ends: a crash loses at most the turn being played.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "platform/forwarding_platform.h"
#include "platform/platform.h"
#include "record/recording_format.h"

namespace bm::record {

class RecordingWriter {
public:
    // The file is made when the first turn ends (a run that plays no turn
    // leaves none); `path` is where, `header` what it starts with.
    RecordingWriter(std::string path, Header header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void add(const Event& event);
    // A turn has ended: its check is written and the file flushed. `cave`
    // names the cave being played; the first one named renames the file.
    void turn_ended(uint32_t check, const std::string& cave);
    // The end of the run: the end mark, and the file closed.
    void finish();

    uint32_t turns() const { return turns_; }
    const std::string& path() const { return path_; }
    // Why the recording stopped being written; empty while all is well.
    const std::string& problem() const { return problem_; }

    // The name the file takes once its cave is known: the cave's letters and
    // digits after the date, or null to keep the name.
    using CaveNamer = std::string (*)(const std::string& path, const std::string& cave);
    CaveNamer cave_namer = nullptr;
    // The hash of the saved game the run leaves (0 for none), asked as it ends.
    std::function<uint64_t()> left_save;
    // Set: the file is made only where nothing is, and moved only to a free
    // name (the recordings folder); unset, a file already there is replaced.
    bool new_file_only = false;
    // Told the path as the run ends when it made no file (it played no turn,
    // or the file could not be made).
    std::function<void(const std::string& path)> unmade;

private:
    bool write_pending();

    std::string path_;
    Header header_;
    EventEncoder encoder_;
    std::string pending_;
    std::FILE* file_ = nullptr;
    bool made_ = false;
    bool seed_seen_ = false;
    bool named_ = false;
    bool finished_ = false;
    uint32_t turns_ = 0;
    std::string problem_;
};

class RecordingPlatform final : public platform::ForwardingPlatform {
public:
    RecordingPlatform(platform::Platform& inner, RecordingWriter& writer)
        : ForwardingPlatform(inner), writer_(writer) {}

    // What the game made of its input (a pointer's cell, repeated presses, a
    // change of the play settings), noted where the game took it.
    void note_input(const Event& event) { writer_.add(event); }

    // The turn ended; called by the game with its check and its cave's name.
    void turn_ended(uint32_t check, const std::string& cave) { writer_.turn_ended(check, cave); }

    bool peek_message(platform::Message& out) override;
    uint16_t key_state(int key) override;
    uint32_t tick_count() override;
    uint32_t seed_tick_count() override;
    void frame_started() override;
    platform::Answer ask_yes_no(const std::string& caption, const std::string& text) override;
    // Whether the display mode or full screen was had decides what the game
    // does next: answers, as a question's are.
    bool change_display_mode(int width, int height, int bits) override;
    bool set_desktop_fullscreen(bool on) override;
    int exit_status(int game_status) override;

private:
    // Notes one answer the game took.
    void note(EventKind kind, int key = 0, uint32_t value = 0);

    RecordingWriter& writer_;
};

}  // namespace bm::record
