#include "core/files/modFileMark.h"

#include "core/files/modAtomicFile.h"
#include "core/model/modCommon.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace modFileMark {
namespace {

// One file has one name, however it was reached: relative paths, "..", links.
std::string Canonical(const std::string& file) {
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(file, ec), ec);
  return ec ? file : path.string();
}

// The path's 64-bit FNV-1a digest in hexadecimal: a short file name for any path. The mark holds
// the path itself too, so two paths with one digest are still told apart.
std::string Digest(const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string MarkText(const std::string& canonical, const modProcess::ProcessId& editor) {
  return modProcess::Text(editor) + "\r\n" + canonical + "\r\n";
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

} // namespace

std::string MarkPath(const std::string& folder, const std::string& file, const modProcess::ProcessId& editor) {
  return WithSlash(folder) + Digest(Canonical(file)) + "-" + std::to_string(editor.pid) + ".open";
}

std::optional<modProcess::ProcessId> OtherEditor(const std::string& folder, const std::string& file) {
  const std::string canonical = Canonical(file);
  const std::string prefix = Digest(canonical) + "-";
  const modProcess::ProcessId self = modProcess::Current();
  std::error_code ec;
  std::optional<modProcess::ProcessId> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || modCommon::ExtensionOf(name) != ".open") continue;
    // The first line names the editor, the second the file.
    const std::string text = modCommon::ReadFileText(it->path().string());
    const size_t firstEnd = text.find("\r\n");
    const size_t secondEnd = firstEnd == std::string::npos ? firstEnd : text.find("\r\n", firstEnd + 2);
    if (secondEnd == std::string::npos) continue; // not a mark, or one being written
    const std::string first = text.substr(0, firstEnd);
    const std::string second = text.substr(firstEnd + 2, secondEnd - firstEnd - 2);
    std::optional<modProcess::ProcessId> editor = modProcess::FromText(first);
    if (second != canonical) continue; // another file with the same digest, or not a mark at all
    if (editor && *editor == self) continue;
    if (editor && modProcess::Running(*editor)) {
      if (!found) found = editor;
      continue;
    }
    std::error_code ignored;
    fs::remove(it->path(), ignored); // stale: its editor is gone
  }
  return found;
}

Outcome Place(const std::string& folder, const std::string& file) {
  const modProcess::ProcessId self = modProcess::Current();
  // A mark is no one's work: written whole under its name, but not forced to the disk; it names
  // the tree's path, so it is the user's alone.
  try {
    modAtomicFile::MakeFolders(folder, modAtomicFile::Access::Private);
    modAtomicFile::WriteFileText(MarkPath(folder, file, self), MarkText(Canonical(file), self), false,
                                 modAtomicFile::Access::Private);
  } catch (const std::exception& e) {
    return Outcome::Failed(e.what());
  }
  return Outcome::Done();
}

void Remove(const std::string& folder, const std::string& file) {
  std::error_code ec;
  fs::remove(MarkPath(folder, file, modProcess::Current()), ec);
}

} // namespace modFileMark
