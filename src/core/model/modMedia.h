#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace modMedia {
// Whether a media value (Bullet Icons\arrow.gif) stays inside the library: not empty, not
// absolute, no drive letter, no empty or ".." segment.
bool IsSafeMediaValue(std::string_view value);
// The file a media value names inside the media library mediaPath (ending with a separator), or
// nothing without a library (the empty text) or for a value that would leave the library.
// Values keep the backslash form of the files; on a file system that tells case apart
// a value that names no file exactly is matched without regard to case, segment by segment (the
// exact spelling wins). Segments that match nothing stay as written, so the result also serves
// as the target of a write.
// With exists, also tells whether anything is there (which the lookup mostly learns anyway).
std::optional<std::string> MediaFile(const std::string& mediaPath, std::string_view value, bool* exists = nullptr);
// Like MediaFile, below any other root folder (ending with a separator).
std::optional<std::string> FileBelow(const std::string& root, std::string_view value, bool* exists = nullptr);
} // namespace modMedia
