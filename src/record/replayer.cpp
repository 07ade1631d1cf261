#include "record/replayer.h"

#include "platform/cp437.h"
#include "platform/files.h"

namespace bm::record {

std::string read_recording(const std::string& path, const std::string& game_version, uint64_t data_hash,
                           Recording& recording) {
    std::string reason;
    switch (platform::read_whole_file(path, MAX_RECORDING_BYTES, recording.bytes, reason)) {
        case platform::ReadStatus::Read: break;
        case platform::ReadStatus::TooLarge: return path + " is too large to be a recording of this game.";
        default: return path + " cannot be read (" + reason + ").";
    }
    switch (decode_header(recording.bytes, recording.header, recording.body_at)) {
        case HeaderStatus::Read: break;
        case HeaderStatus::NotARecording: return path + " is not a Burrowmire recording.";
        case HeaderStatus::NewerFormat:
            return path + " was recorded in a newer recording format than this version of Burrowmire reads.";
        case HeaderStatus::Damaged: return path + " is damaged: its header cannot be read whole.";
    }
    if (recording.header.game_version != game_version)
        return path + " was recorded by Burrowmire " + recording.header.game_version + " and cannot be replayed exactly by Burrowmire " +
               game_version + ".";
    if (recording.header.data_hash != data_hash)
        return path + " was recorded with other game data or settings that change play, so it cannot be replayed exactly here.";
    size_t bad_at = 0;
    recording.end = playable_end(recording.bytes, recording.body_at, bad_at);
    if (recording.end == 0) return path + " is damaged: byte " + std::to_string(bad_at) + " begins no recorded event.";
    return "";
}

ReplayPlatform::ReplayPlatform(platform::Platform& inner, const Recording& recording, std::FILE* dump_out)
    : inner_(inner),
      recording_(recording),
      decoder_(recording.bytes, recording.body_at, recording.end),
      dump_out_(dump_out) {
    // More than the shell's frame interval, so each check finds a frame due.
    counter_step_ = inner_.counter_frequency() / 50 + 1;
}

const Event* ReplayPlatform::upcoming() {
    if (has_next_) return &next_;
    if (ended_ || out_of_step_turn_ != 0) return nullptr;
    // The playable end was found when the file was read: nothing before it is cut or bad.
    if (decoder_.next(next_) != EventDecoder::Result::Event || next_.kind == EventKind::End) {
        ended_ = true;
        return nullptr;
    }
    has_next_ = true;
    return &next_;
}

bool ReplayPlatform::take(EventKind kind, Event& event) {
    const Event* next = upcoming();
    if (!next) return false;
    if (next->kind != kind) {
        fall_out_of_step();
        return false;
    }
    event = *next;
    has_next_ = false;
    return true;
}

void ReplayPlatform::fall_out_of_step() {
    if (out_of_step_turn_ != 0) return;
    out_of_step_turn_ = turns_ + 1;
    has_next_ = false;
    std::fprintf(stderr, "The replay fell out of step at turn %u: the game did not do what was recorded.\n",
                 out_of_step_turn_);
}

bool ReplayPlatform::peek_message(platform::Message& out) {
    const Event* next = upcoming();
    if (!next) {
        // The end of the recording, or the point where it fell out of step,
        // ends the program.
        out = platform::Message{};
        out.kind = platform::MessageKind::EndSession;
        return true;
    }
    if (next->kind != EventKind::Message) return false;
    out = next->message;
    has_next_ = false;
    return true;
}

void ReplayPlatform::wait_message() {
    // The recorded game waited for a message here; anything else was not recorded.
    const Event* next = upcoming();
    if (next && next->kind != EventKind::Message) fall_out_of_step();
}

uint16_t ReplayPlatform::key_state(int key) {
    Event event;
    if (!take(EventKind::KeyState, event)) return 0;
    if (event.key != key) {
        fall_out_of_step();
        return 0;
    }
    return static_cast<uint16_t>(event.value);
}

uint32_t ReplayPlatform::tick_count() {
    Event event;
    if (take(EventKind::Tick, event)) last_tick_ = event.value;
    return last_tick_;
}

uint32_t ReplayPlatform::seed_tick_count() {
    Event event;
    return take(EventKind::Seed, event) ? event.value : recording_.header.seed;
}

void ReplayPlatform::frame_started() {
    Event event;
    if (take(EventKind::Frame, event)) ++frames_;
    inner_.frame_started();
}

platform::Answer ReplayPlatform::ask_yes_no(const std::string&, const std::string&) {
    Event event;
    return take(EventKind::Answer, event) ? static_cast<platform::Answer>(event.value) : platform::Answer::No;
}

void ReplayPlatform::turn_ended(uint32_t check) {
    const Event* next = upcoming();
    if (!next) return;  // turns after the end of a cut recording are not checked
    if (next->kind != EventKind::Check || next->turn != turns_ + 1 || next->value != check) {
        fall_out_of_step();
        return;
    }
    has_next_ = false;
    ++turns_;
}

void ReplayPlatform::show_cells(const platform::CellGrid& grid) {
    cells_.assign(grid.cells, grid.cells + grid.count());
    columns_ = grid.count() > 0 ? grid.columns : 0;
    rows_ = grid.count() > 0 ? grid.rows : 0;
    inner_.show_cells(grid);
}

int ReplayPlatform::exit_status(int game_status) {
    if (out_of_step_turn_ != 0) return REPLAY_OUT_OF_STEP;
    if (dump_out_) {
        // The same dump a script's `dump` writes of the final screen.
        std::string text = "=== frame " + std::to_string(frames_) + " ===\n";
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                uint8_t glyph = 0;
                if (column < columns_ && row < rows_) glyph = cells_[static_cast<size_t>(column * rows_ + row)].glyph;
                platform::append_cp437_utf8(text, glyph);
            }
            text += '\n';
        }
        std::fputs(text.c_str(), dump_out_);
        std::fflush(dump_out_);
    }
    return game_status;
}

}  // namespace bm::record
