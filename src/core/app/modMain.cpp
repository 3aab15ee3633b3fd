#include "core/app/modMain.h"

#include "core/base/Prompts.h"
#include "core/model/modCommon.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace modMain {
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

AppFolders FoldersFor(const std::string& app, const std::optional<UserFolders>& user) {
  AppFolders f;
  const std::optional<std::string> share = InstalledShare(app);
  const std::string content = share ? *share : app;
  f.EnginePath = content + "Engine/";
  f.TemplatePath = f.EnginePath + "Templates/";
  f.BlankTreeFile = f.TemplatePath + "Blank Tree" + AppFolders::TreeExt;
  f.BlankItemFile = f.TemplatePath + "Blank" + AppFolders::ItemExt;
  f.ExamplesPath = content + "My Trees/Examples/";
  if (!share) {
    // The portable folder holds everything, and the program writes beside itself.
    f.MediaPath = f.EnginePath + "Media/";
    f.TreesPath = app + "My Trees/";
    f.ExportPath = f.TreesPath + "Export/";
    f.SettingsFile = app + "Branchwork.ini";
    f.PreviewPath = f.EnginePath;
    f.ImportPath = app;
    f.RecoveryPath = app + "Recovery/";
    // The engine folder is marked hidden only where the file system has such an attribute
    // (Windows). Elsewhere hiding means a leading dot, which would move the folder, so nothing is
    // done here.
    return f;
  }
  // Installed: the shipped content is read-only; whatever is written goes to the user's folders.
  const UserFolders folders = user ? *user : XdgFolders();
  f.MediaPath = WithSlash(folders.Data) + "Media/";
  f.TreesPath = WithSlash(folders.Documents) + "My Trees/";
  f.ExportPath = f.TreesPath + "Export/";
  f.SettingsFile = WithSlash(folders.Config) + "Branchwork.ini";
  f.PreviewPath = WithSlash(folders.Cache) + "Preview/";
  f.ImportPath = WithSlash(folders.Documents);
  f.RecoveryPath = WithSlash(folders.Data) + "Recovery/";
  return f;
}

Made<AppFolders> InitPaths(const std::optional<UserFolders>& user) { return InitPathsFor(AppPath(), user); }

Made<AppFolders> InitPathsFor(const std::string& app, const std::optional<UserFolders>& user) {
  Made<AppFolders> made{Outcome::Done(), FoldersFor(app, user)};
  const AppFolders& f = made.value;
  if (!InstalledShare(app)) return made;
  const std::string config = modCommon::FolderOf(f.SettingsFile);
  Outcome& problem = made.outcome;
  auto attempt = [&problem](const std::string& what, const std::string& folder, auto&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      if (problem) problem = Outcome::Failed(FailureText("set up " + what + " - [" + folder + "]", e.what()));
    }
  };
  attempt("the media library", f.MediaPath, [&f] { SeedLibrary(f.EnginePath + "Media/", f.MediaPath); });
  attempt("the preview folder", f.PreviewPath, [&f] { LinkPreviewMedia(f.PreviewPath, f.MediaPath); });
  attempt("the settings folder", config, [&config] { fs::create_directories(config); });
  attempt("the trees folder", f.ExportPath, [&f] { fs::create_directories(f.ExportPath); });
  return made;
}

} // namespace modMain
