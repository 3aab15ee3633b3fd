#pragma once
#include "core/base/Outcome.h"
#include "core/files/modProcess.h"
#include "core/model/clsItem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Recovery copies: while a document has unsaved changes the editor keeps a copy of it in the
// recovery folder, so that work is not lost when the editor is killed. A copy is a tree file (the
// items, then every image embedded) with a Recovery element after them that names the file the
// document belongs to (empty for an untitled one), when the copy was made and the editor that
// made it. Copies are written like the user's own files: whole, under a temporary name, renamed.
namespace modRecovery {

// What a copy holds besides the tree, and where it lies. The outcome of reading it fails for a
// copy that cannot be read, with the reason.
struct Copy {
  std::string path;
  std::string fileName;
  int64_t made = 0; // seconds since 1970 (UTC)
  modProcess::ProcessId editor;
  Outcome outcome;
};

// The document as it was at one moment: a copy of its items of its own, taken on the editor's
// thread (copying the items costs a fraction of writing them out), so that Text can turn it into
// the copy's text on any other thread while the document goes on changing.
struct Snapshot {
  ItemPtr base;
  std::string fileName;
  int64_t made = 0;
  modProcess::ProcessId editor;
  std::string mediaPath; // the media library its images are read from when the copy is written
};
Snapshot Take(const clsItem& base, const std::string& fileName, const std::string& mediaPath);
// The copy's text; imagesText, when given, is the images block of snapshot.base.
std::string Text(const Snapshot& snapshot);
std::string Text(const Snapshot& snapshot, const std::string& imagesText);
// The Recovery element of a copy, one TAB in, with its line break.
std::string RecoveryElement(const std::string& fileName, int64_t made, const modProcess::ProcessId& editor);

// The path of this editor's copy number n in folder (an editor keeps one copy per document).
std::string CopyPath(const std::string& folder, int number);
// Writes text to path like a save, making the folder when it is missing. A failure's reason is
// the message that the copy could not be kept; the previous copy then stays as it was.
Outcome Write(const std::string& path, const std::string& text);
// The same for the copy of snapshot whose Image entries (modTree::ImageEntry of each of its
// image values) are given, kept elsewhere: nothing is joined.
Outcome Write(const std::string& path, const Snapshot& snapshot, const std::vector<std::string_view>& imageEntries);
// The message that the copy at path could not be kept, for reason.
std::string WriteFailure(const std::string& path, const std::string& reason);
// Reads the copy at path into base (a fresh item when empty), restoring the images the media
// library at mediaPath lacks (none when it is empty). A copy that does not read as a tree file with its Recovery element
// comes back with its outcome failed and the reason.
Copy Read(const std::string& path, ItemPtr& base, const std::string& mediaPath);
// The copies in folder whose editor no longer runs, oldest first; damaged ones with a failed outcome.
// The copies of running editors are not even opened.
std::vector<Copy> Orphans(const std::string& folder);
// Removes a copy; one already gone is no failure.
void Discard(const std::string& path);
// Renames a damaged copy so that it is kept but no longer offered; made is its new path.
Made<std::string> SetAside(const std::string& path);
// The time of a copy as the user reads it: local date and time, "2026-12-15 23:10".
std::string TimeText(int64_t made);

} // namespace modRecovery
