#include "core/publish/modSiteCheck.h"

#include "core/import/modImport.h"
#include "core/import/modLeaveOut.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/web/modMenuList.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace modSiteCheck {

namespace {

// A path's escapes as the bytes of the file's name; "%2F" stays, since a name holds no "/", and
// so does "%00", which no name holds either.
std::string Decoded(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    int high = path[i] == '%' && i + 2 < path.size() ? modCommon::HexDigit(path[i + 1]) : -1;
    int low = high >= 0 ? modCommon::HexDigit(path[i + 2]) : -1;
    int byte = high * 16 + low;
    if (low < 0 || byte == '/' || byte == 0) {
      out += path[i];
      continue;
    }
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) modCodePage::AppendUtf8(out, c);
  return out;
}

enum class FileKind { None, File, Folder };
FileKind KindOfFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileKind::None;
  return S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::File;
}

// The walk's visitor: the site's pages, as the import would take them, and what cannot be read.
struct PageFinder : modSiteWalk::Visitor {
  const Options& options;
  std::vector<Finding>& findings;
  std::string realRoot, menuFolder;
  std::vector<modSiteWalk::Entry> pages;
  PageFinder(const Options& o, std::vector<Finding>& f, const std::string& root) : options(o), findings(f) {
    realRoot = RealPath(root);
    menuFolder = options.menuFolder;
    while (!menuFolder.empty() && menuFolder.back() == '/') menuFolder.pop_back();
  }

  static std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : "";
    std::free(real);
    return out;
  }
  // A page that is a link to a file outside the site is no page of it, as for the import.
  bool Outside(const modSiteWalk::Entry& page) const {
    if (!page.link) return false;
    std::string real = RealPath(page.path);
    return real.size() <= realRoot.size() || real.compare(0, realRoot.size(), realRoot) != 0 || real[realRoot.size()] != '/';
  }

  bool LeftOut(const std::string& relative) const { return modLeaveOut::MatchesExclude(relative, options.exclude); }

  void Page(const modSiteWalk::Entry& page) override {
    if (LeftOut(page.relative)) return;
    // A link that leads nowhere is no page; anything else that cannot be looked at is told.
    if (page.error && !page.link)
      findings.push_back({FindingKind::Unreadable, {}, {}, {}, page.relative, modSiteWalk::SystemReason(page.error)});
    if (!page.error && !Outside(page)) pages.push_back(page);
  }
  bool Skip(const modSiteWalk::Entry& folder) override {
    // Folder links are not followed, so that no page is found twice under two names.
    return folder.link || (!menuFolder.empty() && folder.relative == menuFolder) || LeftOut(folder.relative) ||
           modSiteFolder::HoldsExport(folder.path);
  }
  void Problem(const std::string& relative, const std::string& reason, bool failed) override {
    if (failed) findings.push_back({FindingKind::Unreadable, {}, {}, {}, relative, reason});
  }
};

// What a page of the site says of itself: whether the import leaves it out, and its markers.
// Returns false for a page left out.
bool CheckPage(const modSiteWalk::Entry& page, std::vector<Finding>& findings) {
  auto found = [&](FindingKind kind, std::string how) { findings.push_back({kind, {}, {}, {}, page.relative, std::move(how)}); };
  Made<std::string> bytes = modSiteFolder::ReadPage(page.path);
  if (!bytes) {
    // Too large to read whole, its start still says whether it is a page of its own.
    Made<std::string> start = modSiteFolder::ReadPageStart(page.path);
    if (start && !modLeaveOut::LeftOutReason(page.relative, start.value, {}).empty()) return false;
    found(FindingKind::Unreadable, bytes.outcome.reason());
    return start.outcome.ok();
  }
  if (!modLeaveOut::LeftOutReason(page.relative, bytes.value, {}).empty()) return false;
  if (modMarkers::IsUtf16(bytes.value)) {
    found(FindingKind::NoMarkers, "it is written in UTF-16, in which the markers are not looked for");
    return true;
  }
  modMarkers::Found markers = modMarkers::FindMarkers(bytes.value);
  if (markers.kind == modMarkers::Found::Kind::None) found(FindingKind::NoMarkers, "it has no markers");
  else if (markers.kind == modMarkers::Found::Kind::Broken) found(FindingKind::NoMarkers, markers.reason);
  return true;
}

// The file of the site a link's path leads to (a folder's index page), or why there is none.
// The pages the walk found need no look at the disk.
struct Reached {
  std::string file;
  std::string missing; // why nothing is reached
};
Reached Reach(const std::string& root, const std::string& path, const std::unordered_set<std::string_view>& pages) {
  const bool folderLink = path.back() == '/';
  std::string folder = folderLink ? path.substr(0, path.size() - 1) : path;
  auto isFile = [&](const std::string& file) { return pages.count(file) || KindOfFile(root + "/" + file) == FileKind::File; };
  if (!folderLink && isFile(path)) return {path, {}};
  if (KindOfFile(folder.empty() ? root : root + "/" + folder) != FileKind::Folder)
    return {{}, "it leads to no file of the site: " + path};
  for (std::string_view index : modSiteFolder::kIndexNames) {
    std::string page = folder.empty() ? std::string(index) : folder + "/" + std::string(index);
    if (isFile(page)) return {page, {}};
  }
  return {{}, "it leads to the folder " + (folder.empty() ? std::string("/") : folder + "/") + ", which has no index page"};
}

// Every item of the published menu, in the tree's order, with its parent's place in the list
// (npos at the top) and its own among its siblings; top-level templates are no part of the menu.
// An item's path is made only for an item with a finding: most have none.
struct MenuEntry {
  const clsItem* item;
  size_t parent;
  size_t pos;
};
constexpr size_t npos = static_cast<size_t>(-1);
std::vector<MenuEntry> MenuItems(const clsItem& base) {
  std::vector<MenuEntry> out;
  std::vector<MenuEntry> pending;
  const auto& top = base.SubItems();
  for (size_t i = top.size(); i-- > 0;)
    if (!top[i]->IsTemplate()) pending.push_back({top[i].get(), npos, i + 1});
  while (!pending.empty()) {
    MenuEntry e = pending.back();
    pending.pop_back();
    const size_t index = out.size();
    out.push_back(e);
    const auto& subs = e.item->SubItems();
    for (size_t i = subs.size(); i-- > 0;) pending.push_back({subs[i].get(), index, i + 1});
  }
  return out;
}

// "Docs › Guide › Install": the names of the item's ancestors and its own, as the menu names them.
std::string PathOf(const std::vector<MenuEntry>& items, size_t index) {
  std::string path;
  for (size_t i = index; i != npos; i = items[i].parent) {
    std::string name = Utf8Of(modMenuList::Naming(*items[i].item, items[i].pos).name);
    path = path.empty() ? std::move(name) : name + " \u203A " + path;
  }
  return path;
}

} // namespace

Target ResolveLink(std::string_view link) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!link.empty() && space(link.front())) link.remove_prefix(1);
  while (!link.empty() && space(link.back())) link.remove_suffix(1);
  if (link.empty()) return {};
  if (link[0] == '#' || StartsNoCase(link, "javascript:")) return {Target::Kind::Placeholder, {}, false};
  std::string text(link);
  for (char& c : text)
    if (c == '\\') c = '/'; // as a browser reads it
  if (text.rfind("//", 0) == 0 || (text[0] != '/' && !clsSiteMenu::IsRelative(text))) return {Target::Kind::External, {}, false};
  Target target{Target::Kind::Site, {}, false};
  size_t end = text.find_first_of("?#");
  if (size_t hash = text.find('#'); hash != std::string::npos) target.place = hash + 1 < text.size();
  std::string path = clsSiteMenu::SitePath(std::string_view(text).substr(0, end));
  // "docs//guide.html" is the file a server gives for "docs/guide.html".
  for (size_t twice; (twice = path.find("//")) != std::string::npos;) path.erase(twice, 1);
  if (path.starts_with('/')) path.erase(0, 1);
  target.path = path.empty() ? "/" : Decoded(path);
  return target;
}

Report CheckSite(const clsItem& base, const std::string& siteFolder, const Options& options) {
  Report report;
  std::string root = siteFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (KindOfFile(root) != FileKind::Folder) {
    report.outcome = Outcome::Failed("The site's folder [" + siteFolder + "] is not a folder.");
    return report;
  }
  std::vector<Finding>& findings = report.findings;
  PageFinder finder(options, findings, root);
  if (Outcome walked = modSiteWalk::Walk(root, finder); !walked) {
    report.outcome = Outcome::Failed("The site's folder [" + siteFolder + "] cannot be read: " + walked.reason() + ".");
    return report;
  }
  std::vector<const std::string*> pages;
  for (const modSiteWalk::Entry& page : finder.pages)
    if (CheckPage(page, findings)) pages.push_back(&page.relative);
  report.pages = pages.size();

  std::unordered_set<std::string_view> walked;
  for (const modSiteWalk::Entry& page : finder.pages) walked.insert(page.relative);
  std::unordered_set<std::string> reached;
  std::unordered_map<std::string, size_t> linkedWhole; // a page, and the first item that links to all of it
  const std::vector<MenuEntry> items = MenuItems(base);
  for (size_t i = 0; i < items.size(); ++i) {
    const clsItem* item = items[i].item;
    if (!item->Props().Exists(PropNames::LinkURL)) continue;
    const std::string link = item->Text(PropNames::LinkURL);
    Target target = ResolveLink(link);
    if (target.kind == Target::Kind::None) continue;
    ++report.links;
    const std::string shown = modCodePage::TextToUtf8(link); // in UTF-8, as the report is written
    auto found = [&](FindingKind kind, std::string page, std::string how) {
      findings.push_back({kind, PathOf(items, i), item->Key(), link, std::move(page), std::move(how)});
    };
    if (target.kind == Target::Kind::Placeholder) {
      found(FindingKind::Placeholder, {}, "its link \"" + shown + "\" leads nowhere");
      continue;
    }
    if (target.kind == Target::Kind::External) {
      found(FindingKind::External, {}, shown + " leads out of the site: not checked");
      continue;
    }
    Reached to = Reach(root, target.path, walked);
    if (to.file.empty()) {
      found(FindingKind::Broken, target.path, std::move(to.missing));
      continue;
    }
    reached.insert(to.file);
    // Items that lead to places on one page (its sections) are the page's parts, not copies.
    if (target.place) continue;
    auto [first, added] = linkedWhole.emplace(to.file, i);
    if (!added) found(FindingKind::Duplicate, to.file, "it links to " + to.file + ", as " + PathOf(items, first->second) + " does");
  }
  for (const std::string* page : pages)
    if (!reached.count(*page)) findings.push_back({FindingKind::Orphan, {}, {}, {}, *page, "no item links to it"});
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.kind < b.kind; });
  return report;
}

ImportResult PageEntries(const std::string& siteFolder, const std::vector<std::string>& pages, const Options& options) {
  ImportResult site = modSiteFolder::ReadSiteFolder(siteFolder, {}, {}, options.exclude);
  ImportResult out;
  if (!site) {
    out.outcome = Outcome::Failed(site.outcome.reason());
    return out;
  }
  modImport::TrimTitles(site.value, modImport::SharedTitleAffix(site.value));
  std::unordered_map<std::string, const ImportNode*> byLink;
  std::vector<const ImportNode*> pending{&site.value};
  while (!pending.empty()) {
    const ImportNode* node = pending.back();
    pending.pop_back();
    if (!node->link.empty()) byLink.emplace(node->link, node);
    for (const ImportNode& child : node->children) pending.push_back(&child);
  }
  for (const std::string& page : pages) {
    const std::string link = modSiteFolder::EscapePath(page);
    auto it = byLink.find(link);
    ImportNode entry;
    if (it != byLink.end()) {
      entry = *it->second;
      entry.children.clear(); // a folder's page comes alone: its folder's pages are in the menu already
    } else {
      // A page the import does not name (one it could not read): by its file's name.
      entry.label = modSiteFolder::ReadableName(page.substr(page.rfind('/') + 1));
      entry.text = modPageReader::EscapeText(entry.label);
      entry.link = link;
    }
    out.value.children.push_back(std::move(entry));
  }
  return out;
}

size_t Report::Count(FindingKind kind) const {
  return static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.kind == kind; }));
}

const char* KindWord(FindingKind kind) {
  switch (kind) {
  case FindingKind::Broken: return "broken";
  case FindingKind::Orphan: return "orphan";
  case FindingKind::Placeholder: return "placeholder";
  case FindingKind::Duplicate: return "duplicate";
  case FindingKind::NoMarkers: return "no markers";
  case FindingKind::External: return "external";
  case FindingKind::Unreadable: return "unreadable";
  }
  return "";
}

std::string Line(const Finding& finding) {
  std::string word = KindWord(finding.kind);
  word.resize(std::max<size_t>(word.size(), 12), ' ');
  return word + " " + (finding.item.empty() ? finding.page : finding.item) + ": " + finding.how;
}

std::string Summary(const Report& report) {
  if (!report.outcome) return report.outcome.reason();
  std::string s = "Checked " + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages") + " and " +
                  std::to_string(report.links) + (report.links == 1 ? " link" : " links");
  struct Part {
    FindingKind kind;
    const char* one;
    const char* many;
  };
  static constexpr Part kParts[] = {
      {FindingKind::Broken, "broken link", "broken links"},
      {FindingKind::Orphan, "page no item links to", "pages no item links to"},
      {FindingKind::Placeholder, "placeholder link", "placeholder links"},
      {FindingKind::Duplicate, "second link to a page", "second links to a page"},
      {FindingKind::NoMarkers, "page without markers", "pages without markers"},
      {FindingKind::External, "link out of the site, not checked", "links out of the site, not checked"},
      {FindingKind::Unreadable, "page that cannot be read", "pages that cannot be read"},
  };
  std::string parts;
  for (const Part& part : kParts) {
    const size_t n = report.Count(part.kind);
    if (n == 0) continue;
    if (!parts.empty()) parts += ", ";
    parts += std::to_string(n) + " " + (n == 1 ? part.one : part.many);
  }
  if (!report.Fails()) parts += std::string(parts.empty() ? "" : "; ") + "no link broken, no page left out of the menu";
  return s + ": " + parts + ".";
}

} // namespace modSiteCheck
