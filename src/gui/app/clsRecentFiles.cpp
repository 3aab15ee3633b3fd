/*
 * Keeps a list of tree file paths, newest first, and mirrors it in the settings and in a menu. The
 * constructor loads the list from the settings; after that files_ is the master copy. Add and
 * Choose change files_ first and then call Store and Rebuild, which both write out what it holds.
 * Choosing an entry whose file exists passes its path to the opener and leaves the list alone.
 */
#include "gui/app/clsRecentFiles.h"

#include "gui/base/Codec.h"
#include "core/model/modCommon.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {
// Indexes start at 0 but the setting names at 1: index 0 is "RecentFile1".
std::string Key(size_t index) { return "RecentFile" + std::to_string(index + 1); }
} // namespace

clsRecentFiles::clsRecentFiles(clsIniFile& settings, Prompts& prompts, QMenu* menu, QAction* before, Opener open)
    : QObject(menu), settings_(settings), prompts_(prompts), menu_(menu), before_(before), open_(std::move(open)) {
  for (size_t i = 0; i < kMaxFiles; ++i) {
    clsIniFile::Value v = settings_.Setting(Key(i));
    const std::string* path = std::get_if<std::string>(&v);
    // Skips values that are not text, empty ones and repeats, so gaps in the settings close up.
    if (path && !path->empty() && std::find(files_.begin(), files_.end(), *path) == files_.end())
      files_.push_back(*path);
  }
  Rebuild();
}

void clsRecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  // Removing the path first makes a repeated file move up instead of appearing twice: A, B, C with
  // C added becomes C, A, B.
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > kMaxFiles) files_.resize(kMaxFiles);
  Store();
  Rebuild();
}

void clsRecentFiles::Choose(const std::string& path) {
  if (!modCommon::FileExists(path, true)) {
    prompts_.Message("The tree file [" + path + "] no longer exists.\r\nIt is removed from the list of recent files.",
                     PromptIcon::Information);
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    Store();
    Rebuild();
    return;
  }
  open_(path);
}

void clsRecentFiles::Store() {
  for (size_t i = 0; i < kMaxFiles; ++i) {
    // Names past the end of the list are blanked if they exist; otherwise a dropped path would
    // return at the next start.
    if (i < files_.size()) settings_.setSetting(Key(i), std::string_view(files_[i]));
    else if (settings_.Exists(Key(i))) settings_.setSetting(Key(i), "");
  }
}

void clsRecentFiles::Rebuild() {
  // Later: the chosen entry may be the one whose signal is running.
  for (QAction* a : entries_) {
    menu_->removeAction(a);
    a->deleteLater();
  }
  entries_.clear();
  if (separator_) {
    menu_->removeAction(separator_);
    separator_->deleteLater();
    separator_ = nullptr;
  }
  if (files_.empty()) return;
  for (size_t i = 0; i < files_.size(); ++i) {
    // A copy, because Choose may erase from files_ while comparing against this path.
    const std::string path = files_[i];
    QString name = Codec::PathToQString(modCommon::FileNameOf(path));
    // A single "&" marks the shortcut key, so those in the name are doubled: "a&b.xml" in second
    // place becomes "&2 a&&b.xml".
    auto* entry = new QAction(QString("&%1 %2").arg(i + 1).arg(name.replace('&', "&&")), menu_);
    entry->setStatusTip(Codec::PathToQString(path));
    entry->setToolTip(Codec::PathToQString(path));
    connect(entry, &QAction::triggered, this, [this, path] { Choose(path); });
    menu_->insertAction(before_, entry);
    entries_.push_back(entry);
  }
  separator_ = menu_->insertSeparator(before_);
}
