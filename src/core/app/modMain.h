#pragma once
#include "core/base/AppFolders.h"
#include "core/base/Outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace modMain {
// The application folder rule on a folder text: a separator is appended when missing, and a
// folder ending in "Projects" + separator (exact case) has every "Projects" + separator, in any
// case, replaced by "Binary" + separator, so a development build uses its sibling's data.
std::string AppPathFrom(std::string_view exeFolder, char separator);
// The application folder: the running executable's folder under the rule above.
std::string AppPath();

// The folders a user's own files go to when the program is installed; each ends with a
// separator. Config, Data and Cache belong to this program alone; Documents is the user's
// documents folder.
struct UserFolders {
  std::string Config;
  std::string Data;
  std::string Cache;
  std::string Documents;
};
// The user's folders by the XDG base-directory rules (XDG_CONFIG_HOME, XDG_DATA_HOME,
// XDG_CACHE_HOME, the documents entry of user-dirs.dirs, HOME), as the editor's toolkit reads
// them, so that the editor and branchwork-cli share one library and one settings file.
UserFolders XdgFolders();

// The shipped content of an installed copy (prefix/share/branchwork/, holding Engine/) when the
// executable folder app is prefix/bin/ and holds no Engine folder of its own; else nothing, and
// the program runs from its portable folder.
std::optional<std::string> InstalledShare(const std::string& app);

// The application's folders for the application folder app. Portable: everything in the
// application folder. Installed: the shipped content read-only below the share folder, and what the
// program writes in the user's folders (user, else XdgFolders()). Nothing is made or written.
AppFolders FoldersFor(const std::string& app, const std::optional<UserFolders>& user = std::nullopt);
// The folders of the running program, set up: installed, the media library is seeded in the
// user's folders from the shipped one on first start and the folders written to are made; the
// media library becomes the one image values are looked up in. Fails with the warning to show
// when the user's folders could not be set up; the folders are those all the same.
Made<AppFolders> InitPaths(const std::optional<UserFolders>& user = std::nullopt);
// The same for a given application folder.
Made<AppFolders> InitPathsFor(const std::string& app, const std::optional<UserFolders>& user = std::nullopt);
} // namespace modMain
