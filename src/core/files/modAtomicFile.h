#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Files replaced whole and at once: each is written to a temporary file beside its target and
// renamed over it, so a failed or interrupted write leaves the previous file as it was and no
// temporary file behind, and no partial file ever has the final name.
namespace modAtomicFile {

// The temporary files' names start so; one left by a killed program is removed by whoever next
// writes there and knows it (a publish, an undo).
inline constexpr std::string_view kTempPrefix = ".~bw";

// Who may read what is written. Shared: a file replaced keeps its mode and owner, a new one gets
// what the umask allows. Private: the user's alone (files 0600, folders 0700) whatever the umask,
// and a file is always made new and renamed over its name, so a link planted there is replaced,
// never written through.
enum class Access { Shared, Private };

// Writes the bytes to path that way. Throws std::runtime_error with the reason on failure; a
// folder or a read-only file at path fails. A file replaced keeps its mode and, where the system
// allows, its owner.
// durable is for files that hold the user's work: the data reach the disk before the rename and
// the folder after it, and a link at path is written through to the file it names. Generated
// files (pages rewritten at every refresh, an export) replace whatever stands at path, a link
// included, and are never written through one.
void WriteFileText(const std::string& path, std::string_view text, bool durable = true, Access access = Access::Shared);
// WriteFileText, unless a regular file (not a link) at path holds exactly these bytes already:
// a file that would not change keeps its time and is not written. Returns whether it wrote.
bool WriteFileTextIfChanged(const std::string& path, std::string_view text, bool durable = true);
// WriteFileText for a text given in pieces, written one after the other into the same temporary
// file: a text of many megabytes made of pieces kept elsewhere (a recovery copy's embedded
// images) is written without being joined first.
void WriteFilePieces(const std::string& path, const std::vector<std::string_view>& pieces, bool durable = true,
                     Access access = Access::Shared);
// Writes the bytes durably to the file relative names below the folder root, never following a
// link on the way: each folder is opened from the one before, and a link found at the file's
// place (one swapped in since the file was read, say) is refused, so nothing is ever written
// outside root. A file replaced keeps its mode and owner. Throws std::runtime_error with the reason.
void WriteFileInside(const std::string& root, const std::string& relative, std::string_view text);

// WriteFileInside in steps that many files share, so that they reach the disk together instead
// of one flush after the other: StageInside writes the bytes to a temporary file beside the
// target (checked as WriteFileInside checks it), FlushStaged brings the data of them all to the
// disk, PlaceStaged renames one over its target, and SyncFolders brings the renames there. A
// staged file never placed leaves nothing behind. Each throws std::runtime_error with the reason.
struct Staged {
  int dir = -1, fd = -1;
  std::string temp, name; // in dir
  Staged() = default;
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  ~Staged();
};
std::unique_ptr<Staged> StageInside(const std::string& root, const std::string& relative, std::string_view text);
void FlushStaged(const std::vector<std::unique_ptr<Staged>>& files);
void PlaceStaged(Staged& file);
void SyncFolders(const std::vector<std::unique_ptr<Staged>>& files);
// Makes the folder and every level of it that is missing. With Private, each level made is the
// user's alone, and so is the folder itself when it is the user's. Throws std::runtime_error
// with the reason, also when something other than a folder stands at path.
void MakeFolders(const std::string& path, Access access);
// Removes the temporary files that a killed program left in folder: those of processes that no
// longer run. Errors are ignored: what cannot be removed now is tried again next time.
void RemoveLeftTemps(const std::string& folder);
// Copies source to target the same way; a link at target is replaced, never written through.
// Throws std::runtime_error with the reason on failure.
void CopyFileReplacing(const std::string& source, const std::string& target);

} // namespace modAtomicFile
