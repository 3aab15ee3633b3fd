#pragma once
#include "core/base/Outcome.h"

#include <string>
#include <string_view>
#include <vector>

// The menu folder of a site as a publish found it, so that undoing the publish puts it back:
// files replaced get their bytes back, files added go, and folders the publish made go when
// they are empty. A publish writes only into a menu folder of its own: one that holds files this
// program did not write is refused.
namespace modMenuFolder {

// The files of the program's own that a menu folder holds besides the export.
inline constexpr const char* kLockFile = "publish.lock";
inline constexpr const char* kJournalFile = "publish.journal";
inline constexpr const char* kUndoFile = "last-publish.undo";
// The files the last publish left in the menu folder, one a line: they are the program's.
inline constexpr const char* kFilesFile = "publish.files";

struct Snapshot {
  std::vector<std::string> folders;                        // relative, "/" separated, parents first
  std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
};

// Whether a name relative to the menu folder is one a publish writes: the export's page,
// scripts and snippet, anything below its Media folder, the pages' digests, and the program's own
// files.
bool IsOwnFile(std::string_view relative);

// The files of folder, relative and "/" separated, that this program did not write, in the
// order found; none when folder is missing. A folder that holds none of the program's own files
// (no lock, journal or undo file) was not made by a publish, so every file in it counts; in one
// that does, the files the last publish listed and those an export writes are the program's.
// Failed, saying why, when the folder cannot be looked at.
Made<std::vector<std::string>> ForeignFiles(const std::string& folder);

// The folders and files of folder (none when it is missing), the program's own files left out.
Made<Snapshot> Take(const std::string& folder);

// Lists the files now in folder as the ones the publish left there.
Outcome KeepFileList(const std::string& folder);

// Makes folder hold what snapshot holds again: its folders and files, and nothing else of a
// publish (the program's own files stay). Links found are removed, never followed.
Outcome Restore(const std::string& folder, const Snapshot& snapshot);

} // namespace modMenuFolder
