/*
 * Tells the program's files in a site's menu folder from foreign ones, and saves and restores the
 * folder's content around a publish. The folder is read through List, which returns sorted
 * relative paths. ForeignFiles reads back the names KeepFileList wrote after an earlier export,
 * and Restore works from a snapshot of the kind Take builds. The lock, journal, undo and list
 * files stay out of snapshot and clean-up alike, so an undo does not delete the records it runs
 * on.
 */
#include "core/publish/modMenuFolder.h"

#include "core/publish/clsSiteMenu.h"
#include "core/publish/modPageDigests.h"

#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/web/modMenuList.h"
#include "core/web/modPage.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace modMenuFolder {
namespace {

// The fixed names are compared with the whole relative path, so publish.lock matches only directly
// in the menu folder, not as sub/publish.lock.
bool IsProgramFile(std::string_view relative) {
  return relative == kLockFile || relative == kJournalFile || relative == kUndoFile || relative == kFilesFile ||
         (relative.starts_with(modAtomicFile::kTempPrefix) && relative.ends_with(".tmp"));
}

struct Listing {
  std::vector<std::string> folders, files; // files: regular files and anything else, links too
};

// Everything below folder, never through a link; empty when folder is missing.
Made<Listing> List(const std::string& folder) {
  Listing listing;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec))) return {Outcome::Done(), listing};
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string relative = fs::relative(it->path(), folder, ec).generic_string();
    if (ec) break;
    if (it->is_directory(ec) && !it->is_symlink(ec)) listing.folders.push_back(relative);
    else listing.files.push_back(relative);
  }
  // An error also ends the walk, so it is told apart from a complete one here; a partial listing
  // would make ForeignFiles miss files.
  if (ec) return {Outcome::Failed(ec.message() + " [" + folder + "]")};
  // A parent sorts before what lies below it, as css before css/img, which lets Restore make
  // folders forwards and remove them backwards.
  std::sort(listing.folders.begin(), listing.folders.end());
  std::sort(listing.files.begin(), listing.files.end());
  return {Outcome::Done(), std::move(listing)};
}

} // namespace

bool IsOwnFile(std::string_view relative) {
  return relative == "tree.html" || relative == "head.js" || relative == "body.js" || relative == "custom.js" ||
         relative == modPage::kSnippetFile || relative == modMenuList::kSiteListFile || relative == clsSiteMenu::kPlaceFile ||
         relative == modPageDigests::kDigestFile ||
         relative.starts_with("Media/") ||
         IsProgramFile(relative);
}

Made<std::vector<std::string>> ForeignFiles(const std::string& folder) {
  Made<Listing> listing = List(folder);
  if (!listing) return {listing.outcome};
  const std::vector<std::string>& files = listing.value.files;
  const bool published = std::any_of(files.begin(), files.end(), [](const std::string& f) {
    return f == kLockFile || f == kJournalFile || f == kUndoFile;
  });
  std::set<std::string> listed;
  // Without a readable list, listed stays empty and only the names IsOwnFile knows pass, so the
  // check errs towards refusing the folder.
  if (Made<std::string> list = modSiteFolder::ReadPage(folder + "/" + kFilesFile, size_t(1) << 26); published && list) {
    std::string_view text = list.value;
    // For a.js and b.css, each ended by a line break, start goes 0, 5, 11 and stops at the text's
    // size; a last line without a break is taken up to the end.
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      listed.emplace(text.substr(start, end - start));
    }
  }
  std::vector<std::string> foreign;
  for (const std::string& f : files)
    if (!published || (!IsOwnFile(f) && !listed.count(f))) foreign.push_back(f);
  return {Outcome::Done(), std::move(foreign)};
}

// A name holding a line break is left out, since ForeignFiles would read it back as two names.
Outcome KeepFileList(const std::string& folder) {
  Made<Listing> listing = List(folder);
  if (!listing) return listing.outcome;
  std::string text;
  for (const std::string& f : listing.value.files)
    // The pages' digests are written after the list, and are the program's by their name.
    if (!IsProgramFile(f) && f != modPageDigests::kDigestFile && f.find('\n') == std::string::npos) text += f + "\n";
  try {
    modAtomicFile::WriteFileTextIfChanged(folder + "/" + kFilesFile, text, false);
  } catch (const std::exception& e) {
    return Outcome::Failed(e.what());
  }
  return Outcome::Done();
}

Made<Snapshot> Take(const std::string& folder) {
  Made<Listing> listing = List(folder);
  if (!listing) return {listing.outcome};
  Snapshot snapshot;
  snapshot.folders = std::move(listing.value.folders);
  for (const std::string& f : listing.value.files) {
    if (IsProgramFile(f)) continue;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(folder + "/" + f, ec))) continue; // a link: not kept
    Made<std::string> bytes = modSiteFolder::ReadPage(folder + "/" + f, size_t(1) << 30);
    // One unreadable file fails the whole snapshot: Restore removes files the snapshot lacks, so a
    // gap here would become a deletion there.
    if (!bytes) return {bytes.outcome};
    snapshot.files.emplace_back(f, std::move(bytes.value));
  }
  return {Outcome::Done(), std::move(snapshot)};
}

Outcome Restore(const std::string& folder, const Snapshot& snapshot) {
  try {
    for (const std::string& f : snapshot.folders) modAtomicFile::MakeFolders(folder + "/" + f, modAtomicFile::Access::Shared);
    std::set<std::string> kept;
    for (const auto& [relative, bytes] : snapshot.files) {
      kept.insert(relative);
      std::error_code ec;
      if (fs::is_symlink(fs::symlink_status(folder + "/" + relative, ec))) fs::remove(folder + "/" + relative, ec);
      modAtomicFile::WriteFileInside(folder, relative, bytes); // no link on the way is followed
    }
    Made<Listing> now = List(folder);
    if (!now) return now.outcome;
    for (const std::string& f : now.value.files) {
      if (kept.count(f) || IsProgramFile(f)) continue;
      std::error_code ec;
      // remove also returns false when the file is already gone; only an error code counts as
      // failure.
      if (!fs::remove(folder + "/" + f, ec) && ec) return Outcome::Failed(ec.message() + " [" + f + "]");
    }
    // Folders the publish made, deepest first, when they hold nothing more.
    const std::set<std::string> had(snapshot.folders.begin(), snapshot.folders.end());
    for (auto it = now.value.folders.rbegin(); it != now.value.folders.rend(); ++it) {
      std::error_code ec;
      // An error is dropped: remove refuses a folder that still holds something, and that folder
      // is meant to stay.
      if (!had.count(*it)) fs::remove(folder + "/" + *it, ec);
    }
  } catch (const std::exception& e) {
    return Outcome::Failed(e.what());
  }
  return Outcome::Done();
}

} // namespace modMenuFolder
