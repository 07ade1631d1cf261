#include "interface/interface_file.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "content/text.h"
#include "interface/commands.h"
#include "interface/interface.h"
#include "system/atomic_file.h"
#include "system/files.h"
#include "system/paths.h"

namespace bm {

namespace {

// A file of nothing but unknown tokens would otherwise add a line to the
// error log for each of them at every start.
constexpr int MAX_REPORTS_PER_FILE = 100;

// Larger than any bindings file a person writes; a file beyond it is not
// merged into (nor replaced), so nothing in it is lost.
constexpr size_t MAX_MERGED_FILE_BYTES = size_t{1} << 20;

void apply_entries(Interface& interface, const std::string& line, int& reports) {
    for (size_t scan = 0; scan < line.size(); ++scan) {
        if (line[scan] != '[') continue;
        size_t position = scan + 1;
        std::string command, key_field;
        read_token_field(command, line, position, ':');
        ++position;
        read_token_field(key_field, line, position, ':');
        uint8_t key = core::VKEY_F10, shift = 1;
        parse_key_token(key_field, key, shift);
        if (command == "DISPLAY_STRING") {
            ++position;
            std::string text;
            read_token_field(text, line, position, ':');
            interface.key_display_overrides.text[key][shift] = text;
        } else {
            const int16_t found = find_command(command);
            if (found >= 0) {
                interface.bindings[found].key = key;
                interface.bindings[found].shift = shift;
            } else if (reports < MAX_REPORTS_PER_FILE) {
                log_error("Unknown Interface Token: " + command);
                if (++reports == MAX_REPORTS_PER_FILE) log_error("Further unknown interface tokens not reported");
            }
        }
        // Go on one character after where the last field stopped.
        scan = position;
    }
}

// The export leaves a guided command out of a classic file while it keeps
// its usual key (its default, or none).
bool written_by_export(const Interface& interface, int16_t k) {
    if (k < CLASSIC_KEY_COUNT || interface.guided) return true;
    const KeyBinding& binding = interface.bindings[k];
    const KeyChoice standard = command_row(k).guided_key;
    const bool usual = (binding.key == standard.key && binding.shift == standard.shift) ||
                       (binding.key == UNBOUND_KEY.key && binding.shift == UNBOUND_KEY.shift);
    return !usual;
}

std::string binding_entry(const Interface& interface, int16_t k) {
    const KeyBinding& binding = interface.bindings[k];
    return "[" + command_token(k) + ":" + key_token(binding.key, binding.shift) + "]\n";
}

}  // namespace

// A guided command the file left alone takes its default key, unless a
// command of the game screen (where it fires) already answers to that key.
void apply_guided_defaults(Interface& interface) {
    auto fires_in_game = [](int16_t command) {
        const CommandGroup group = command_row(command).group;
        return command >= CLASSIC_KEY_COUNT || group == CommandGroup::Playing || group == CommandGroup::Everywhere;
    };
    const int16_t count = command_count();
    for (int16_t command = 0; command < count; ++command) {
        const KeyChoice wanted = command_row(command).guided_key;
        KeyBinding& binding = interface.bindings[command];
        if (wanted.key == UNBOUND_KEY.key && wanted.shift == UNBOUND_KEY.shift) continue;
        if (binding.key != UNBOUND_KEY.key || binding.shift != UNBOUND_KEY.shift) continue;
        bool taken = false;
        for (int16_t other = 0; other < count && !taken; ++other) {
            if (other == command || !fires_in_game(other)) continue;
            taken = interface.bindings[other].key == wanted.key && interface.bindings[other].shift == wanted.shift;
        }
        if (taken) continue;
        binding.key = wanted.key;
        binding.shift = wanted.shift;
    }
}

void read_interface_file(Interface& interface, const std::string& path) {
    int reports = 0;
    const bool opened = for_each_line(path, [&](std::string& line) {
        apply_entries(interface, line, reports);
        return true;
    });
    // Without a file every command stays on Shift+F10, the new ones too. A
    // file that is there but cannot be read (a FIFO, a folder, a link that
    // leads nowhere) gives the shipped keys instead: the player is told the
    // defaults are used, and with Shift+F10 alone no key, not even the
    // options menu's, would work. The recording's copy of the bindings is
    // read here too, so it plays as the game did.
    if (opened) apply_guided_defaults(interface);
    else if (platform::what_is_at(path) != "missing") apply_default_bindings(interface);
}

void apply_default_bindings(Interface& interface) {
    for (int16_t command = 0; command < command_count(); ++command) {
        const KeyChoice standard = command_row(command).classic_key;
        interface.bindings[command].key = standard.key;
        interface.bindings[command].shift = standard.shift;
    }
}

void apply_interface_text(Interface& interface, const std::string& text) {
    int reports = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        apply_entries(interface, line, reports);
        at = end + 1;
    }
}

std::string interface_file_text(const Interface& interface, bool every_command) {
    std::string text;
    for (int code = 1; code < core::VKEY_COUNT; ++code) {
        for (uint8_t shift = 0; shift <= 1; ++shift) {
            const std::string& override_text = interface.key_display_overrides.text[code][shift];
            const std::string token = key_token(static_cast<uint8_t>(code), shift);
            if (!override_text.empty() && token != "NOT_SUPPORTED")
                text += "[DISPLAY_STRING:" + token + ":" + override_text + "]\n";
        }
    }
    text += "\n";
    const int16_t count = command_count();
    for (int16_t k = 0; k < count; ++k)
        if (every_command || written_by_export(interface, k)) text += binding_entry(interface, k);
    return text;
}

bool export_interface_file(const Interface& interface, const std::string& path, std::string* problem) {
    if (interface.replaying) return true;
    const std::string target = platform::write_path(path);
    std::string reason;
    // The export replaces what the file held, but only a file that could be
    // read whole and is not marked read-only; a link is written through.
    auto exported = [&interface](const std::string&) { return interface_file_text(interface); };
    if (platform::rewrite_kept_file(target, "", MAX_MERGED_FILE_BYTES, exported, reason)) return true;
    const std::string text =
        "The key bindings were not exported to " + target + " (" + reason + "). The last file is unchanged.";
    log_error("Not saved: " + text);
    if (problem) *problem = text;
    return false;
}

}  // namespace bm

namespace bm {

std::string merged_interface_file_text(const std::string& existing, const Interface& interface) {
    if (existing.empty()) return interface_file_text(interface);
    std::string text;
    text.reserve(existing.size() + 64);
    // Whether the last entry the reader applies for a command is one whose
    // key is rewritten here; otherwise the command is added at the end.
    const int16_t count = command_count();
    std::vector<bool> kept(count, false);
    for (size_t start = 0; start < existing.size();) {
        size_t stop = existing.find('\n', start);
        if (stop == std::string::npos) stop = existing.size();
        std::string line = existing.substr(start, stop - start);
        // As the reader takes it: a carriage return before the line feed
        // belongs to the line end (written back as this system's own).
        if (stop < existing.size() && !line.empty() && line.back() == '\r') line.pop_back();
        // The entries found as read_interface_file finds them, so the file
        // written reads back to the bindings shown.
        size_t copied = 0;
        for (size_t scan = 0; scan < line.size(); ++scan) {
            if (line[scan] != '[') continue;
            size_t position = scan + 1;
            std::string command, key_field;
            read_token_field(command, line, position, ':');
            const bool has_key = position < line.size() && line[position] == ':';
            ++position;
            const size_t key_start = position;
            read_token_field(key_field, line, position, ':');
            if (command == "DISPLAY_STRING") {
                ++position;
                std::string ignored;
                read_token_field(ignored, line, position, ':');
            } else if (const int16_t found = find_command(command); found >= 0) {
                // An entry without its colon binds whatever follows it;
                // such a line is left as written and the command added.
                kept[found] = has_key;
                if (has_key) {
                    const KeyBinding& binding = interface.bindings[found];
                    text.append(line, copied, key_start - copied);
                    text += key_token(binding.key, binding.shift);
                    copied = std::min(position, line.size());
                }
            }
            scan = position;
        }
        text.append(line, copied, std::string::npos);
        if (stop < existing.size()) text += '\n';
        start = stop + 1;
    }
    bool added = false;
    for (int16_t k = 0; k < count; ++k) {
        if (kept[k] || !written_by_export(interface, k)) continue;
        if (!added && !text.empty() && text.back() != '\n') {
            // The last line ends here now: a carriage return it ends in is
            // doubled, so the reader still sees it as part of the line.
            if (text.back() == '\r') text += '\r';
            text += '\n';
        }
        added = true;
        text += binding_entry(interface, k);
    }
    return text;
}

InterfaceSave save_interface_file(const Interface& interface, const std::string& path) {
    const std::string target = platform::write_path(path);
    InterfaceSave result;
    result.path = platform::shown_path(target);
    result.saved = true;
    if (interface.replaying) return result;
    auto fail = [&](const std::string& why) {
        result.saved = false;
        result.reason = why;
        result.problem =
            "The key bindings were not saved to " + result.path + " (" + why + "). The last file is unchanged.";
        log_error("Not saved: " + result.problem);
        return result;
    };
    std::string reason;
    if (!platform::make_folders(platform::folder_of(target), reason)) return fail(reason);
    // The first save of a player's own copy starts from the shipped file.
    auto merged = [&interface](const std::string& existing) { return merged_interface_file_text(existing, interface); };
    if (!platform::rewrite_kept_file(target, platform::read_path(path), MAX_MERGED_FILE_BYTES, merged, reason))
        return fail(reason);
    return result;
}

}  // namespace bm
