#pragma once
// Where recordings are kept: the save folder's recordings/, one file a run
// that played a turn, named by the date and time it began and, once a cave
// was named, the cave. Only the newest ones are kept.
//
// The folder may hold files the game did not make (a friend's recording, a
// copy, names dated in the future): the game tells its own apart by the list
// it keeps beside the folder, recordings.txt, which names each recording it
// made in the order the games began, with when each began. Its order, not the names,
// says which is newest; and only recordings on the list are ever removed.

#include <cstddef>
#include <string>
#include <vector>

namespace bm::record {

inline constexpr const char* RECORDINGS_FOLDER = "recordings";
inline constexpr const char* RECORDING_EXTENSION = ".bmrec";
// The list of a folder is the folder's name with this after it.
inline constexpr const char* RECORDINGS_LIST_EXTENSION = ".txt";
inline constexpr size_t RECORDINGS_KEPT = 100;

// FOLDER/YYYYMMDD-HHMMSS.bmrec for now (the local time), with -2 ... -999
// added when that is taken, noted on the folder's list as this game's. Empty
// when every one of those names is taken: `problem` then says so.
std::string new_recording_path(const std::string& folder, std::string* problem = nullptr);
// The same file named with its cave: YYYYMMDD-HHMMSS-CAVE.bmrec, the cave's
// letters and digits only (others become '_', at most 32 of them), noted on
// the list beside the first name; `path` itself when that name is taken.
std::string cave_recording_path(const std::string& path, const std::string& cave);
// Takes `path` off its folder's list when no file is there: the name noted
// for a run that ended without making its recording.
void forget_unmade_recording(const std::string& path);
// The recordings this game made that are still there, oldest first. A folder
// without a list (made before the game kept one) has its recordings named
// the game's way taken as its own, in the order of their names.
std::vector<std::string> own_recordings(const std::string& folder);
// Removes the game's oldest recordings until `keep` or fewer are left, never
// the newest; files the game did not make are never touched.
void prune_recordings(const std::string& folder, size_t keep);
// The newest recording the game made in `folder`, or empty when it holds none.
std::string newest_recording(const std::string& folder);

}  // namespace bm::record
