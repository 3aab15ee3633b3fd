/*
 * Turns dropped paths into one outline, in the order they were dropped. Folders are read as
 * sources and their links rebased by Prefix, pages are read one by one, and titles are trimmed at
 * the end, once all are known. Folders that fail to read, pages that yield no node and other files
 * are skipped without a message.
 */
#include "gui/app/modDroppedFiles.h"

#include "core/import/modImport.h"
#include "core/import/modSiteFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace modDroppedFiles {

namespace {

// The path from linkBase, "/"-separated, not yet escaped.
std::string RelativeTo(const fs::path& path, const std::string& linkBase) {
  // Compares the paths as text, without touching the disk: /site/sub/a.htm against /site gives
  // sub/a.htm, and /other/a.htm gives ../other/a.htm. The result is empty when no relative path
  // exists, for example between different drives, and the bare name then serves.
  fs::path relative = linkBase.empty() ? path.filename() : path.lexically_relative(fs::path(linkBase));
  if (relative.empty()) relative = path.filename();
  return relative.generic_string();
}

void Prefix(ImportNode& node, const std::string& prefix) {
  for (ImportNode& child : node.children) {
    if (!child.link.empty() && child.link.find("://") == std::string::npos) child.link = prefix + child.link;
    Prefix(child, prefix);
  }
}

} // namespace

ImportNode Outline(const std::vector<std::string>& paths, const std::string& linkBase,
                   const modImport::ReadOptions& options) {
  ImportNode root;
  for (const std::string& path : paths) {
    const fs::path p(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      ImportResult read = modImport::ReadSource(path, options);
      if (!read) continue;
      ImportNode folder;
      folder.label = folder.text = modSiteFolder::ReadableName(p.filename().string());
      folder.children = std::move(read.value.children);
      Prefix(folder, modSiteFolder::EscapePath(RelativeTo(p, linkBase)) + "/");
      root.children.push_back(std::move(folder));
    } else if (modSiteFolder::IsPageName(p.filename().string())) {
      Made<ImportNode> page = modSiteFolder::ReadPageNode(path, RelativeTo(p, linkBase));
      if (page) root.children.push_back(std::move(page.value));
    }
  }
  // What was dropped together is one site's pages: its name comes off their titles, as New from
  // Site takes it off.
  modImport::TrimTitles(root, modImport::SharedTitleAffix(root));
  return root;
}

} // namespace modDroppedFiles
