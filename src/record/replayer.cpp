#include "record/replayer.h"

#include <algorithm>

#include "content/text.h"
#include "platform/grid_dump.h"
#include "record/play_data.h"
#include "system/files.h"

namespace bm::record {

namespace {

// Read at a time: a few seconds of play a part for a large recording, and
// small enough to read well within a frame.
constexpr size_t PART_BYTES = 1u << 20;

// Reads up to `length` more bytes of `file` onto `bytes`; false when none came.
bool read_part(platform::InputFile& file, std::string& bytes, size_t length) {
    const size_t had = bytes.size();
    bytes.resize(had + length);
    const size_t got = file.read(bytes.data() + had, length);
    bytes.resize(had + got);
    return got > 0;
}

}  // namespace

HeaderStatus read_header(platform::InputFile& file, std::string& bytes, Header& header, size_t& body_at) {
    // A part at a time until it reads whole or the file ends; it is at most
    // the three files it carries and a few small fields.
    bytes.clear();
    for (size_t wanted = 64 * 1024;; wanted *= 2) {
        const bool more = read_part(file, bytes, wanted - bytes.size());
        const HeaderStatus status = decode_header(bytes, header, body_at);
        // A part that ends with the fixed fields may have the account block after it.
        if (status == HeaderStatus::Read && body_at == bytes.size() && more) continue;
        if (status != HeaderStatus::Damaged || !more ||
            wanted > 3 * MAX_CARRIED_FILE_BYTES + MAX_PLAY_SETTINGS_BYTES + 0x30000)
            return status;
    }
}

bool Recording::read_more() const {
    if (!reading_ || reading_->done) return false;
    Reading& reading = *reading_;
    const bool read = bytes.size() < MAX_RECORDING_BYTES &&
                      read_part(*reading.file, bytes, std::min(PART_BYTES, MAX_RECORDING_BYTES - bytes.size()));
    // The events read so far: how far they may be played (after the end
    // mark, or the last whole turn), and where an impossible one begins.
    switch (scan_events(bytes, reading.scanned_to, end, reading.bad_at)) {
        case ScanStop::Cut: reading.done = !read; break;  // a cut file plays to its last whole turn
        case ScanStop::Bad:
        case ScanStop::End: reading.done = true; break;
    }
    if (reading.done) reading.file->close();
    return read || reading.done;
}

std::string read_recording(const std::string& path, const std::string& game_version, Recording& recording) {
    // A stranger's file name may hold control bytes: each shows as \xNN, and
    // the rest (a name in any language) as it is.
    std::string shown;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        static const char HEX[] = "0123456789ABCDEF";
        shown += {'\\', 'x', HEX[byte >> 4], HEX[byte & 15]};
    }
    auto file = std::make_shared<platform::InputFile>();
    if (!file->open(path)) return shown + " cannot be read (" + file->error() + ").";
    if (file->size() > static_cast<int64_t>(MAX_RECORDING_BYTES))
        return shown + " is too large to be a recording of this game.";
    switch (read_header(*file, recording.bytes, recording.header, recording.body_at)) {
        case HeaderStatus::Read: break;
        case HeaderStatus::NotARecording: return shown + " is not a Burrowmire recording.";
        case HeaderStatus::NewerFormat:
            return shown + " was recorded in a newer recording format than this version of Burrowmire reads.";
        case HeaderStatus::OlderFormat:
            return shown +
                   " was recorded in an older recording format, which this version of Burrowmire cannot replay "
                   "exactly.";
        case HeaderStatus::Damaged: return shown + " is damaged: its header cannot be read whole.";
    }
    if (recording.header.game_version != game_version)
        // The version is a stranger's bytes: shown as the logs show them, so
        // nothing in it reaches a terminal or a message box as a control.
        return shown + " was recorded by Burrowmire " + log_safe(recording.header.game_version, 64) +
               " and cannot be replayed exactly by Burrowmire " + game_version + ".";
    if (recording.header.data_hash != play_data_hash(recording.header.play_settings))
        return shown +
               " was recorded with other game data (creatures or word lists), so it cannot be replayed exactly here.";
    recording.end = recording.body_at;
    recording.reading_ = std::make_shared<Recording::Reading>();
    recording.reading_->file = std::move(file);
    recording.reading_->scanned_to = recording.body_at;
    // The first part now, so a recording damaged near its start is refused
    // before anything plays; the rest as the replay comes to it.
    recording.read_more();
    if (recording.damaged_at() != 0 && recording.end == recording.body_at)
        return shown + " is damaged: byte " + std::to_string(recording.damaged_at()) + " begins no recorded event.";
    return "";
}

void PresenterRelay::window_opened(platform::Graphics& graphics) {
    graphics_ = &graphics;
    opened_ = false;
    if (current_) {
        current_->window_opened(graphics);
        opened_ = true;
    }
}

void PresenterRelay::window_closing(platform::Graphics& graphics) {
    if (current_ && opened_) current_->window_closing(graphics);
    opened_ = false;
    graphics_ = nullptr;
}

bool PresenterRelay::draw(const platform::Frame& frame, platform::Graphics& graphics) {
    if (!current_) return false;
    // A game begun again on the open window gets it at its first frame, by
    // when its fonts and pictures are there to be made.
    if (!opened_) {
        graphics_ = &graphics;
        current_->window_opened(graphics);
        opened_ = true;
    }
    return current_->draw(frame, graphics);
}

void PresenterRelay::hand_over(platform::FramePresenter* next) {
    if (next == current_) return;
    if (graphics_ && current_ && opened_) current_->window_closing(*graphics_);
    current_ = next;
    opened_ = false;
}

ReplayPlatform::ReplayPlatform(platform::Platform& inner, const Recording& recording, std::FILE* dump_out)
    : ForwardingPlatform(inner),
      recording_(recording),
      decoder_(recording.bytes, recording.body_at, recording.end),
      dump_out_(dump_out) {
    // More than the shell's frame interval, so each check finds a frame due.
    counter_step_ = inner_.counter_frequency() / 50 + 1;
}

ReplayPlatform::~ReplayPlatform() {
    if (relay_given_) inner_.set_frame_presenter(nullptr);
}

namespace {

// How long the viewer's bar stays on the bottom row after a key while the game plays.
constexpr double BAR_SECONDS = 3.0;

}  // namespace

void ReplayPlatform::watch(std::function<void(const platform::CellGrid&)> redraw) {
    watched_ = true;
    redraw_ = std::move(redraw);
    last_key_at_ = seconds();
    frame_wanted_ = true;
}

double ReplayPlatform::seconds() const {
    const int64_t frequency = inner_.counter_frequency();
    return frequency > 0 ? double(inner_.counter()) / double(frequency) : 0.0;
}

bool ReplayPlatform::bar_shown() const {
    if (controls_.typing() || out_of_step_turn_ != 0) return true;
    if (controls_.game_row_asked()) return false;
    return ended_ || controls_.paused() || seconds() - last_key_at_ < BAR_SECONDS;
}

std::string ReplayPlatform::overlay() const {
    return (controls_.showing_keys() ? "keys|" : "|") +
           (bar_shown() ? controls_.status_line(turns_before_ + turns_, ended_,
                                                out_of_step_turn_ ? turns_before_ + out_of_step_turn_ : 0)
                        : std::string());
}

void ReplayPlatform::hold_at_end() {
    if (!watched_ || controls_.leaving() || restart_) return;
    ended_ = true;
    has_next_ = false;
    shown_status_.clear();
    const std::vector<platform::Cell> last = cells_;
    const platform::CellGrid grid{last.data(), columns_, rows_};
    while (!controls_.leaving() && !restart_) {
        take_viewer_input();
        if (restart_ || controls_.leaving()) break;
        const std::string now = overlay();
        if (now != shown_status_ && redraw_ && inner_.has_window() && grid.count() > 0) redraw_(grid);
        inner_.wait_for_event(10);
        inner_.frame_started();
    }
    // Left: the window the recorded game no longer closes closes now.
    if (controls_.leaving() && !inside_game_ && inner_.has_window()) inner_.destroy_window();
}

void ReplayPlatform::rewind() {
    decoder_ = EventDecoder(recording_.bytes, recording_.body_at, recording_.end);
    has_next_ = false;
    ended_ = false;
    out_of_step_turn_ = 0;
    turns_ = 0;
    frames_ = 0;
    last_tick_ = 0;
    restart_ = false;
    frame_wanted_ = true;
    shown_status_.clear();
}

ReplayPlace ReplayPlatform::place() const {
    return ReplayPlace{decoder_, next_, has_next_, turns_, frames_, last_tick_, counter_};
}

void ReplayPlatform::resume_at(const ReplayPlace& place) {
    decoder_ = place.decoder;
    next_ = place.next;
    has_next_ = place.has_next;
    turns_ = place.turns;
    frames_ = place.frames;
    last_tick_ = place.last_tick;
    counter_ = place.counter;
}

void ReplayPlatform::watch_inside_game() {
    inside_game_ = true;
    keep_window_ = true;
}

void ReplayPlatform::set_frame_presenter(platform::FramePresenter* presenter) {
    if (inside_game_) return;
    relay_.hand_over(presenter);
    if (!relay_given_) {
        relay_given_ = true;
        inner_.set_frame_presenter(&relay_);
    }
}

platform::AudioDevice& ReplayPlatform::audio() { return inside_game_ ? silence_ : inner_.audio(); }

bool ReplayPlatform::seeking() const {
    const int64_t target = controls_.target();
    return watched_ && target != ReplayControls::NO_TARGET && target > static_cast<int64_t>(turns_) && !ended_ &&
           out_of_step_turn_ == 0;
}

bool ReplayPlatform::create_window(const platform::WindowRequest& request) {
    // Played again from the start: the window the viewer watches stays.
    if (keep_window_ && inner_.has_window()) {
        keep_window_ = false;
        return true;
    }
    keep_window_ = inside_game_;
    if (inside_game_ && inner_.has_window()) return true;
    return inner_.create_window(request);
}

void ReplayPlatform::destroy_window() {
    // Watched, the window outlives the recorded game: its end is held there.
    if (restart_ || inside_game_ || (watched_ && !controls_.leaving())) {
        keep_window_ = true;
        return;
    }
    inner_.destroy_window();
}

void ReplayPlatform::take_viewer_input() {
    platform::Message message;
    while (!controls_.leaving() && inner_.peek_message(message)) {
        switch (message.kind) {
            case platform::MessageKind::KeyDown:
                controls_.press(message.key, turns_);
                last_key_at_ = seconds();
                break;
            case platform::MessageKind::ScriptEnded:
                // A script watching ran out: the viewer leaves, and the
                // script's end is left for whatever runs on after it.
                controls_.press(27, turns_);
                inner_.post_message(message);
                break;
            case platform::MessageKind::EndSession:
                // The system ends the program (a signal, a hang-up, logging
                // off): the viewer leaves, and the end goes on to whatever
                // runs after it, a game to keep first or the program itself.
                controls_.press(27, turns_);
                inner_.post_message(message);
                break;
            case platform::MessageKind::Close:
            case platform::MessageKind::Quit: controls_.press(27, turns_); break;
            default: break;
        }
    }
    const int64_t target = controls_.target();
    if (target != ReplayControls::NO_TARGET && target < static_cast<int64_t>(turns_)) {
        // Back: the game is played again from its start to the turn asked for.
        restart_ = true;
    } else if (target != ReplayControls::NO_TARGET && !seeking()) {
        controls_.clear_target();
        controls_.pause();
    }
}

bool ReplayPlatform::frame_due() {
    if (restart_ || controls_.leaving() || ended_ || out_of_step_turn_ != 0 || controls_.typing()) return false;
    if (seeking() || frame_wanted_) return true;
    if (controls_.paused()) return false;
    const double interval = double(inner_.counter_frequency()) / controls_.frames_per_second();
    return double(inner_.counter() - last_frame_at_) >= interval;
}

int64_t ReplayPlatform::counter() {
    if (!watched_ || frame_due()) counter_ += counter_step_;
    return counter_;
}

void ReplayPlatform::wait_for_event(uint32_t timeout_ms) {
    if (watched_) {
        // Short waits, so the viewer's keys and the recorded pace are both kept.
        if (!frame_due()) {
            inner_.wait_for_event(std::min<uint32_t>(timeout_ms, 10));
            // The viewer's own frame passes while the recorded game waits
            // (paused, at the end): a script watching counts its frames so.
            inner_.frame_started();
        }
        return;
    }
    // The recorded game waited for a message here; anything else was not recorded.
    if (timeout_ms == platform::WAIT_FOR_MESSAGE) {
        const Event* next = upcoming();
        if (next && next->kind != EventKind::Message) fall_out_of_step();
    }
}

const Event* ReplayPlatform::upcoming() {
    if (has_next_) return &next_;
    if (ended_ || out_of_step_turn_ != 0) return nullptr;
    // Nothing before the playable end is cut or bad; at it, the recording is read on.
    EventDecoder::Result result = decoder_.next(next_);
    // A stretch with no turn's end in it is read through before any of it
    // plays; watched, the viewer's keys and the system's end are heard
    // between parts, so a huge one leaves at once.
    while (result == EventDecoder::Result::Incomplete &&
           !(watched_ && recording_.more_to_read() && leaving_while_reading()) && recording_.read_more()) {
        decoder_.extend_to(recording_.end);
        result = decoder_.next(next_);
    }
    // What the run left is for the recordings that follow it; the game never asks.
    if (result != EventDecoder::Result::Event || next_.kind == EventKind::End || next_.kind == EventKind::Left) {
        ended_ = true;
        if (const size_t bad = recording_.damaged_at())
            std::fprintf(stderr, "The recording is damaged from byte %zu: it was played to the turn before.\n", bad);
        return nullptr;
    }
    has_next_ = true;
    return &next_;
}

bool ReplayPlatform::leaving_while_reading() {
    take_viewer_input();
    return controls_.leaving();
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

bool ReplayPlatform::take_if(EventKind kind, Event& event) {
    const Event* next = upcoming();
    if (!next || next->kind != kind) return false;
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
    if (watched_) {
        take_viewer_input();
        if (controls_.leaving() || restart_) {
            out = platform::Message{};
            out.kind = platform::MessageKind::EndSession;
            return true;
        }
        if (overlay() != shown_status_ && !frame_due() && redraw_ && columns_ > 0) {
            const std::vector<platform::Cell> last = cells_;
            redraw_(platform::CellGrid{last.data(), columns_, rows_});
        }
        // The end, or a step out of it, stays on the screen until the viewer
        // leaves; the end of a sitting another follows goes on to it.
        if (ended_ && more_follows_ && out_of_step_turn_ == 0) {
            out = platform::Message{};
            out.kind = platform::MessageKind::EndSession;
            return true;
        }
        if (ended_ || out_of_step_turn_ != 0) return false;
    }
    const Event* next = upcoming();
    if (!next) {
        if (watched_) return false;
        // The end of the recording, or the point where it fell out of step,
        // ends the program.
        out = platform::Message{};
        out.kind = platform::MessageKind::EndSession;
        return true;
    }
    if (next->kind != EventKind::Message) return false;
    if (watched_ && (next->message.kind == platform::MessageKind::EndSession ||
                     next->message.kind == platform::MessageKind::ScriptEnded)) {
        // The back end of the recorded game ran out (a script's end, the
        // terminal closed): the viewer stays on the last screen instead.
        ended_ = true;
        has_next_ = false;
        return false;
    }
    out = next->message;
    has_next_ = false;
    return true;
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
    if (frame_starting) frame_starting();
    Event event;
    if (take(EventKind::Frame, event)) ++frames_;
    last_frame_at_ = inner_.counter();
    inner_.frame_started();
}

bool ReplayPlatform::change_display_mode(int width, int height, int bits) {
    if (!inside_game_) inner_.change_display_mode(width, height, bits);
    Event event;
    return take(EventKind::Answer, event) && event.value != 0;
}

bool ReplayPlatform::set_desktop_fullscreen(bool on) {
    if (!inside_game_) inner_.set_desktop_fullscreen(on);
    Event event;
    return take(EventKind::Answer, event) && event.value != 0;
}

platform::Answer ReplayPlatform::ask_yes_no(const std::string&, const std::string&) {
    Event event;
    return take(EventKind::Answer, event) ? static_cast<platform::Answer>(event.value) : platform::Answer::No;
}

void ReplayPlatform::turn_ended(uint32_t check) {
    const Event* next = upcoming();
    if (!next) return;  // turns after the end of a cut recording are not checked
    if (next->kind != EventKind::Check || next->turn != turns_ + 1 || (check_wanted() && next->value != check)) {
        fall_out_of_step();
        return;
    }
    has_next_ = false;
    ++turns_;
    checked_to_ = std::max(checked_to_, turns_);
    if (watched_ && controls_.target() != ReplayControls::NO_TARGET &&
        static_cast<int64_t>(turns_) >= controls_.target()) {
        controls_.clear_target();
        controls_.pause();
    }
}

void ReplayPlatform::present_frame(const platform::Frame& frame) {
    const platform::CellGrid& grid = frame.grid;
    cells_.assign(grid.cells, grid.cells + grid.count());
    columns_ = grid.count() > 0 ? grid.columns : 0;
    rows_ = grid.count() > 0 ? grid.rows : 0;
    if (!watched_) {
        inner_.present_frame(frame);
        return;
    }
    // Seeking runs the turns in between without drawing them.
    if (seeking()) return;
    const std::vector<platform::Cell> shown = with_status(grid);
    platform::Frame overlaid = frame;
    overlaid.grid = platform::CellGrid{shown.data(), grid.columns, grid.rows};
    // The list of keys is read on the cells alone: the pictures drawn over them go.
    if (controls_.showing_keys()) overlaid.picture_count = 0;
    const std::string now = overlay();
    // A new bar, and the first frame after going back, show even when the
    // game changed nothing.
    if ((now != shown_status_ || frame_wanted_) && overlaid.grid.count() > 0) overlaid.show = true;
    if (overlaid.grid.count() > 0) frame_wanted_ = false;
    shown_status_ = now;
    inner_.present_frame(overlaid);
}

std::vector<platform::Cell> ReplayPlatform::with_status(const platform::CellGrid& grid) const {
    std::vector<platform::Cell> cells(grid.cells, grid.cells + grid.count());
    if (cells.empty()) return cells;
    auto put = [&](int column, int row, const std::string& text, platform::Cell look) {
        for (size_t i = 0; i < text.size() && column + int(i) < grid.columns; ++i) {
            if (row < 0 || row >= grid.rows || column + int(i) < 0) continue;
            look.glyph = static_cast<uint8_t>(text[i]);
            cells[static_cast<size_t>((column + int(i)) * grid.rows + row)] = look;
        }
    };
    if (controls_.showing_keys()) {
        // A box in the middle of the screen, cleared behind.
        const std::vector<std::string>& lines = ReplayControls::key_list();
        size_t width = 0;
        for (const std::string& line : lines) width = std::max(width, line.size());
        const int left = (grid.columns - int(width) - 4) / 2,
                  top = std::max(0, (grid.rows - int(lines.size()) - 3) / 2);
        for (int row = 0; row < int(lines.size()) + 2; ++row)
            put(left, top + row, std::string(width + 4, ' '), {0, 7, 1, 1});
        for (size_t i = 0; i < lines.size(); ++i) put(left + 2, top + 1 + int(i), lines[i], {0, 7, 1, 1});
    }
    if (bar_shown())
        put(0, grid.rows - 1,
            controls_.status_line(turns_before_ + turns_, ended_,
                                  out_of_step_turn_ ? turns_before_ + out_of_step_turn_ : 0),
            {0, 0, 7, 0});
    return cells;
}

int ReplayPlatform::exit_status(int game_status) {
    if (out_of_step_turn_ != 0) return REPLAY_OUT_OF_STEP;
    if (dump_out_) {
        // The same dump a script's `dump` writes of the final screen.
        platform::write_dump(dump_out_,
                             platform::glyph_dump(platform::CellGrid{cells_.data(), columns_, rows_}, frames_));
    }
    return game_status;
}

}  // namespace bm::record
