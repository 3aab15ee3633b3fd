#include "core/import/modSiteWalk.h"

#include "core/import/modSiteFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace modSiteWalk {

std::string SystemReason(int error) {
  std::string reason = std::strerror(error);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Walker {
  Visitor& visitor;
  std::set<FolderId> seen; // folders walked, so that a folder reached twice is walked once
  std::vector<FolderId> ancestors;

  struct Listed {
    std::string name;
    unsigned char type; // as the listing tells it, or DT_UNKNOWN
  };

  // The names of a folder, hidden ones left out, in natural order; false when it cannot be listed.
  bool List(const std::string& path, const std::string& relative, std::vector<Listed>& listed) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
      visitor.Problem(relative.empty() ? "." : relative, SystemReason(errno), true);
      return false;
    }
    while (dirent* d = ::readdir(dir))
      if (d->d_name[0] != '.') listed.push_back({d->d_name, d->d_type}); // ".", ".." and hidden names
    ::closedir(dir);
    std::sort(listed.begin(), listed.end(),
              [](const Listed& a, const Listed& b) { return modSiteFolder::NaturalLess(a.name, b.name); });
    return true;
  }

  void SubFolder(const Entry& folder, const struct stat& st, size_t depth) {
    if (visitor.Skip(folder)) return;
    FolderId id{st.st_dev, st.st_ino};
    if (std::find(ancestors.begin(), ancestors.end(), id) != ancestors.end()) {
      visitor.Problem(folder.relative, "a folder link that loops back to a folder above it", false);
      return;
    }
    if (seen.count(id)) {
      visitor.Problem(folder.relative, "a link to a folder that is read already", false);
      return;
    }
    if (depth >= kMaxDepth) {
      visitor.Problem(folder.relative, "folders nested more than " + std::to_string(kMaxDepth) + " levels deep", false);
      return;
    }
    seen.insert(id);
    ancestors.push_back(id);
    visitor.Enter(folder);
    Folder(folder.path, folder.relative, depth + 1);
    visitor.Leave(folder);
    ancestors.pop_back();
  }

  void Folder(const std::string& path, const std::string& relative, size_t depth) {
    if (visitor.Stop()) return;
    std::vector<Listed> listed;
    if (!List(path, relative, listed)) return;
    for (const auto& [name, type] : listed) {
      if (visitor.Stop()) return;
      Entry entry{name, relative.empty() ? name : relative + "/" + name, path + "/" + name};
      bool page = modSiteFolder::IsPageName(name);
      // A file the listing shows as regular needs no look of its own: its reading checks it again.
      if (type == DT_REG) {
        if (page) visitor.Page(entry);
        continue;
      }
      struct stat st {};
      bool looked = ::lstat(entry.path.c_str(), &st) == 0;
      if (looked && S_ISLNK(st.st_mode)) {
        entry.link = true;
        looked = ::stat(entry.path.c_str(), &st) == 0;
      }
      if (!looked) {
        entry.error = errno;
        if (page) visitor.Page(entry);
        // A folder that cannot be looked at (its path longer than the system takes, say) is told:
        // its pages are left out.
        else if (type == DT_DIR || entry.error == ENAMETOOLONG)
          visitor.Problem(entry.relative, SystemReason(entry.error), true);
        continue;
      }
      if (S_ISDIR(st.st_mode)) SubFolder(entry, st, depth);
      else if (!page) continue;
      else if (!S_ISREG(st.st_mode)) visitor.Problem(entry.relative, "not a regular file", false);
      else visitor.Page(entry);
    }
  }
};

} // namespace

Outcome Walk(const std::string& root, Visitor& visitor) {
  struct stat st {};
  if (root.empty() || ::stat(root.c_str(), &st) != 0) return Outcome::Failed(root.empty() ? "not a folder" : SystemReason(errno));
  if (!S_ISDIR(st.st_mode)) return Outcome::Failed("not a folder");
  Walker walker{visitor, {}, {}};
  walker.seen.insert({st.st_dev, st.st_ino});
  walker.ancestors.push_back({st.st_dev, st.st_ino});
  walker.Folder(root, {}, 0);
  return Outcome::Done();
}

} // namespace modSiteWalk
