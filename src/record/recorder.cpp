/*
 * Records a run. RecordingPlatform forwards each call to the inner back end and hands what came
 * back to RecordingWriter as an event, which the writer encodes into a pending buffer. At each
 * turn's end the writer adds a check event, makes the file on its first write with the header in
 * front, then writes and flushes the buffer; it may also rename the file once after the cave.
 * finish adds an optional left-save event and the end mark, then closes the file, and the
 * destructor calls it too.
 */
#include "record/recorder.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "system/files.h"

namespace bm::record {

RecordingWriter::RecordingWriter(std::string path, Header header)
    : path_(std::move(path)), header_(std::move(header)) {}

RecordingWriter::~RecordingWriter() { finish(); }

void RecordingWriter::add(const Event& event) {
    if (finished_) return;
    // Only the first seed event sets the header's seed, and header_ is encoded only when the file
    // is first made, so a seed seen after the first turn never reaches the file.
    if (event.kind == EventKind::Seed && !seed_seen_) {
        // The header names the seed the game was started with.
        header_.seed = event.value;
        seed_seen_ = true;
    }
    encoder_.encode(event, pending_);
}

bool RecordingWriter::write_pending() {
    // Once a problem is set, nothing more is written and buffered events are dropped, so later
    // turns are discarded rather than appended after a failure.
    if (!problem_.empty()) {
        pending_.clear();
        return false;
    }
    if (!file_) {
        std::string reason;
        // In the recordings folder the file is made new, never through a
        // name someone else holds; a file named on the command line is the
        // player's to replace.
        file_ = new_file_only ? platform::create_new_file(path_, reason) : platform::open_to_replace(path_, reason);
        if (!file_) {
            problem_ = "the recording " + path_ + " could not be made" + (reason.empty() ? "" : " (" + reason + ")");
            pending_.clear();
            return false;
        }
        made_ = true;
        // The header goes in front of the events buffered so far, so the same write carries the
        // header and the first turn.
        pending_.insert(0, encode_header(header_));
    }
    const bool ok =
        std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size() && std::fflush(file_) == 0;
    pending_.clear();
    if (!ok) {
        // The file is closed and dropped after a failed write, so later calls neither write to it
        // nor close it again.
        problem_ = "the recording " + path_ + " could not be written (" + std::strerror(errno) + ")";
        std::fclose(file_);
        file_ = nullptr;
    }
    return ok;
}

void RecordingWriter::turn_ended(uint32_t check, const std::string& cave) {
    if (finished_) return;
    Event event;
    event.kind = EventKind::Check;
    event.turn = ++turns_;
    event.value = check;
    encoder_.encode(event, pending_);
    if (!write_pending()) return;
    // The rename is tried only once, on the first turn that ends with a cave name, whether or not
    // it succeeds.
    if (!named_ && !cave.empty() && cave_namer) {
        named_ = true;
        const std::string named = cave_namer(path_, cave);
        if (named.empty() || named == path_) return;
        // Closed while it moves: a file that is open cannot be renamed everywhere.
        std::fclose(file_);
        file_ = nullptr;
        std::string reason;
        if (new_file_only ? platform::rename_to_new_name(path_, named, reason)
                          : platform::rename_file(path_, named, reason))
            path_ = named;
        // The file is reopened to append under whichever path the rename left, the new one or the
        // old.
        file_ = new_file_only ? platform::append_to_file(path_, reason) : std::fopen(path_.c_str(), "ab");
        if (!file_) problem_ = "the recording " + path_ + " could not be reopened";
    }
}

void RecordingWriter::finish() {
    // Both exit_status and the destructor reach here; finished_ makes the second call do nothing.
    if (finished_) return;
    // A run that played no turn leaves no recording.
    if (file_ || turns_ > 0) {
        if (left_save) {
            Event left;
            left.kind = EventKind::Left;
            left.hash = left_save();
            encoder_.encode(left, pending_);
        }
        Event end;
        end.kind = EventKind::End;
        encoder_.encode(end, pending_);
        write_pending();
    }
    finished_ = true;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!made_ && unmade) unmade(path_);
}

void RecordingPlatform::note(EventKind kind, int key, uint32_t value) {
    Event event;
    event.kind = kind;
    event.key = key;
    event.value = value;
    writer_.add(event);
}

bool RecordingPlatform::peek_message(platform::Message& out) {
    if (!inner_.peek_message(out)) return false;
    Event event;
    event.kind = EventKind::Message;
    event.message = out;
    writer_.add(event);
    return true;
}

uint16_t RecordingPlatform::key_state(int key) {
    const uint16_t state = inner_.key_state(key);
    note(EventKind::KeyState, key, state);
    return state;
}

uint32_t RecordingPlatform::tick_count() {
    const uint32_t tick = inner_.tick_count();
    note(EventKind::Tick, 0, tick);
    return tick;
}

uint32_t RecordingPlatform::seed_tick_count() {
    const uint32_t tick = inner_.seed_tick_count();
    note(EventKind::Seed, 0, tick);
    return tick;
}

void RecordingPlatform::frame_started() {
    inner_.frame_started();
    note(EventKind::Frame);
}

platform::Answer RecordingPlatform::ask_yes_no(const std::string& caption, const std::string& text) {
    const platform::Answer answer = inner_.ask_yes_no(caption, text);
    note(EventKind::Answer, 0, static_cast<uint32_t>(answer));
    return answer;
}

bool RecordingPlatform::change_display_mode(int width, int height, int bits) {
    const bool had = inner_.change_display_mode(width, height, bits);
    note(EventKind::Answer, 0, had ? 1 : 0);
    return had;
}

bool RecordingPlatform::set_desktop_fullscreen(bool on) {
    const bool had = inner_.set_desktop_fullscreen(on);
    note(EventKind::Answer, 0, had ? 1 : 0);
    return had;
}

int RecordingPlatform::exit_status(int game_status) {
    // The writer is finished before the inner back end is asked for its status, so the recording
    // is closed before the run ends.
    writer_.finish();
    return inner_.exit_status(game_status);
}

}  // namespace bm::record
