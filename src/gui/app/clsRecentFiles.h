#pragma once
#include "core/base/Prompts.h"
#include "core/app/clsIniFile.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

// The trees last opened or saved, newest first, kept in the settings (RecentFile1 to
// RecentFile8) and shown as numbered entries of a menu above one of its entries.
class clsRecentFiles : public QObject {
public:
  static constexpr size_t kMaxFiles = 8;
  using Opener = std::function<void(const std::string& path)>;

  // The entries go into menu above before, followed by a separator; open runs for a chosen file
  // that still exists.
  clsRecentFiles(clsIniFile& settings, Prompts& prompts, QMenu* menu, QAction* before, Opener open);

  // Puts a file first (once) and drops the oldest beyond eight.
  void Add(const std::string& path);
  const std::vector<std::string>& Files() const { return files_; }
  // The menu entries, in order.
  const std::vector<QAction*>& Entries() const { return entries_; }

private:
  void Choose(const std::string& path);
  void Store();
  void Rebuild();

  clsIniFile& settings_;
  Prompts& prompts_;
  QMenu* menu_;
  QAction* before_;
  Opener open_;
  std::vector<std::string> files_;
  std::vector<QAction*> entries_;
  QAction* separator_ = nullptr;
};
