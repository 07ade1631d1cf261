// The settings screen's lines: what each change does to the running game and
// how it is kept in the player's own settings file.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/text.h"
#include "screens/settings_screen.h"
#include "shell/game.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm {

namespace {

constexpr const char* NOT_HERE = "not available here";
constexpr const char* NEXT_START = "This one takes effect from the next start.";

// The window sizes offered: the screen's own 640 x 300 and its multiples by halves.
constexpr std::array<std::array<int32_t, 2>, 6> WINDOW_SIZES{
    {{640, 300}, {960, 450}, {1280, 600}, {1600, 750}, {1920, 900}, {2560, 1200}}};
constexpr std::array<int32_t, 7> HOLD_MS{100, 150, 200, 250, 300, 400, 500};
constexpr std::array<int32_t, 8> REPEAT_MS{30, 50, 75, 100, 150, 200, 250, 300};
constexpr std::array<GridScaling, 3> SCALINGS{GridScaling::WholeMultiples, GridScaling::ShapeTrueFit,
                                              GridScaling::Stretch};
constexpr const char* SCALING_TOKENS[3] = {"WHOLE", "FIT", "STRETCH"};

std::string size_text(int32_t width, int32_t height) { return int_to_text(width) + " x " + int_to_text(height); }

// A list of millisecond values with `current` among them, and its place.
template <size_t N>
std::vector<int32_t> with_current(const std::array<int32_t, N>& offered, int32_t current) {
    std::vector<int32_t> values(offered.begin(), offered.end());
    if (std::find(values.begin(), values.end(), current) == values.end()) {
        values.push_back(current);
        std::sort(values.begin(), values.end());
    }
    return values;
}

int32_t index_of(const std::vector<int32_t>& values, int32_t value) {
    return static_cast<int32_t>(std::find(values.begin(), values.end(), value) - values.begin());
}

std::vector<std::string> ms_names(const std::vector<int32_t>& values) {
    std::vector<std::string> names;
    for (int32_t ms : values) names.push_back(int_to_text(ms) + " ms");
    return names;
}

SettingEntry entry_of(std::string name, std::vector<std::string> values, int32_t current) {
    SettingEntry entry;
    entry.name = std::move(name);
    entry.values = std::move(values);
    entry.current = current;
    return entry;
}

}  // namespace

bool Game::keep_settings(const SettingValues& values, std::string& problem) {
    if (replaying) return true;
    const std::string to = platform::write_path(INIT_FILE_PATH);
    std::string reason;
    const std::string folder = platform::folder_of(to);
    if (!folder.empty() && !platform::exists(folder)) platform::make_folders(folder, reason);
    if (write_settings(platform::read_path(INIT_FILE_PATH), to, values, &reason)) return true;
    // The file's own name, so that the sentence fits the note's row; the log names the folder.
    problem = "Applied, but not kept (init.txt: " + reason + ").";
    log_error("Could not keep a setting in " + platform::shown_path(to) + " (" + reason + ")");
    return false;
}

void Game::open_settings(int32_t song_beneath) {
    const platform::LiveAbilities can = platform.live_abilities();
    std::vector<SettingEntry> entries;

    SettingEntry sound_entry = entry_of("Sound", {"On", "Off"}, 0);
    // On in the file but silent: say so, rather than "On".
    sound_entry.refresh = [this](SettingEntry& entry) {
        entry.current = settings.sound_flags.test(SOUND_OFF_FLAG) ? 1 : 0;
        entry.values[0] = sound.initialised() ? "On" : "Off (no sound device)";
    };
    sound_entry.change = [this, song_beneath](int32_t index, std::string& problem) {
        const bool on = index == 0;
        if (on) {
            settings.sound_flags.bits &= static_cast<uint8_t>(~(1u << SOUND_OFF_FLAG));
            if (!sound.initialised()) start_sound(sound);
            // The screen beneath plays its song again now, not once it is back on top.
            if (song_beneath >= 0) sound.play_song(song_beneath);
        } else {
            settings.sound_flags.set(SOUND_OFF_FLAG);
            sound.close_sound();
        }
        const bool kept = keep_settings({{"SOUND", on ? "ON" : "OFF"}}, problem);
        if (on && !sound.initialised() && kept) problem = "Kept, but no sound device could be opened.";
        return kept;
    };
    entries.push_back(std::move(sound_entry));

    std::vector<std::string> percents;
    for (int32_t p = 0; p <= 100; p += 10) percents.push_back(int_to_text(p) + "%");
    auto volume_entry = [&](const char* name, int32_t& percent, const char* key) {
        SettingEntry entry = entry_of(name, percents, (percent + 5) / 10);
        if (!can.volume) entry.unavailable = NOT_HERE;
        entry.change = [this, &percent, key](int32_t index, std::string& problem) {
            percent = index * 10;
            sound.set_volumes(settings.music_volume, settings.effects_volume);
            return keep_settings({{key, int_to_text(percent)}}, problem);
        };
        entries.push_back(std::move(entry));
    };
    volume_entry("Music volume", settings.music_volume, "MUSIC_VOLUME");
    volume_entry("Effects volume", settings.effects_volume, "EFFECTS_VOLUME");

    SettingEntry full = entry_of("Full screen", {"Off", "On"}, shell.fullscreen ? 1 : 0);
    if (!can.full_screen) full.unavailable = NOT_HERE;
    full.refresh = [this](SettingEntry& entry) { entry.current = shell.fullscreen ? 1 : 0; };
    full.change = [this](int32_t index, std::string& problem) {
        if ((index == 1) != (shell.fullscreen != 0)) shell.toggle_fullscreen();
        // A player who is asked at every start is asked no more: this is the answer.
        settings.windowed_mode = index == 1 ? 1 : 0;
        return keep_settings({{"WINDOWED", index == 1 ? "NO" : "YES"}}, problem);
    };
    entries.push_back(std::move(full));

    // Window size and scaling change the live window when it is one of any
    // size; the classic fixed window takes them at the next start.
    const bool live_window = can.window_size && shell.any_size;
    SettingEntry size_entry = entry_of("Window size", {}, 0);
    // The sizes offered and, among them in order of size, the window's own.
    auto sizes = std::make_shared<std::vector<std::array<int32_t, 2>>>();
    size_entry.refresh = [this, sizes, live_window](SettingEntry& entry) {
        std::array<int32_t, 2> now_size = shell.windowed_size;
        platform::WindowPlacement at;
        if (live_window && platform.window_placement(at) && at.width > 0 && at.height > 0)
            now_size = {at.width, at.height};
        sizes->assign(WINDOW_SIZES.begin(), WINDOW_SIZES.end());
        auto place = std::find(sizes->begin(), sizes->end(), now_size);
        if (place == sizes->end()) {
            place = std::find_if(sizes->begin(), sizes->end(), [&](const auto& size) {
                return int64_t{size[0]} * size[1] > int64_t{now_size[0]} * now_size[1];
            });
            place = sizes->insert(place, now_size);
        }
        entry.current = static_cast<int32_t>(place - sizes->begin());
        entry.values.clear();
        for (const auto& size : *sizes) entry.values.push_back(size_text(size[0], size[1]));
    };
    size_entry.refresh(size_entry);
    if (!can.window_size) size_entry.unavailable = NOT_HERE;
    else if (!live_window) size_entry.note = NEXT_START;
    size_entry.change = [this, sizes, live_window](int32_t index, std::string& problem) {
        const auto size = (*sizes)[static_cast<size_t>(index)];
        shell.windowed_size = size;
        if (live_window && platform.resize_window(size[0], size[1])) {
            shell.placement.width = size[0];
            shell.placement.height = size[1];
        }
        return keep_settings({{"WINDOWEDX", int_to_text(size[0])}, {"WINDOWEDY", int_to_text(size[1])}}, problem);
    };
    entries.push_back(std::move(size_entry));

    SettingEntry scaling = entry_of("Scaling", {"Whole multiples", "Fit, shape kept", "Stretch"}, 0);
    if (shell.any_size)
        scaling.current =
            static_cast<int32_t>(std::find(SCALINGS.begin(), SCALINGS.end(), shell.image_presenter.scaling) -
                                 SCALINGS.begin()) %
            3;
    if (!can.scaling) scaling.unavailable = NOT_HERE;
    else if (!shell.any_size) scaling.note = NEXT_START;
    scaling.change = [this](int32_t index, std::string& problem) {
        if (shell.any_size) shell.image_presenter.scaling = SCALINGS[static_cast<size_t>(index)];
        return keep_settings({{"WINDOW_SCALING", SCALING_TOKENS[index]}}, problem);
    };
    entries.push_back(std::move(scaling));

    // What the file holds, and whether that is what this run shows.
    auto next_start = [this](bool on) {
        return std::string(on ? "On" : "Off") + (on == interface.guided ? "" : " from the next start");
    };
    SettingEntry guided = entry_of("Guided interface", {next_start(true), next_start(false)}, guided_in_file_ ? 0 : 1);
    // Switched while running, the screens already open would be of the other
    // kind; the next start opens them all anew.
    guided.note = "The guided interface changes from the next start.";
    guided.change = [this](int32_t index, std::string& problem) {
        const bool kept = keep_settings({{"GUIDED_INTERFACE", index == 0 ? "YES" : "NO"}}, problem);
        if (kept) guided_in_file_ = index == 0;
        return kept;
    };
    entries.push_back(std::move(guided));

    // A key-repeat time, shown as `now`, kept by the interface and the file.
    auto repeat_entry = [&](const char* name, const auto& offered, int32_t now, int32_t& in_interface,
                            int32_t& in_settings, const char* key) {
        const std::vector<int32_t> values = with_current(offered, now);
        SettingEntry entry = entry_of(name, ms_names(values), index_of(values, now));
        if (!can.held_keys) entry.unavailable = NOT_HERE;
        entry.change = [this, values, &in_interface, &in_settings, key](int32_t index, std::string& problem) {
            in_interface = values[static_cast<size_t>(index)];
            in_settings = in_interface;
            return keep_settings({{key, int_to_text(in_interface)}}, problem);
        };
        entries.push_back(std::move(entry));
    };
    repeat_entry("Key repeat delay", HOLD_MS, interface.key_hold_ms, interface.key_hold_ms, settings.key_hold_ms,
                 "KEY_HOLD_MS");
    // Unset, repeats come at the hold interval, which is what is shown.
    repeat_entry("Key repeat rate", REPEAT_MS,
                 interface.key_repeat_ms > 0 ? interface.key_repeat_ms : interface.key_hold_ms, interface.key_repeat_ms,
                 settings.key_repeat_ms, "KEY_REPEAT_MS");

    SettingEntry colours =
        entry_of("Colours", {}, static_cast<int32_t>(settings.palette.value_or(unnamed_palette(interface.guided))));
    for (int32_t i = 0; i < PALETTE_CHOICES; ++i)
        colours.values.push_back(palette_title(static_cast<PaletteChoice>(i)));
    colours.change = [this](int32_t index, std::string& problem) {
        const auto choice = static_cast<PaletteChoice>(index);
        settings.palette = choice;
        shell.display.palette = chosen_palette(choice, file_palette_);
        return keep_settings({{"PALETTE", palette_token(choice)}}, problem);
    };
    entries.push_back(std::move(colours));

    open_settings_screen(context, std::move(entries), platform::shown_path(platform::write_path(INIT_FILE_PATH)), OnTop,
                         nullptr);
}

}  // namespace bm
