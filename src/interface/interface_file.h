#pragma once
// interface.txt: every command's binding and the key-name overrides.

#include <string>

namespace bm {

class Interface;

inline constexpr const char* INTERFACE_FILE_PATH = "data/init/interface.txt";

// Applies the file's entries; a missing file leaves everything as it is.
void read_interface_file(Interface& interface, const std::string& path = INTERFACE_FILE_PATH);
// Writes the whole file anew from the bindings and overrides; on failure the
// old file is left as it was, the error log says why, and so does `problem`
// (when given), in words for the player. Answers whether it was written.
bool export_interface_file(const Interface& interface, const std::string& path = INTERFACE_FILE_PATH,
                           std::string* problem = nullptr);
// The file's text as the export writes it.
std::string interface_file_text(const Interface& interface);

}  // namespace bm
