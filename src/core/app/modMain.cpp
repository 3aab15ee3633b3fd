#include "app/modMain.h"

#include "model/modCommon.h"

#include <filesystem>

namespace modMain {

std::string AppPathFrom(std::string_view exeFolder, char separator) {
  std::string path(exeFolder);
  if (path.empty() || path.back() != separator) path += separator;
  const std::string suffix = std::string("Projects") + separator;
  if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
    const std::string lowerSuffix = modCommon::LCase(suffix);
    const std::string replacement = std::string("Binary") + separator;
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
      if (modCommon::LCase(std::string_view(path).substr(i, suffix.size())) == lowerSuffix) {
        out += replacement;
        i += suffix.size();
      } else {
        out += path[i++];
      }
    }
    path = out;
  }
  return path;
}

std::string AppPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string folder = ec ? std::filesystem::current_path().string() : exe.parent_path().string();
  return AppPathFrom(folder, '/');
}

void InitPaths() {
  TreeExt = ".tree";
  ItemExt = ".item";
  const std::string app = AppPath();
  EnginePath = app + "Engine/";
  MediaPath = EnginePath + "Media/";
  TemplatePath = EnginePath + "Templates/";
  BlankTreeFile = TemplatePath + "Blank Tree" + TreeExt;
  BlankItemFile = TemplatePath + "Blank" + ItemExt;
  TreesPath = app + "My Trees/";
  ExamplesPath = TreesPath + "Examples/";
  ExportPath = TreesPath + "Export/";
  DefaultIniText =
      "ViewPreviewPane = True\r\n"
      "ViewGraphicalEdit = False\r\n"
      "ForceDimensions = False\r\n"
      "PromptForTemplate = True\r\n"
      "IncludeCustom = False\r\n"
      "IncludeCode = True\r\n";
  // The engine folder is marked hidden only where the file system has such an attribute
  // (Windows). Elsewhere hiding means a leading dot, which would move the folder, so nothing is
  // done here.
}

} // namespace modMain
