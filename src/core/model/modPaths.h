#pragma once
#include <optional>
#include <string>
#include <string_view>

// The application's path globals, set once at start-up by InitPaths (app/modMain), which alone
// decides where the program reads and writes. Folder paths use the platform's separator and end
// with it.
namespace modMain {
inline std::string TreeExt;
inline std::string ItemExt;
inline std::string EnginePath;
inline std::string MediaPath;
inline std::string TemplatePath;
inline std::string BlankTreeFile;
inline std::string BlankItemFile;
inline std::string TreesPath;
inline std::string ExamplesPath;
inline std::string ExportPath; // the Export dialog replaces it for the rest of the run
inline std::string DefaultIniText;
inline std::string SettingsFile; // the settings file, Branchwork.ini
inline std::string PreviewPath;  // where the preview page and its scripts are written
inline std::string ImportPath;   // where the media library's import dialog starts
} // namespace modMain

namespace modMedia {
// Whether a media value (Bullet Icons\arrow.gif) stays inside the library: not empty, not
// absolute, no drive letter, no empty or ".." segment.
bool IsSafeMediaValue(std::string_view value);
// The file a media value names inside MediaPath, or nothing for a value that would leave the
// library. Values keep the backslash form of the files; on a file system that tells case apart
// a value that names no file exactly is matched without regard to case, segment by segment (the
// exact spelling wins). Segments that match nothing stay as written, so the result also serves
// as the target of a write.
// With exists, also tells whether anything is there (which the lookup mostly learns anyway).
std::optional<std::string> MediaFile(std::string_view value, bool* exists = nullptr);
// Like MediaFile, below any other root folder (ending with a separator).
std::optional<std::string> FileBelow(const std::string& root, std::string_view value, bool* exists = nullptr);
} // namespace modMedia
