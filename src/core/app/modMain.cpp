#include "core/app/modMain.h"
#include "core/model/modPaths.h"

#include "core/base/Prompts.h"
#include "core/model/modCommon.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace modMain {
using namespace modPaths; // the globals this module sets
namespace {

const char* kAppName = "Branchwork";

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are invalid
// and ignored), else the fallback below the home folder.
std::string XdgHome(const char* variable, const std::string& fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return Home() + "/" + fallback;
}

// The documents folder named in user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents"), else
// ~/Documents.
std::string DocumentsFolder(const std::string& configHome) {
  std::ifstream in(configHome + "/user-dirs.dirs");
  const std::string key = "XDG_DOCUMENTS_DIR=";
  for (std::string line; std::getline(in, line);) {
    line = modCommon::Trim(line);
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return Home() + "/Documents";
}

// Copies the shipped media library to target, once: a library that exists is the user's and is
// left alone. The copy is made beside it under another name and renamed at the end, so an
// interrupted first start never leaves half a library that looks complete. Every copied entry is
// made writable, because the shipped files are read-only and the user imports and deletes here.
void SeedLibrary(const std::string& shipped, const std::string& target) {
  fs::path to = fs::path(target).parent_path(); // target ends with a separator
  if (fs::exists(to)) return;
  fs::create_directories(to.parent_path());
  fs::path work = to;
  work += ".seeding-" + std::to_string(::getpid());
  fs::remove_all(work);
  fs::create_directory(work);
  const fs::perms writable = fs::perms::owner_read | fs::perms::owner_write;
  if (fs::exists(shipped)) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(shipped)) {
      fs::path copy = work / fs::relative(e.path(), shipped);
      if (e.is_directory()) {
        fs::create_directory(copy);
        fs::permissions(copy, writable | fs::perms::owner_exec, fs::perm_options::add);
      } else if (e.is_regular_file()) {
        fs::copy_file(e.path(), copy);
        fs::permissions(copy, writable, fs::perm_options::add);
      }
    }
  }
  fs::rename(work, to);
}

// The preview page names its images Media/..., relative to itself; in the cache that is a link
// to the user's library.
void LinkPreviewMedia(const std::string& preview, const std::string& media) {
  fs::create_directories(preview);
  fs::path link = fs::path(preview) / "Media";
  fs::path library = fs::path(media).parent_path();
  std::error_code ec;
  if (fs::is_symlink(link, ec) && fs::read_symlink(link, ec) == library) return;
  fs::remove(link, ec);
  fs::create_directory_symlink(library, link);
}

} // namespace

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
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::string folder = ec ? fs::current_path().string() : exe.parent_path().string();
  return AppPathFrom(folder, '/');
}

UserFolders XdgFolders() {
  const std::string config = XdgHome("XDG_CONFIG_HOME", ".config");
  const std::string app = std::string("/") + kAppName + "/";
  return {config + app, XdgHome("XDG_DATA_HOME", ".local/share") + app, XdgHome("XDG_CACHE_HOME", ".cache") + app,
          WithSlash(DocumentsFolder(config))};
}

std::optional<std::string> InstalledShare(const std::string& app) {
  std::error_code ec;
  if (fs::is_directory(app + "Engine", ec)) return std::nullopt;
  fs::path bin = fs::path(app).parent_path();
  if (bin.filename() != "bin") return std::nullopt;
  std::string share = bin.parent_path().string() + "/share/branchwork/";
  if (!fs::is_directory(share + "Engine", ec)) return std::nullopt;
  return share;
}

Outcome InitPaths(const std::optional<UserFolders>& user) { return InitPathsFor(AppPath(), user); }

Outcome InitPathsFor(const std::string& app, const std::optional<UserFolders>& user) {
  TreeExt = ".tree";
  ItemExt = ".item";
  DefaultIniText =
      "ViewPreviewPane = True\r\n"
      "ViewGraphicalEdit = False\r\n"
      "ForceDimensions = False\r\n"
      "PromptForTemplate = True\r\n"
      "IncludeCustom = False\r\n"
      "IncludeCode = True\r\n";
  const std::optional<std::string> share = InstalledShare(app);
  const std::string content = share ? *share : app;
  EnginePath = content + "Engine/";
  TemplatePath = EnginePath + "Templates/";
  BlankTreeFile = TemplatePath + "Blank Tree" + TreeExt;
  BlankItemFile = TemplatePath + "Blank" + ItemExt;
  ExamplesPath = content + "My Trees/Examples/";
  if (!share) {
    // The portable folder holds everything, and the program writes beside itself.
    MediaPath = EnginePath + "Media/";
    TreesPath = app + "My Trees/";
    ExportPath = TreesPath + "Export/";
    SettingsFile = app + "Branchwork.ini";
    PreviewPath = EnginePath;
    ImportPath = app;
    RecoveryPath = app + "Recovery/";
    // The engine folder is marked hidden only where the file system has such an attribute
    // (Windows). Elsewhere hiding means a leading dot, which would move the folder, so nothing is
    // done here.
    return Outcome::Done();
  }
  // Installed: the shipped content is read-only; whatever is written goes to the user's folders.
  const UserFolders folders = user ? *user : XdgFolders();
  MediaPath = WithSlash(folders.Data) + "Media/";
  TreesPath = WithSlash(folders.Documents) + "My Trees/";
  ExportPath = TreesPath + "Export/";
  SettingsFile = WithSlash(folders.Config) + "Branchwork.ini";
  PreviewPath = WithSlash(folders.Cache) + "Preview/";
  ImportPath = WithSlash(folders.Documents);
  RecoveryPath = WithSlash(folders.Data) + "Recovery/";
  Outcome problem;
  auto attempt = [&problem](const std::string& what, const std::string& folder, auto&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      if (problem) problem = Outcome::Failed(FailureText("set up " + what + " - [" + folder + "]", e.what()));
    }
  };
  attempt("the media library", MediaPath, [] { SeedLibrary(EnginePath + "Media/", MediaPath); });
  attempt("the preview folder", PreviewPath, [] { LinkPreviewMedia(PreviewPath, MediaPath); });
  attempt("the settings folder", folders.Config, [&folders] { fs::create_directories(folders.Config); });
  attempt("the trees folder", ExportPath, [] { fs::create_directories(ExportPath); });
  return problem;
}

} // namespace modMain
