#include "core/model/modMedia.h"

#include "core/model/modCommon.h"

#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace modMedia {
namespace {

std::vector<std::string> Segments(std::string_view value) {
  std::vector<std::string> parts(1);
  for (char c : value) {
    if (c == '\\' || c == '/') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case, or name itself.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  if (Exists(folder + name)) return name;
  std::string found = name;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      if (modCommon::EqualsNoCase(entry->d_name, name)) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
  }
  return found;
}

} // namespace

bool IsSafeMediaValue(std::string_view value) {
  if (value.empty() || value.find('\0') != std::string_view::npos) return false;
  if (value.find(':') != std::string_view::npos) return false; // drive letters and streams
  for (const std::string& part : Segments(value))
    if (part.empty() || part == "..") return false; // also catches a leading separator
  return true;
}

std::optional<std::string> FileBelow(const std::string& root, std::string_view value, bool* exists) {
  if (!IsSafeMediaValue(value)) return std::nullopt;
  // The usual case: the value names an entry as it is spelt, so every part matches itself and
  // one look at the whole path does.
  std::string exact = root;
  for (char c : value) exact += c == '\\' ? '/' : c;
  if (Exists(exact)) {
    if (exists) *exists = true;
    return exact;
  }
  std::vector<std::string> parts = Segments(value);
  std::string path = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    path += MatchEntry(path, parts[i]);
    if (i + 1 < parts.size()) path += '/';
  }
  if (exists) *exists = Exists(path);
  return path;
}

std::optional<std::string> MediaFile(const std::string& mediaPath, std::string_view value, bool* exists) {
  if (mediaPath.empty()) return std::nullopt; // no library: not the working folder
  return FileBelow(mediaPath, value, exists);
}

} // namespace modMedia
