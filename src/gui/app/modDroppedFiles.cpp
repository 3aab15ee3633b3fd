#include "gui/app/modDroppedFiles.h"

#include "core/import/modImport.h"
#include "core/import/modPageReader.h"
#include "core/import/modSiteFolder.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace modDroppedFiles {

namespace {

// The path as a link from linkBase, "/"-separated and escaped.
std::string LinkTo(const fs::path& path, const std::string& linkBase) {
  fs::path relative = linkBase.empty() ? path.filename() : path.lexically_relative(fs::path(linkBase));
  if (relative.empty()) relative = path.filename();
  return modSiteFolder::EscapePath(relative.generic_string());
}

void Prefix(ImportNode& node, const std::string& prefix) {
  for (ImportNode& child : node.children) {
    if (!child.link.empty() && child.link.find("://") == std::string::npos) child.link = prefix + child.link;
    Prefix(child, prefix);
  }
}

} // namespace

ImportNode Outline(const std::vector<std::string>& paths, const std::string& linkBase) {
  ImportNode root;
  for (const std::string& path : paths) {
    const fs::path p(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      ImportResult read = modImport::ReadSource(path);
      if (!read) continue;
      ImportNode folder;
      folder.label = folder.text = modSiteFolder::ReadableName(p.filename().string());
      folder.children = std::move(read.value.children);
      Prefix(folder, LinkTo(p, linkBase) + "/");
      root.children.push_back(std::move(folder));
    } else if (modSiteFolder::IsPageName(p.filename().string())) {
      ImportNode page;
      Made<std::string> bytes = modSiteFolder::ReadPageStart(path);
      Made<modPageReader::PageHead> head = bytes ? modPageReader::ReadPageHead(bytes.value) : Made<modPageReader::PageHead>{bytes.outcome, {}};
      page.text = head ? (!head.value.title.empty() ? head.value.title : head.value.heading) : std::string();
      if (page.text.empty()) page.text = modSiteFolder::ReadableName(p.filename().string());
      page.label = page.text;
      page.link = LinkTo(p, linkBase);
      root.children.push_back(std::move(page));
    }
  }
  return root;
}

} // namespace modDroppedFiles
