#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in the
// same folder, are flushed to disk, and only then replace the old file. A
// crash at any moment leaves either the old file or the new one.

#include <string>

namespace platform {

// False when anything failed; the old file is then untouched.
bool write_file_atomically(const std::string& path, const std::string& bytes);

}  // namespace platform
