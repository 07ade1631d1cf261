#pragma once
// Small file-system helpers for the game's data folders. None of them throws:
// a missing folder or a refused operation simply answers "nothing" or false.

#include <string>
#include <vector>

namespace platform {

// Names of the entries directly inside `dir` (not "." or ".."), sorted in
// byte order so that the result does not depend on the file system. A folder
// that cannot be listed gives an empty list.
std::vector<std::string> list_directory(const std::string& dir);

// Creates one folder (its parent must exist). True when the folder exists
// afterwards, whether it was made now or was already there.
bool make_directory(const std::string& path);

// Deletes a file; folders are left alone. True when something was deleted.
bool remove_file(const std::string& path);

// True for a regular file, or a link that leads to one.
bool is_regular_file(const std::string& path);

}  // namespace platform
