#pragma once
#include <string>
#include <string_view>
#include <vector>

// Files replaced whole and at once: each is written to a temporary file beside its target and
// renamed over it, so a failed or interrupted write leaves the previous file as it was and no
// temporary file behind, and no partial file ever has the final name.
namespace modAtomicFile {

// Writes the bytes to path that way. Throws std::runtime_error with the reason on failure; a
// folder or a read-only file at path fails. A file replaced keeps its mode and, where the system
// allows, its owner.
// durable is for files that hold the user's work: the data reach the disk before the rename and
// the folder after it, and a link at path is written through to the file it names. Generated
// files (pages rewritten at every refresh, an export) replace whatever stands at path, a link
// included, and are never written through one.
void WriteFileText(const std::string& path, std::string_view text, bool durable = true);
// WriteFileText, unless a regular file (not a link) at path holds exactly these bytes already:
// a file that would not change keeps its time and is not written. Returns whether it wrote.
bool WriteFileTextIfChanged(const std::string& path, std::string_view text, bool durable = true);
// WriteFileText for a text given in pieces, written one after the other into the same temporary
// file: a text of many megabytes made of pieces kept elsewhere (a recovery copy's embedded
// images) is written without being joined first.
void WriteFilePieces(const std::string& path, const std::vector<std::string_view>& pieces, bool durable = true);
// Copies source to target the same way; a link at target is replaced, never written through.
// Throws std::runtime_error with the reason on failure.
void CopyFileReplacing(const std::string& source, const std::string& target);

} // namespace modAtomicFile
