#include "shell/recorded_run.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "content/text.h"
#include "persist/compressed_file.h"
#include "persist/game_account.h"
#include "persist/saved_game.h"
#include "record/play_data.h"
#include "record/recorder.h"
#include "record/recordings_folder.h"
#include "record/replayer.h"
#include "record/turn_check.h"
#include "screens/game_screen.h"
#include "shell/game.h"
#include "shell/play_settings.h"
#include "shell/settings.h"
#include "system/files.h"
#include "system/paths.h"
#include "world/carved_caves.h"

namespace bm {

namespace {

// A file the game starts from, as it is now, for a recording's header.
bool carried_file(const std::string& path, std::string& bytes) {
    std::string reason;
    if (path.empty()) return false;
    return platform::read_whole_file(path, record::MAX_CARRIED_FILE_BYTES, bytes, reason) == platform::ReadStatus::Read;
}

// Where this run records, or empty when it does not; `problem` says why a
// run that should record cannot.
std::string recording_path(const platform::LaunchOptions& options, bool& in_folder, std::string& problem) {
    in_folder = false;
    if (!options.record_path.empty()) return options.record_path;
    if (!platform::back_end_traits(options).records_every_run) return "";
    const std::string save_folder = platform::write_path("data/save");
    if (save_folder.empty()) return "";
    const std::string folder = save_folder + "/" + record::RECORDINGS_FOLDER;
    platform::make_directory(save_folder);
    if (!platform::make_directory(folder)) {
        const std::string what = platform::what_is_at(folder);
        problem = platform::shown_path(folder) + " is " +
                  (what == "missing" ? std::string("not there and cannot be made")
                   : what.empty()    ? std::string("a file, not a folder")
                                     : what + ", not a folder");
        return "";
    }
    if (!platform::folder_writable(folder)) {
        problem = platform::shown_path(folder) + " cannot be written";
        return "";
    }
    // What killed runs and squatters left there: a new name is never one of theirs.
    platform::clear_leftovers(folder, true);
    // Room for this run's among the ones kept.
    record::prune_recordings(folder, record::RECORDINGS_KEPT - 1);
    const std::string path = record::new_recording_path(folder, &problem);
    in_folder = !path.empty();
    return path;
}

// The player hears of a recording that cannot be made once, in the words
// the game uses: this run's, never an old one's.
std::string not_recorded(const std::string& problem) { return "This game is not being recorded: " + problem + "."; }

// What a recording of this run starts with.
record::Header recording_header(platform::Platform& system, const platform::LaunchOptions& options,
                                const std::string& command_line, const std::string& game_version) {
    record::Header header;
    header.game_version = game_version;
    header.seed = options.seed;
    header.play_settings = current_play_settings(system);
    header.data_hash = record::play_data_hash(header.play_settings);
    header.command_line = command_line;
    header.has_roll = carried_file(platform::write_path(SCORE_PATH), header.roll);
    header.has_saved_game = carried_file(platform::write_path(SAVE_PATH), header.saved_game);
    // The past the saved game goes on with; without its save it is nobody's.
    header.has_account =
        header.has_saved_game && carried_file(account_path(platform::write_path(SAVE_PATH)), header.account);
    // Whether the game will take the window as one of any size: the back end
    // must offer it and the settings ask for it.
    InitSettings settings;
    DisplaySettings display;
    read_init_file(platform::read_path(INIT_FILE_PATH), settings, display);
    header.sizable_window = system.sizable_window() && display.scaling.has_value();
    header.abilities = system.live_abilities();
    return header;
}

// A saved game's bytes as a recording tells what its run left.
uint64_t save_hash(const std::string& bytes) { return record::fnv1a64(bytes.data(), bytes.size()); }

// The hash of save.dat as the run leaves it, for its recording's end; 0 for none.
uint64_t left_save_hash() {
    std::string bytes;
    return carried_file(platform::write_path(SAVE_PATH), bytes) ? save_hash(bytes) : 0;
}

// How a run's recording is written: in the recordings folder under names
// of its own, kept on the folder's list only once its file is there.
void set_up_writer(record::RecordingWriter& writer, bool in_folder) {
    if (in_folder) {
        writer.cave_namer = record::cave_recording_path;
        writer.new_file_only = true;
        writer.unmade = record::forget_unmade_recording;
    }
    writer.left_save = left_save_hash;
}

// Whether `path` is a finished recording, and the saved game its run left.
bool finished_recording(const std::string& path, uint64_t& hash) {
    // Only a regular file: a FIFO put in the folder would never answer.
    platform::InputFile regular;
    if (!regular.open(path)) return false;
    regular.close();
    // 'L', the hash, 'E': the last ten bytes of a finished recording.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    unsigned char tail[10] = {};
    const bool read = std::fseek(file, -10, SEEK_END) == 0 && std::fread(tail, 1, 10, file) == 10;
    std::fclose(file);
    if (!read || tail[0] != 'L' || tail[9] != 'E') return false;
    hash = 0;
    for (int i = 0; i < 8; ++i) hash |= static_cast<uint64_t>(tail[1 + i]) << (8 * i);
    return true;
}

// What a finished recording says its run left; false for one cut short.
bool left_save_of(const std::string& path, uint64_t& hash) { return finished_recording(path, hash) && hash != 0; }

// The newest recording that holds whole sittings: `own`, this run's, once it
// is made (the menus ask only between games), else the newest finished one
// of the game's own. One cut short (a run killed mid-game) is passed over.
std::string newest_whole_recording(const std::string& folder, const std::string& own) {
    // This run's, kept where --record FILE asked, is the last game all the same.
    if (!own.empty() && platform::is_regular_file(own) && !platform::is_link(own)) return own;
    if (folder.empty()) return "";
    const std::vector<std::string> recordings = record::own_recordings(folder);
    for (auto at = recordings.rbegin(); at != recordings.rend(); ++at) {
        uint64_t left = 0;
        if (finished_recording(*at, left)) return *at;
    }
    return "";
}

std::string recordings_folder() {
    const std::string save_folder = platform::write_path("data/save");
    return save_folder.empty() ? "" : save_folder + "/" + record::RECORDINGS_FOLDER;
}

// The answer, noted in the recording where the game took it.
bool noted_watchable(record::RecordingPlatform& recorder, bool watchable) {
    record::Event event;
    event.kind = record::EventKind::Watchable;
    event.value = watchable ? 1 : 0;
    recorder.note_input(event);
    return watchable;
}

// The recordings of the sittings of the game that `newest` goes on with,
// oldest first, `newest` last: each one began from the saved game the one
// before it left (the latest such one before it among the game's own).
std::vector<std::string> recording_chain(const std::string& folder, const std::string& newest) {
    const std::vector<std::string> own = record::own_recordings(folder);
    auto at = std::find(own.begin(), own.end(), newest);
    std::vector<std::string> chain{newest};
    while (at != own.end() && at != own.begin()) {
        platform::InputFile file;
        std::string bytes;
        record::Header header;
        size_t body = 0;
        if (!file.open(*at) || record::read_header(file, bytes, header, body) != record::HeaderStatus::Read ||
            !header.has_saved_game)
            break;
        const uint64_t began_from = save_hash(header.saved_game);
        auto before = at;
        uint64_t left = 0;
        do --before;
        while (before != own.begin() && !(left_save_of(*before, left) && left == began_from));
        if (!(left_save_of(*before, left) && left == began_from)) break;
        chain.insert(chain.begin(), *before);
        at = before;
    }
    return chain;
}

// One sitting of a game; `turns_before` the turns its earlier sittings played,
// `turns_played` set to the turns this one played.
int play_part(platform::Platform& system, const record::Recording& recording, bool watched, std::FILE* dump_out,
              bool inside_game, bool more_follows, bool* viewer_left, uint32_t keyframe_turns,
              uint32_t turns_before = 0, uint32_t* turns_played = nullptr);

// The whole game `path` is the last sitting of: the sittings before it in
// `folder` (empty: none), each read, oldest first; one that cannot be played
// starts the game after it. Answers why `path` itself cannot be played.
std::string read_sittings(const std::string& folder, const std::string& path, const std::string& game_version,
                          std::vector<record::Recording>& parts) {
    parts.clear();
    const std::vector<std::string> chain =
        folder.empty() ? std::vector<std::string>{path} : recording_chain(folder, path);
    for (const std::string& part : chain) {
        parts.emplace_back();
        const std::string refusal = record::read_recording(part, game_version, parts.back());
        if (refusal.empty()) continue;
        if (part == path) return refusal;
        parts.clear();
    }
    return "";
}

// Plays a game's sittings one after another as one game: the turns count on
// across them, only the last holds at its end (and takes the final dump).
// Answers the last one's exit status, or the first bad one's before it.
int play_sittings(platform::Platform& system, const std::vector<record::Recording>& parts, bool watched,
                  std::FILE* dump_out, bool inside_game, uint32_t keyframe_turns) {
    int status = 0;
    uint32_t turns_before = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        bool left = false;
        uint32_t played = 0;
        const int part_status = play_part(system, parts[i], watched, last ? dump_out : nullptr, inside_game, !last,
                                          &left, keyframe_turns, turns_before, &played);
        if (status == 0) status = part_status;
        if (left) break;
        turns_before += played;
    }
    return status;
}

// The play settings of a running game in a form cheap to compare every
// frame: the repeat times and every binding's key and Shift.
std::string play_settings_mark(const Interface& interface) {
    std::string mark = std::to_string(interface.key_hold_ms) + ":" + std::to_string(interface.key_repeat_ms) + ":";
    for (const KeyBinding& binding : interface.bindings) {
        mark += static_cast<char>(binding.key);
        mark += static_cast<char>(binding.shift);
    }
    return mark;
}

record::PointerCellState cell_state(const PointerView& view) {
    return {view.cell.column >= 0 && view.cell.row >= 0, view.pressed, view.cell.column, view.cell.row};
}

// Notes what the recorded game made of its input, where it changed.
class RecordingTap final : public InputTap {
public:
    RecordingTap(Game& game, record::RecordingPlatform& recorder) : game_(game), recorder_(recorder) {}
    void frame_begins(PointerView& pointer) override {
        std::string mark = play_settings_mark(game_.interface);
        // The first frame's are the ones the recording's header carries.
        if (started_ && mark != settings_mark_) {
            record::Event event;
            event.kind = record::EventKind::Settings;
            event.text = running_play_settings(game_.interface);
            recorder_.note_input(event);
        }
        started_ = true;
        settings_mark_ = std::move(mark);
        const record::PointerCellState now = cell_state(pointer);
        if (now != pointer_) {
            record::Event event;
            event.kind = record::EventKind::Pointer;
            event.pointer = now;
            recorder_.note_input(event);
            pointer_ = now;
        }
    }
    void repeats_made(std::vector<KeyEvent>& presses) override {
        if (presses.empty()) return;
        record::Event event;
        event.kind = record::EventKind::Repeats;
        for (const KeyEvent& press : presses) event.presses.push_back({press.key, press.shift, press.caps});
        recorder_.note_input(event);
    }

private:
    Game& game_;
    record::RecordingPlatform& recorder_;
    bool started_ = false;
    std::string settings_mark_;
    record::PointerCellState pointer_;
};

// Gives the replayed game what the recorded one made of its input.
class ReplayTap final : public InputTap {
public:
    ReplayTap(Game& game, record::ReplayPlatform& replay) : game_(game), replay_(replay) {}
    void frame_begins(PointerView& pointer) override {
        record::Event event;
        if (replay_.take_if(record::EventKind::Settings, event))
            apply_running_play_settings(event.text, game_.settings, game_.interface);
        if (replay_.take_if(record::EventKind::Pointer, event)) pointer_ = event.pointer;
        pointer.cell = {pointer_.column, pointer_.row};
        pointer.pressed = pointer_.pressed;
    }
    // The pointer as the recording last said, for a keyframe.
    const record::PointerCellState& pointer() const { return pointer_; }
    void set_pointer(const record::PointerCellState& pointer) { pointer_ = pointer; }
    void repeats_made(std::vector<KeyEvent>& presses) override {
        presses.clear();
        record::Event event;
        if (!replay_.take_if(record::EventKind::Repeats, event)) return;
        for (const record::Press& press : event.presses) presses.push_back({press.key, press.shift, press.caps});
    }

private:
    Game& game_;
    record::ReplayPlatform& replay_;
    record::PointerCellState pointer_;
};

// The one line a replay leaves in the logs; the rest of what the recorded
// game would log is that game's (play_recording keeps the logs quiet).
void log_replay(const std::string& path) { log_game("Replay of " + log_safe(path)); }

// A keyframe of a watched replay: what a game built afresh needs to go on
// from one frame as the recorded game went on from it. Keyframes are taken
// only at frames where everything outside the world is plain (the classic
// game screen on top of the stack the first game began with, no throw aimed,
// no description open, no cave being named, no button down), so the world
// (as a save's bytes), the random numbers and the little the interface, the
// replay's input and the shell keep between frames are the whole of it. The
// guided game screen keeps more of its own between frames (a walk, the look
// cursor, the pointer, the hints), so a guided replay goes back from the start.
struct UnitCourse {
    std::vector<int16_t> path_x, path_y;
    int16_t goal_x = -1, goal_y = -1;
};

struct Keyframe {
    explicit Keyframe(record::ReplayPlace at) : place(std::move(at)) {}

    record::ReplayPlace place;
    std::string stack;  // the screens from the top down
    std::string world;
    // The game's files as the replay had them then, shared between
    // keyframes while they stay the same.
    std::shared_ptr<const std::map<std::string, std::string>> files;
    std::array<uint32_t, RandomGenerator::STATE_SIZE> random{};
    int random_position = 0;
    int32_t pending_sound = -1, pending_sound_priority = 0;
    int32_t described_critter = -1;
    WorldMode mode = WorldMode::Playing;  // playing, or waiting for adventurers
    uint8_t turn_pending = 0;
    std::vector<GameEvent> events;
    std::vector<std::pair<int32_t, std::string>> roll_names;
    // What a save leaves out: where each unit is going, in the units' order,
    // and what the kobolds have seen.
    std::vector<UnitCourse> courses;
    std::array<uint8_t, MAP_CELLS> visibility{};
    InputRecord input;
    record::PointerCellState pointer;  // as the recording last said
    std::string play_settings;         // as the recorded game last changed them
    KeyEvent current;
    std::deque<KeyEvent> event_queue;
    std::vector<KeyBinding> bindings;
    int64_t last_frame = 0, now = 0;
    std::vector<ScreenCell> cells;
    int32_t cursor_x = 0, cursor_y = 0;
    int16_t fg = 0, bg = 0;
    uint8_t bright = 0;
    size_t bytes = 0;  // what it takes in memory, near enough
};

// Where a keyframe's world is written and read, among the files the replay
// keeps in memory; no file of the game has this name.
const char* const KEYFRAME_PATH = "<keyframe>";

// The screens of the stack from the top down, or empty when the frame is
// not one a keyframe may be taken or restored at.
std::string plain_stack(Game& game) {
    ViewScreen* top = game.interface.top_screen();
    if (!dynamic_cast<GameScreen*>(top) || top->state != Active) return "";
    const World& world = game.world;
    if (!world.game_open() || world.kobolds.empty() ||
        (world.mode != WorldMode::Playing && world.mode != WorldMode::Waiting))
        return "";
    // The keys (waiting, down, repeating) are kept whole; the button's
    // press is the interface's own between frames.
    const Interface& interface = game.interface;
    const InputRecord& input = game.shell.input;
    if (input.left_button || input.press_unseen || input.release_pending || input.close_request) return "";
    std::string stack;
    for (ViewScreen* screen = top; screen && screen != &interface.root; screen = screen->below) {
        if (screen->state != Active) return "";
        stack += typeid(*screen).name();
        stack += '|';
    }
    return stack;
}

bool take_keyframe(Game& game, const ReplayTap& tap, std::map<std::string, std::string>& files,
                   const Keyframe* previous, Keyframe& keyframe) {
    keyframe.stack = plain_stack(game);
    if (keyframe.stack.empty()) return false;
    std::string problem;
    if (!save_game(game.world, KEYFRAME_PATH, zlib_failure_ends_program(game.platform), &problem)) return false;
    keyframe.world = std::move(files[KEYFRAME_PATH]);
    files.erase(KEYFRAME_PATH);
    keyframe.files = previous && *previous->files == files
                         ? previous->files
                         : std::make_shared<const std::map<std::string, std::string>>(files);
    keyframe.random = game.random.state();
    keyframe.random_position = game.random.position();
    keyframe.pending_sound = game.sound_requests.pending_sound;
    keyframe.pending_sound_priority = game.sound_requests.pending_sound_priority;
    const World& world = game.world;
    keyframe.described_critter = world.described_critter;
    keyframe.mode = world.mode;
    keyframe.turn_pending = world.turn_pending;
    keyframe.events = world.events;
    keyframe.roll_names = world.roll_names;
    for (const auto& unit : world.units)
        keyframe.courses.push_back({unit->path_x, unit->path_y, unit->goal_x, unit->goal_y});
    keyframe.visibility = world.map.visibility;
    keyframe.input = game.shell.input;
    keyframe.pointer = tap.pointer();
    keyframe.play_settings = running_play_settings(game.interface);
    keyframe.current = game.interface.current;
    keyframe.event_queue = game.interface.event_queue;
    keyframe.bindings = game.interface.bindings;
    keyframe.last_frame = game.shell.last_frame;
    keyframe.now = game.shell.now;
    const ScreenBuffer& screen = game.screen;
    keyframe.cells.assign(std::begin(screen.screen_cells), std::end(screen.screen_cells));
    keyframe.cursor_x = screen.cursor_x;
    keyframe.cursor_y = screen.cursor_y;
    keyframe.fg = screen.fg;
    keyframe.bg = screen.bg;
    keyframe.bright = screen.bright;
    return true;
}

// Puts the keyframe's state into a game built afresh, at a plain frame with
// the same stack; false when its world cannot be read back.
bool restore_keyframe(Game& game, record::ReplayPlatform& replay, ReplayTap& tap,
                      std::map<std::string, std::string>& files, const Keyframe& keyframe) {
    files = *keyframe.files;
    // The world is opened as the game opens a saved one, from the keyframe's bytes.
    files[game.store.reading_save_path()] = keyframe.world;
    game.world.open_game();
    files = *keyframe.files;
    if (!game.world.game_open() || game.world.naming()) return false;
    World& world = game.world;
    world.described_critter = keyframe.described_critter;
    world.mode = keyframe.mode;
    world.turn_pending = keyframe.turn_pending;
    world.events = keyframe.events;
    world.roll_names = keyframe.roll_names;
    if (world.units.size() != keyframe.courses.size()) return false;
    for (size_t i = 0; i < world.units.size(); ++i) {
        Unit& unit = *world.units[i];
        const UnitCourse& course = keyframe.courses[i];
        unit.path_x = course.path_x;
        unit.path_y = course.path_y;
        unit.goal_x = course.goal_x;
        unit.goal_y = course.goal_y;
    }
    world.map.visibility = keyframe.visibility;
    game.random.set_state(keyframe.random, keyframe.random_position);
    game.sound_requests.pending_sound = keyframe.pending_sound;
    game.sound_requests.pending_sound_priority = keyframe.pending_sound_priority;
    game.shell.input = keyframe.input;
    tap.set_pointer(keyframe.pointer);
    apply_running_play_settings(keyframe.play_settings, game.settings, game.interface);
    game.interface.current = keyframe.current;
    game.interface.event_queue = keyframe.event_queue;
    game.interface.bindings = keyframe.bindings;
    game.shell.last_frame = keyframe.last_frame;
    game.shell.now = keyframe.now;
    ScreenBuffer& screen = game.screen;
    std::copy(keyframe.cells.begin(), keyframe.cells.end(), std::begin(screen.screen_cells));
    screen.cursor_x = keyframe.cursor_x;
    screen.cursor_y = keyframe.cursor_y;
    screen.set_colour(keyframe.fg, keyframe.bg, keyframe.bright);
    replay.resume_at(keyframe.place);
    return true;
}

// The keyframes of one watched replay, one every `spacing` turns; past
// MAX_KEYFRAMES every other one goes and the spacing doubles, so their
// memory stays bounded however long the recording.
class KeyframeSchedule {
public:
    explicit KeyframeSchedule(uint32_t spacing) : spacing_(spacing) {}
    bool due(uint32_t turns) const {
        return spacing_ > 0 && turns >= (keyframes_.empty() ? spacing_ : keyframes_.back().place.turns + spacing_);
    }
    const Keyframe* last() const { return keyframes_.empty() ? nullptr : &keyframes_.back(); }
    void add(Keyframe keyframe) {
        keyframe.bytes = keyframe_bytes(keyframe, last());
        keyframes_.push_back(std::move(keyframe));
        // A long game thins them by count; a huge roll of adventurers (in
        // every save's bytes) by their memory.
        while (keyframes_.size() > 1 && (keyframes_.size() > MAX_KEYFRAMES || total_bytes() > MAX_KEYFRAME_BYTES)) {
            size_t kept = 0;
            for (size_t i = 1; i < keyframes_.size(); i += 2) keyframes_[kept++] = std::move(keyframes_[i]);
            keyframes_.erase(keyframes_.begin() + static_cast<std::ptrdiff_t>(kept), keyframes_.end());
            spacing_ *= 2;
        }
    }
    // The newest keyframe before `turn` (a viewer's target), if any.
    const Keyframe* before(int64_t turn) const {
        const Keyframe* found = nullptr;
        for (const Keyframe& keyframe : keyframes_)
            if (static_cast<int64_t>(keyframe.place.turns) < turn) found = &keyframe;
        return found;
    }
    // No more keyframes in this replay: one of them could not be restored.
    void clear() {
        keyframes_.clear();
        spacing_ = 0;
    }

private:
    // What a keyframe holds beyond its fixed parts; files it shares with
    // the one before count once (thinning may leave them counted twice,
    // which only thins sooner).
    static size_t keyframe_bytes(const Keyframe& keyframe, const Keyframe* previous) {
        size_t bytes = sizeof keyframe + keyframe.world.size() + keyframe.cells.size() * sizeof(ScreenCell);
        for (const UnitCourse& course : keyframe.courses) bytes += sizeof course + course.path_x.size() * 4;
        if (!previous || previous->files != keyframe.files)
            for (const auto& [path, file] : *keyframe.files) bytes += path.size() + file.size();
        return bytes;
    }
    size_t total_bytes() const {
        size_t total = 0;
        for (const Keyframe& keyframe : keyframes_) total += keyframe.bytes;
        return total;
    }

    uint32_t spacing_;
    std::vector<Keyframe> keyframes_;
};

}  // namespace

bool offer_watching(const std::string& own, const std::string& problem) {
    return !problem.empty() || newest_whole_recording(recordings_folder(), own) != "";
}

namespace {

// The newest whole recording of the save folder's recordings/ (and that
// folder); empty when there is none, and a message box says why.
std::string newest_recording_path(platform::Platform& system, const std::string& recording_problem,
                                  const std::string& own, std::string& folder) {
    folder = recordings_folder();
    const std::string path = newest_whole_recording(folder, own);
    if (path.empty())
        system.message_box("Burrowmire", recording_problem.empty()
                                             ? "No game has been recorded yet."
                                             : "No recorded game can be watched: " + recording_problem + ".");
    return path;
}

}  // namespace

void watch_newest_recording(platform::Platform& system, const std::string& game_version,
                            const std::string& recording_problem, const std::string& own) {
    std::string folder;
    const std::string path = newest_recording_path(system, recording_problem, own, folder);
    if (path.empty()) return;
    std::vector<record::Recording> parts;
    const std::string refusal = read_sittings(folder, path, game_version, parts);
    if (!refusal.empty()) {
        system.message_box("Burrowmire", refusal);
        return;
    }
    log_replay(path);
    play_sittings(system, parts, true, nullptr, true, KEYFRAME_TURNS);
}

std::unique_ptr<record::Recording> newest_recording_to_watch(platform::Platform& system,
                                                             const std::string& game_version,
                                                             const std::string& recording_problem) {
    std::string folder;
    const std::string path = newest_recording_path(system, recording_problem, "", folder);
    if (path.empty()) return nullptr;
    auto recording = std::make_unique<record::Recording>();
    const std::string refusal = record::read_recording(path, game_version, *recording);
    if (!refusal.empty()) {
        system.message_box("Burrowmire", refusal);
        return nullptr;
    }
    log_replay(path);
    return recording;
}

int run_game_recorded(platform::Platform& system, const platform::LaunchOptions& options,
                      const std::string& command_line, const std::string& game_version) {
    bool in_folder = false;
    auto problem = std::make_shared<std::string>();
    const std::string path = recording_path(options, in_folder, *problem);
    if (path.empty()) {
        if (!problem->empty()) {
            log_error(not_recorded(*problem));
            system.message_box("Burrowmire", not_recorded(*problem));
        }
        Game game(system, command_line);
        game.context.watch_last_game = [&system, game_version, problem] {
            watch_newest_recording(system, game_version, *problem);
        };
        game.context.last_game_watchable = [problem] { return offer_watching("", *problem); };
        return game.run();
    }
    record::RecordingWriter writer(path, recording_header(system, options, command_line, game_version));
    set_up_writer(writer, in_folder);
    record::RecordingPlatform recorder(system, writer);
    Game game(recorder, command_line);
    // This run's own recording is the last game once made, unless it failed.
    auto own = [&writer, problem] { return problem->empty() ? writer.path() : std::string(); };
    game.context.watch_last_game = [&system, own, game_version, problem] {
        watch_newest_recording(system, game_version, *problem, own());
    };
    game.context.last_game_watchable = [&recorder, own, problem] {
        return noted_watchable(recorder, offer_watching(own(), *problem));
    };
    RecordingTap tap(game, recorder);
    game.interface.tap = &tap;
    game.world.turn_ended = [&game, &recorder, &writer, problem] {
        recorder.turn_ended(record::turn_check(game.random, game.world), game.world.map.cave_name);
        if (problem->empty() && !writer.problem().empty()) {
            *problem = writer.problem();
            log_error(not_recorded(*problem));
            game.context.tell("Burrowmire", not_recorded(*problem));
        }
    };
    const int status = game.run();
    // Told once: a failure the game already told is not said again here.
    if (problem->empty() && !writer.problem().empty()) {
        log_error(not_recorded(writer.problem()));
        std::fprintf(stderr, "burrowmire: %s\n", not_recorded(writer.problem()).c_str());
    }
    return status;
}

RecordedGame::RecordedGame(platform::Platform& system, const platform::LaunchOptions& options,
                           const std::string& command_line, const std::string& game_version) {
    bool in_folder = false;
    std::string problem;
    const std::string path = recording_path(options, in_folder, problem);
    if (path.empty()) {
        game_ = std::make_unique<Game>(system, command_line);
        game_->context.watch_last_game = [this] { watch_wanted_ = true; };
        return;
    }
    writer_ =
        std::make_unique<record::RecordingWriter>(path, recording_header(system, options, command_line, game_version));
    set_up_writer(*writer_, in_folder);
    recorder_ = std::make_unique<record::RecordingPlatform>(system, *writer_);
    game_ = std::make_unique<Game>(*recorder_, command_line);
    // Such a driver watches no recording; its recording says so.
    game_->context.last_game_watchable = [this] { return noted_watchable(*recorder_, false); };
    tap_ = std::make_unique<RecordingTap>(*game_, *recorder_);
    game_->interface.tap = tap_.get();
    game_->context.watch_last_game = [this] { watch_wanted_ = true; };
    game_->world.turn_ended = [this] {
        recorder_->turn_ended(record::turn_check(game_->random, game_->world), game_->world.map.cave_name);
    };
}

RecordedGame::~RecordedGame() {
    // The game first: it still speaks to the recorder as it closes.
    game_.reset();
    if (writer_) {
        writer_->finish();
        if (!writer_->problem().empty()) std::fprintf(stderr, "burrowmire: %s\n", writer_->problem().c_str());
    }
}

// The recorder writes the end mark as the game ends (its exit status), not
// when this is dropped.
StepResult RecordedGame::step() { return game_->step(); }

uint32_t RecordedGame::turns_recorded() const { return writer_ ? writer_->turns() : 0; }

std::string RecordedGame::recording() const { return writer_ ? writer_->path() : std::string(); }

int run_replay(const platform::LaunchOptions& options, const std::string& game_version,
               platform::KeyTokenResolver resolver) {
    // A later sitting of a game, among the game's own recordings (a folder
    // with their list) beside the ones before it, plays from the first.
    const std::string& path = options.replay_path;
    const std::string folder = platform::folder_of(path);
    const bool among_own = !folder.empty() && platform::is_regular_file(folder + record::RECORDINGS_LIST_EXTENSION);
    std::vector<record::Recording> parts;
    const std::string refusal = read_sittings(among_own ? folder : "", path, game_version, parts);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        platform::show_error_box(options, "Burrowmire", refusal);
        return record::REPLAY_REFUSED;
    }

    // Unseen, the final screen is dumped.
    const platform::BackEndTraits& back_end = platform::back_end_traits(options);
    std::string error;
    std::FILE* out = nullptr;
    if (!back_end.shows_replays) {
        out = platform::open_dump_output(options, error);
        if (!out) {
            std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
            return back_end.failed_start_status;
        }
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_file(out != stdout ? out : nullptr, std::fclose);
    // Said before the back end takes the terminal.
    if (back_end.shows_replays && parts.size() == 1 && parts.back().header.has_saved_game)
        std::fprintf(stderr,
                     "burrowmire: the sittings of this game before %s are not beside it: only this one plays.\n",
                     log_safe(path).c_str());
    std::unique_ptr<platform::Platform> system = platform::make_platform(options, resolver, error);
    if (!system) {
        std::fprintf(stderr, "burrowmire: %s\n", error.c_str());
        return back_end.failed_start_status;
    }
    log_replay(options.replay_path);
    return play_sittings(*system, parts, back_end.shows_replays, out, false, KEYFRAME_TURNS);
}

RecordingPlayback::RecordingPlayback(platform::Platform& system, const record::Recording& recording, bool watched,
                                     std::FILE* dump_out, bool inside_game, bool more_follows)
    : quiet_(std::make_unique<QuietLogs>()),
      recording_(recording),
      watched_(watched),
      more_follows_(more_follows),
      replay_(std::make_unique<record::ReplayPlatform>(system, recording, dump_out)),
      carved_(std::make_unique<CarvedCaves>()) {
    if (inside_game) replay_->watch_inside_game();
    replay_->set_more_follows(more_follows);
}

RecordingPlayback::~RecordingPlayback() {
    if (game_) keep_files_in_memory(nullptr);
}

void RecordingPlayback::start_game() {
    // The saved game and the roll the recorded game started from, where
    // the game will look for them, and only in memory.
    files_.clear();
    if (recording_.header.has_roll) files_[platform::write_path(SCORE_PATH)] = recording_.header.roll;
    if (recording_.header.has_saved_game) files_[platform::write_path(SAVE_PATH)] = recording_.header.saved_game;
    keep_files_in_memory(&files_);

    game_ = std::make_unique<Game>(*replay_, recording_.header.command_line);
    Game& game = *game_;
    game.replaying = true;
    game.recorded_play_settings = &recording_.header.play_settings;
    game.world.map.carved = carved_.get();
    record::ReplayPlatform& replay = *replay_;
    tap_ = std::make_unique<ReplayTap>(game, replay);
    game.interface.tap = tap_.get();
    // The recorded game watched a recording here on its own back end,
    // unrecorded; the summary it left closes all the same.
    game.context.watch_last_game = [] {};
    game.world.turn_ended = [&game, &replay] {
        replay.turn_ended(replay.check_wanted() ? record::turn_check(game.random, game.world) : 0);
    };
    if (watched_) {
        replay.watch([&game](const platform::CellGrid& grid) {
            if (!game.platform.has_window()) return;
            // The last frame again; the replay lays its bar over it.
            game.shell.present_cells(grid);
            game.shell.finish_frame(grid, false);
        });
    }
}

StepResult RecordingPlayback::step() {
    if (done_) return {true, 0};
    if (!game_) start_game();
    const StepResult result = game_->step();
    if (!result.finished) return result;
    status_ = game_->exit_status();
    // The recorded game is over; its last frame waits for the viewer,
    // unless the next sitting of the game follows.
    if (watched_ && !more_follows_) replay_->hold_at_end();
    keep_files_in_memory(nullptr);
    const bool again = replay_->restart_wanted();
    if (again) replay_->rewind();
    tap_.reset();
    game_.reset();
    if (!again) {
        done_ = true;
        return {true, 0};
    }
    return {false, 0};
}

void RecordingPlayback::wait(uint32_t timeout_ms) { replay_->wait_for_event(timeout_ms); }

bool RecordingPlayback::viewer_left() const { return replay_->viewer_left(); }

int play_recording(platform::Platform& system, const record::Recording& recording, bool watched, std::FILE* dump_out,
                   bool inside_game, uint32_t keyframe_turns) {
    return play_part(system, recording, watched, dump_out, inside_game, false, nullptr, keyframe_turns);
}

namespace {

int play_part(platform::Platform& system, const record::Recording& recording, bool watched, std::FILE* dump_out,
              bool inside_game, bool more_follows, bool* viewer_left, uint32_t keyframe_turns, uint32_t turns_before,
              uint32_t* turns_played) {
    int status = 0;
    const QuietLogs quiet;
    record::ReplayPlatform replay(system, recording, dump_out);
    if (inside_game) replay.watch_inside_game();
    replay.set_more_follows(more_follows);
    replay.set_turns_before(turns_before);
    // Kept across the games played again from the start, which carve the same caves.
    CarvedCaves carved;
    // Only a watched replay goes back; one played to its end needs none.
    KeyframeSchedule schedule(watched ? keyframe_turns : 0);
    const Keyframe* restoring = nullptr;
    for (;;) {
        // The saved game and the roll the recorded game started from, where
        // the game will look for them, and only in memory.
        std::map<std::string, std::string> files;
        if (recording.header.has_roll) files[platform::write_path(SCORE_PATH)] = recording.header.roll;
        if (recording.header.has_saved_game) files[platform::write_path(SAVE_PATH)] = recording.header.saved_game;
        if (recording.header.has_account)
            files[account_path(platform::write_path(SAVE_PATH))] = recording.header.account;
        keep_files_in_memory(&files);

        Game game(replay, recording.header.command_line);
        game.replaying = true;
        game.recorded_play_settings = &recording.header.play_settings;
        game.world.map.carved = &carved;
        ReplayTap tap(game, replay);
        game.interface.tap = &tap;
        // The recorded game watched a recording here on its own back end,
        // unrecorded; the summary it left closes all the same.
        game.context.watch_last_game = [] {};
        // Offered as the recorded game found it; a recording that does not
        // say was made when it was always offered.
        game.context.last_game_watchable = [&replay] {
            record::Event event;
            return !replay.take_if(record::EventKind::Watchable, event) || event.value != 0;
        };
        game.world.turn_ended = [&game, &replay] {
            replay.turn_ended(replay.check_wanted() ? record::turn_check(game.random, game.world) : 0);
        };
        replay.frame_starting = [&] {
            const uint32_t turns = replay.turns_played();
            if (restoring) {
                // The first plain frame of the game begun afresh stands for
                // the keyframe's, when its screens are the same.
                if (turns >= restoring->place.turns) {
                    restoring = nullptr;
                } else if (plain_stack(game) == restoring->stack) {
                    const Keyframe* keyframe = restoring;
                    restoring = nullptr;
                    if (!restore_keyframe(game, replay, tap, files, *keyframe)) {
                        schedule.clear();
                        replay.restart();
                    }
                }
                return;
            }
            if (schedule.due(turns)) {
                Keyframe keyframe{replay.place()};
                if (take_keyframe(game, tap, files, schedule.last(), keyframe)) schedule.add(std::move(keyframe));
            }
        };
        if (watched) {
            replay.watch([&game](const platform::CellGrid& grid) {
                if (!game.platform.has_window()) return;
                // The last frame again; the replay lays its bar over it.
                game.shell.present_cells(grid);
                game.shell.finish_frame(grid, false);
            });
        }
        status = game.run();
        replay.frame_starting = nullptr;
        // The recorded game is over; its last frame waits for the viewer,
        // unless the next sitting of the game follows.
        if (watched && !more_follows) replay.hold_at_end();
        keep_files_in_memory(nullptr);
        if (!replay.restart_wanted()) break;
        restoring = schedule.before(replay.target());
        replay.rewind();
    }
    if (viewer_left) *viewer_left = replay.viewer_left();
    if (turns_played) *turns_played = replay.turns_played();
    return status;
}

}  // namespace

}  // namespace bm
