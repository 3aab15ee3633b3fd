#pragma once
#include <string>

// Where the program reads and writes: one value, built once at start-up (modMain::InitPaths) and
// handed to the windows, readers and writers that need a folder; tests build their own. Folder
// paths use the platform's separator and end with it.
struct AppFolders {
  // The file types and the settings a new settings file starts from, the same in every layout.
  static inline const std::string TreeExt = ".tree";
  static inline const std::string ItemExt = ".item";
  static inline const std::string DefaultIniText = "ViewPreviewPane = True\r\n"
                                                   "ViewGraphicalEdit = False\r\n"
                                                   "ForceDimensions = False\r\n"
                                                   "PromptForTemplate = True\r\n"
                                                   "IncludeCustom = False\r\n"
                                                   "IncludeCode = True\r\n";

  std::string EnginePath;    // templates, the About page, the shipped media library
  std::string MediaPath;     // the media library the program reads and writes
  std::string TemplatePath;
  std::string BlankTreeFile;
  std::string BlankItemFile;
  std::string TreesPath;     // where the file dialogs start for a new tree
  std::string ExamplesPath;
  std::string ExportPath;    // the Export dialog's folder; the dialog replaces it for the rest of the run
  std::string SettingsFile;  // the settings file, Branchwork.ini
  std::string PreviewPath;   // where the preview page and its scripts are written
  std::string ImportPath;    // where the media library's import dialog starts
  // Recovery copies of unsaved documents, and the marks of the trees that running editors have open
  std::string RecoveryPath;
};
