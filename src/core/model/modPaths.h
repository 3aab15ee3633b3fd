#pragma once
#include <string>

// The application's path globals, set once at start-up by InitPaths (app/modMain), which alone
// decides where the program reads and writes. Folder paths use the platform's separator and end
// with it.
namespace modPaths {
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
// Recovery copies of unsaved documents, and the marks of the trees that running editors have open
inline std::string RecoveryPath;
} // namespace modPaths
