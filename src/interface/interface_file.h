#pragma once
// interface.txt: every command's binding and the key-name overrides.

#include <string>

namespace bm {

class Interface;

inline constexpr const char* INTERFACE_FILE_PATH = "data/init/interface.txt";

// Applies the file's entries; a missing file leaves everything as it is, one
// that is there but cannot be read gives the default bindings.
void read_interface_file(Interface& interface, const std::string& path = INTERFACE_FILE_PATH);
// Gives every command the key the shipped interface.txt gives it.
void apply_default_bindings(Interface& interface);
// Applies the entries of a text written by interface_file_text, each over
// what is bound now, and nothing else (no defaults for what it leaves out).
void apply_interface_text(Interface& interface, const std::string& text);
// Writes the whole file anew from the bindings and overrides; on failure the
// old file is left as it was, the error log says why, and so does `problem`
// (when given), in words for the player. Answers whether it was written.
bool export_interface_file(const Interface& interface, const std::string& path = INTERFACE_FILE_PATH,
                           std::string* problem = nullptr);
// The file's text as the export writes it; `every_command` writes the guided
// commands a classic file leaves out too (a recording carries every command).
std::string interface_file_text(const Interface& interface, bool every_command = false);

// The guided key-binding screen's writer: `existing` (a file's text) with
// each command entry the reader applies given its binding now, every other
// byte (comments, key-name overrides, unknown entries, blank lines) kept,
// and the commands it did not bind added at the end; lines end in "\n". An
// empty `existing` gives the export's text.
std::string merged_interface_file_text(const std::string& existing, const Interface& interface);
// Saves the bindings into the player's own copy of the file (the settings
// folder when there is one, made when missing), merged into what it holds
// now, or into the shipped file's text when there is no copy yet. A copy that
// cannot be read (a folder, a huge file) is left alone and not replaced.
// On failure the old file is as it was and the error log says why.
struct InterfaceSave {
    bool saved = false;
    std::string path;     // the file, as the player should see it named
    std::string reason;   // on failure: what went wrong, in a few words
    std::string problem;  // on failure: the whole sentence, naming the file
};
InterfaceSave save_interface_file(const Interface& interface, const std::string& path = INTERFACE_FILE_PATH);

}  // namespace bm
