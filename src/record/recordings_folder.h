#pragma once
// Where recordings are kept: the save folder's recordings/, one file a run
// that played a turn, named by the date and time it began and, once a cave
// was named, the cave. Only the newest ones are kept.

#include <cstddef>
#include <string>

namespace bm::record {

inline constexpr const char* RECORDINGS_FOLDER = "recordings";
inline constexpr const char* RECORDING_EXTENSION = ".bmrec";
inline constexpr size_t RECORDINGS_KEPT = 100;

// FOLDER/YYYYMMDD-HHMMSS.bmrec for now (the local time), with -2, -3...
// added when that is taken.
std::string new_recording_path(const std::string& folder);
// The same file named with its cave: YYYYMMDD-HHMMSS-CAVE.bmrec, the cave's
// letters and digits only (others become '_', at most 32 of them).
std::string cave_recording_path(const std::string& path, const std::string& cave);
// Removes the oldest recordings until `keep` or fewer are left; files that
// are not recordings are never touched.
void prune_recordings(const std::string& folder, size_t keep);
// The newest recording in `folder` (by the same order), or empty when it holds none.
std::string newest_recording(const std::string& folder);

}  // namespace bm::record
