#pragma once
#include "core/base/Outcome.h"
#include "core/files/modProcess.h"

#include <optional>
#include <string>

// The marks that tell which running editors have a tree file open. Each editor leaves one small
// file per open tree in the marks folder (beside the settings, or in the user's data folder), named
// after the tree's path and its own process, and removes it on close. A mark whose editor no longer
// runs (it crashed or was killed) is stale: it is ignored and removed when next looked at.
namespace modFileMark {

// Another running editor that has file open, if any; stale marks of file are removed on the way.
std::optional<modProcess::ProcessId> OtherEditor(const std::string& folder, const std::string& file);
// Leaves this editor's mark for file, making the folder when it is missing.
Outcome Place(const std::string& folder, const std::string& file);
// Removes this editor's mark for file; a mark already gone is no failure, and nothing is thrown.
void Remove(const std::string& folder, const std::string& file);
// The mark's path for file and an editor (for tests and for the reader above).
std::string MarkPath(const std::string& folder, const std::string& file, const modProcess::ProcessId& editor);

} // namespace modFileMark
