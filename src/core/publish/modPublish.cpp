#include "core/publish/modPublish.h"

#include "core/files/modAtomicFile.h"
#include "core/base/Prompts.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/model/modCommon.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/web/modExport.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unordered_set>

namespace modPublish {
namespace {

// A path with its links resolved, or empty when it names nothing.
std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return {};
  std::string out = real;
  std::free(real);
  return out;
}

bool Inside(const std::string& real, const std::string& root) {
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

// The menu's files come from ExportTree, which tells its failure through the prompts.
class Collect : public Prompts {
public:
  std::string said;
  PromptAnswer Question(const std::string& text, PromptButtons, PromptIcon, const std::string&) override {
    said = text;
    return PromptAnswer::Cancel;
  }
  void Message(const std::string& text, PromptIcon, const std::string&) override { said = text; }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }
};

// A page found by the walk.
struct PageFile {
  std::string relative;
  bool link = false;
  std::string real; // a link's target
};

// The walk's visitor: the pages to publish into, and those left alone on the way.
struct Walk : modSiteWalk::Visitor {
  Walk(std::string realRoot, std::string menuReal, Report& report)
      : realRoot(std::move(realRoot)), menuReal(std::move(menuReal)), report(report) {}
  std::string realRoot, menuReal;
  Report& report;
  std::vector<PageFile> pages;

  void LeftAlone(const std::string& relative, std::string why) {
    report.pages.push_back({relative, Outcome::LeftAlone, std::move(why)});
  }

  void Problem(const std::string& relative, const std::string& reason, bool failed) override {
    if (failed) report.pages.push_back({relative, Outcome::Failed, reason});
    else LeftAlone(relative, reason);
  }

  bool Skip(const modSiteWalk::Entry& folder) override {
    // A folder link is never followed, so that no page is reached twice or from outside.
    if (folder.link) LeftAlone(folder.relative, "a folder link: its pages are not published through it");
    return folder.link || realRoot + "/" + folder.relative == menuReal; // the menu's own folder
  }

  void Page(const modSiteWalk::Entry& page) override {
    if (page.error) {
      if (page.link) LeftAlone(page.relative, "a link that leads nowhere");
      else Problem(page.relative, modSiteWalk::SystemReason(page.error), true);
      return;
    }
    if (!page.link) {
      pages.push_back({page.relative, false, {}});
      return;
    }
    // Written through only when it leads to a file of the site.
    std::string real = RealPath(page.path);
    if (!Inside(real, realRoot)) LeftAlone(page.relative, "a link to a file outside the site's folder");
    else pages.push_back({page.relative, true, real});
  }
};

// The line break of the page's text outside its markers.
std::string_view LineBreakOutside(std::string_view page, size_t from, size_t to) {
  std::string_view before = page.substr(0, from);
  if (before.find_first_of("\r\n") != std::string_view::npos) return modMarkers::LineBreak(before);
  return modMarkers::LineBreak(page.substr(to));
}

std::string CurrentText(const clsSiteMenu& menu, const std::string& page) {
  size_t current = menu.Current(page);
  return current == clsSiteMenu::npos ? "no entry of the menu links to it"
                                      : "its entry \"" + menu.Name(current) + "\" marked current";
}

// Whether a page path from an undo file names a page below the site's folder.
bool SafePage(std::string_view page) {
  if (page.empty() || page[0] == '/' || page.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t slash = page.find('/', start);
    std::string_view part = page.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part[0] == '.') return false;
    if (slash == std::string_view::npos) return modSiteFolder::IsPageName(part);
    start = slash + 1;
  }
}

// The file a page of the site is written to: itself, or the file of the site a link of it
// names. Empty, with reason, for anything else.
std::string PageTarget(const std::string& realRoot, const std::string& root, const std::string& page, std::string& reason) {
  std::string full = root + "/" + page;
  std::string real = RealPath(full);
  if (real.empty()) {
    reason = modSiteWalk::SystemReason(errno);
    return {};
  }
  if (!Inside(real, realRoot)) {
    reason = "it leads outside the site's folder";
    return {};
  }
  return full;
}

void WriteUndo(const std::string& file, const std::vector<UndoEntry>& entries) {
  if (entries.empty()) {
    if (modCommon::FileExists(file, true) && std::remove(file.c_str()) != 0)
      throw std::runtime_error(modSiteWalk::SystemReason(errno) + " [" + file + "]");
    return;
  }
  modAtomicFile::WriteFileText(file, UndoText(entries), false);
}

// The site's folder and the menu folder, checked: both real, the menu folder inside the site.
bool Folders(const std::string& siteFolder, std::string& menuFolder, std::string& root, std::string& realRoot,
             std::string& error) {
  root = siteFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  struct stat st {};
  if (root.empty() || ::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "The site's folder [" + siteFolder + "] is not a folder.";
    return false;
  }
  realRoot = RealPath(root);
  std::string reason;
  if (!ValidMenuFolder(menuFolder, reason)) {
    error = "The menu folder [" + menuFolder + "] " + reason + ".";
    return false;
  }
  return true;
}

} // namespace

size_t Report::Count(Outcome outcome) const {
  return static_cast<size_t>(std::count_if(pages.begin(), pages.end(), [&](const PageReport& p) { return p.outcome == outcome; }));
}

bool ValidMenuFolder(std::string& name, std::string& reason) {
  while (!name.empty() && name.back() == '/') name.pop_back();
  if (name.empty()) {
    reason = "must be a folder inside the site's folder";
    return false;
  }
  if (name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
    reason = "must be a folder name relative to the site's folder";
    return false;
  }
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string_view part = std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") {
      reason = "must lie inside the site's folder, without empty, \".\" or \"..\" parts";
      return false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

Report Publish(const clsItem& base, const std::string& siteFolder, const Options& options) {
  Report report;
  std::string menuFolder = options.menuFolder, root, realRoot;
  if (!Folders(siteFolder, menuFolder, root, realRoot, report.error)) return report;
  const std::string menuPath = root + "/" + menuFolder;

  // The menu folder must be a folder of the site's own, made where missing level by level, never
  // through a link that leads elsewhere.
  std::string menuReal;
  for (size_t at = menuFolder.find('/');; at = menuFolder.find('/', at + 1)) {
    std::string level = root + "/" + menuFolder.substr(0, at);
    try {
      if (!options.dryRun) modExport::MakeFolder(level);
    } catch (const std::exception& e) {
      report.error = FailureText("publish the menu.", e.what());
      return report;
    }
    menuReal = RealPath(level);
    if (!menuReal.empty() && !Inside(menuReal, realRoot)) {
      report.error = "The menu folder [" + menuFolder + "] leads outside the site's folder.";
      return report;
    }
    if (at == std::string::npos) break;
  }

  if (!options.dryRun) {
    ItemPtr tree = clsSiteMenu::MenuTree(base, menuFolder);
    Collect said;
    if (!modExport::ExportTree(*tree, menuPath, false, false, said)) {
      report.error = said.said;
      return report;
    }
  }

  Walk walk(realRoot, menuReal, report);
  modSiteWalk::Walk(root, walk);
  // A link to a page that is published as itself is left to that page.
  std::unordered_set<std::string> own;
  for (const PageFile& p : walk.pages)
    if (!p.link) own.insert(realRoot + "/" + p.relative);

  clsSiteMenu menu(base, menuFolder);
  std::vector<UndoEntry> undo;
  std::string bytes, reason;
  for (const PageFile& p : walk.pages) {
    if (p.link && own.count(p.real)) {
      walk.LeftAlone(p.relative, "a link to " + p.real.substr(realRoot.size() + 1) + ", which is published itself");
      continue;
    }
    const std::string full = root + "/" + p.relative;
    if (!modSiteFolder::ReadPage(full, bytes, reason)) {
      report.pages.push_back({p.relative, Outcome::Failed, reason});
      continue;
    }
    if (modMarkers::IsUtf16(bytes)) {
      walk.LeftAlone(p.relative, "it is written in UTF-16, in which the markers are not looked for");
      continue;
    }
    modMarkers::Found found = modMarkers::FindMarkers(bytes);
    std::string written;
    UndoEntry entry;
    entry.page = p.relative;
    PageReport page{p.relative, Outcome::Changed, {}};
    if (found.kind == modMarkers::Found::Kind::Broken) {
      walk.LeftAlone(p.relative, found.reason);
      continue;
    }
    if (found.kind == modMarkers::Found::Kind::None) {
      if (options.insert.where == Insert::Where::Nowhere) {
        report.pages.push_back({p.relative, Outcome::NoMarkers, "it has no markers"});
        continue;
      }
      size_t at = 0;
      std::string id = options.insert.where == Insert::Where::AfterId ? options.insert.id : std::string();
      if (!modMarkers::InsertionPoint(bytes, id, at, reason)) {
        walk.LeftAlone(p.relative, "no markers inserted: " + reason);
        continue;
      }
      std::string_view lineBreak = modMarkers::LineBreak(bytes);
      std::string inserted = std::string(lineBreak) + std::string(modMarkers::kStart) + menu.Text(p.relative, lineBreak) +
                             std::string(modMarkers::kEnd);
      entry.inserted = true;
      entry.afterSize = inserted.size();
      entry.afterDigest = Digest(inserted);
      written.reserve(bytes.size() + inserted.size());
      written.append(bytes, 0, at).append(inserted).append(bytes, at);
      page.outcome = Outcome::Inserted;
      page.how = (id.empty() ? std::string("markers inserted at the start of its body")
                             : "markers inserted after its element \"" + id + "\"") +
                 ", " + CurrentText(menu, p.relative);
    } else {
      std::string_view lineBreak = LineBreakOutside(bytes, found.from, found.to);
      std::string text = menu.Text(p.relative, lineBreak);
      if (std::string_view(bytes).substr(found.from, found.to - found.from) == text) {
        report.pages.push_back({p.relative, Outcome::Unchanged, CurrentText(menu, p.relative)});
        continue;
      }
      entry.before = bytes.substr(found.from, found.to - found.from);
      written.reserve(bytes.size() - entry.before.size() + text.size());
      written.append(bytes, 0, found.from).append(text).append(bytes, found.to);
      entry.afterSize = text.size();
      entry.afterDigest = Digest(text);
      page.how = "its menu replaced, " + CurrentText(menu, p.relative);
    }
    if (!options.dryRun) {
      try {
        // As Save writes the user's files: beside the page and renamed, its mode and owner kept,
        // a link written through to the page of the site it names.
        modAtomicFile::WriteFileText(full, written, true);
      } catch (const std::exception& e) {
        report.pages.push_back({p.relative, Outcome::Failed, e.what()});
        continue;
      }
      undo.push_back(std::move(entry));
    }
    report.pages.push_back(std::move(page));
  }
  // A publish that changed nothing leaves the last one to undo.
  if (!undo.empty()) {
    try {
      WriteUndo(menuPath + "/" + kUndoFile, undo);
    } catch (const std::exception& e) {
      report.error = FailureText("keep what the publish replaced, for Undo.", e.what());
    }
  }
  report.ok = report.error.empty();
  return report;
}

namespace {
// "1 page is", "2 pages are": what stands after the page or pages says the verb for each.
void Count(std::string& s, size_t n, const char* one, const char* many) {
  if (n == 0) return;
  if (!s.empty()) s += ", ";
  s += std::to_string(n) + (n == 1 ? " page " : " pages ") + (n == 1 ? one : many);
}
} // namespace

std::string Summary(const Report& report, bool dryRun) {
  if (!report.ok && report.pages.empty()) return report.error;
  std::string s;
  auto part = [&](Outcome o, const char* one, const char* many) { Count(s, report.Count(o), one, many); };
  if (dryRun) {
    part(Outcome::Changed, "would get the new menu", "would get the new menu");
    part(Outcome::Inserted, "would get markers and the menu", "would get markers and the menu");
  } else {
    part(Outcome::Changed, "got the new menu", "got the new menu");
    part(Outcome::Inserted, "got markers and the menu", "got markers and the menu");
  }
  part(Outcome::Unchanged, "carries this menu already", "carry this menu already");
  part(Outcome::NoMarkers, "has no markers", "have no markers");
  part(Outcome::LeftAlone, "is left alone", "are left alone");
  if (dryRun) part(Outcome::Failed, "cannot be read", "cannot be read");
  else part(Outcome::Failed, "could not be written", "could not be written");
  if (s.empty()) s = "The site has no pages";
  s += ".";
  if (!report.error.empty()) s += "\r\n" + report.error;
  return s;
}

std::string UndoSummary(const Report& report) {
  if (!report.ok && report.pages.empty()) return report.error;
  std::string s;
  auto part = [&](Outcome o, const char* one, const char* many) { Count(s, report.Count(o), one, many); };
  part(Outcome::Changed, "put back as before the publish", "put back as before the publish");
  part(Outcome::Unchanged, "was so already", "were so already");
  part(Outcome::LeftAlone, "changed since the publish and is kept", "changed since the publish and are kept");
  part(Outcome::Failed, "could not be written", "could not be written");
  if (s.empty()) s = "The last publish changed no page";
  s += ".";
  if (!report.error.empty()) s += "\r\n" + report.error;
  return s;
}

uint64_t Digest(std::string_view text) {
  // Four lanes of eight bytes, each multiplied and turned as it goes, then folded together and
  // mixed: quick over a menu of a hundred kilobytes, and a change of any byte changes the whole
  // result. Bytes are taken in little-endian order, so that a site moved to another machine
  // keeps its undo.
  constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull,
                     k4 = 0x85EBCA77C2B2AE63ull, k5 = 0x27D4EB2F165667C5ull;
  auto word = [](const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
  };
  auto round = [](uint64_t acc, uint64_t v) { return std::rotl(acc + v * k2, 31) * k1; };
  auto fold = [&](uint64_t h, uint64_t lane) { return (h ^ round(0, lane)) * k1 + k4; };
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  uint64_t h;
  if (n >= 32) {
    uint64_t v1 = k1 + k2, v2 = k2, v3 = 0, v4 = 0 - k1;
    for (; i + 32 <= n; i += 32) {
      v1 = round(v1, word(p + i));
      v2 = round(v2, word(p + i + 8));
      v3 = round(v3, word(p + i + 16));
      v4 = round(v4, word(p + i + 24));
    }
    h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
    h = fold(fold(fold(fold(h, v1), v2), v3), v4);
  } else {
    h = k5;
  }
  h += n;
  for (; i + 8 <= n; i += 8) h = std::rotl(h ^ round(0, word(p + i)), 27) * k1 + k4;
  for (; i < n; ++i) h = std::rotl(h ^ (static_cast<unsigned char>(p[i]) * k5), 11) * k1;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k3;
  h ^= h >> 32;
  return h;
}

namespace {
constexpr std::string_view kUndoHead = "branchwork publish undo 2\n";
constexpr std::string_view kUndoHeadFirst = "branchwork publish undo 1\n";
constexpr char kHexDigits[] = "0123456789abcdef";
} // namespace

std::string UndoText(const std::vector<UndoEntry>& entries) {
  // One line of sizes and the digest for each page, then its path and the text put back.
  size_t size = kUndoHead.size();
  for (const UndoEntry& e : entries) size += 64 + e.page.size() + e.before.size();
  std::string s;
  s.reserve(size);
  s += kUndoHead;
  for (const UndoEntry& e : entries) {
    s += e.inserted ? "inserted " : "replaced ";
    s += std::to_string(e.page.size()) + " " + std::to_string(e.before.size()) + " " + std::to_string(e.afterSize) + " ";
    for (int shift = 60; shift >= 0; shift -= 4) s += kHexDigits[(e.afterDigest >> shift) & 15];
    s += '\n';
    s += e.page;
    s += e.before;
    s += '\n';
  }
  return s;
}

bool ReadUndoText(std::string_view text, std::vector<UndoEntry>& entries, std::string& reason) {
  entries.clear();
  if (text.substr(0, kUndoHead.size()) != kUndoHead) {
    reason = text.substr(0, kUndoHeadFirst.size()) == kUndoHeadFirst
                 ? "it was written by an earlier version of this program; publish again to undo later"
                 : "it is not an undo file of this program";
    return false;
  }
  size_t at = kUndoHead.size();
  auto number = [&](size_t& n, char end) {
    // Written as UndoText writes it: no sign, no leading zero, at most 12 digits.
    size_t digits = 0, first = at;
    n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 12) n = n * 10 + static_cast<size_t>(text[at++] - '0'), ++digits;
    if (digits == 0 || (digits > 1 && text[first] == '0')) return false;
    return at < text.size() && text[at++] == end;
  };
  auto digest = [&](uint64_t& d) {
    // 16 small hexadecimal digits and the line's end.
    if (text.size() - at < 17) return false;
    d = 0;
    for (size_t k = 0; k < 16; ++k) {
      const char* digit = std::strchr(kHexDigits, text[at + k]);
      if (!digit || !*digit) return false;
      d = d << 4 | static_cast<uint64_t>(digit - kHexDigits);
    }
    at += 16;
    return text[at++] == '\n';
  };
  // Any entry that is not as UndoText writes it damages the whole file.
  bool damaged = false;
  while (at < text.size() && !damaged) {
    UndoEntry e;
    std::string_view rest = text.substr(at);
    if (rest.substr(0, 9) == "inserted ") e.inserted = true;
    else if (rest.substr(0, 9) != "replaced ") damaged = true;
    at += 9;
    size_t page = 0, before = 0;
    if (damaged || !number(page, ' ') || !number(before, ' ') || !number(e.afterSize, ' ') || !digest(e.afterDigest) ||
        text.size() - at < page || text.size() - at - page < before || text.size() - at - page - before < 1) {
      damaged = true;
      break;
    }
    e.page = text.substr(at, page);
    e.before = text.substr(at + page, before);
    at += page + before;
    if (text[at++] != '\n' || !SafePage(e.page) || (e.inserted && !e.before.empty())) damaged = true;
    else entries.push_back(std::move(e));
  }
  if (damaged) {
    entries.clear();
    reason = "it is damaged";
    return false;
  }
  return true;
}

bool CanUndo(const std::string& siteFolder, std::string_view menuFolder) {
  std::string folder(menuFolder), reason;
  if (!ValidMenuFolder(folder, reason)) return false;
  std::string root = siteFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return modCommon::FileExists(root + "/" + folder + "/" + kUndoFile, true);
}

Report UndoLastPublish(const std::string& siteFolder, std::string_view menuFolderName) {
  Report report;
  std::string menuFolder(menuFolderName), root, realRoot;
  if (!Folders(siteFolder, menuFolder, root, realRoot, report.error)) return report;
  const std::string file = root + "/" + menuFolder + "/" + kUndoFile;
  std::string menuReal = RealPath(root + "/" + menuFolder);
  if (menuReal.empty() || !Inside(menuReal, realRoot) || !modCommon::FileExists(file, true)) {
    report.error = "There is no publish to undo in [" + root + "/" + menuFolder + "].";
    return report;
  }
  std::string text, reason;
  std::vector<UndoEntry> entries;
  if (!modSiteFolder::ReadPage(file, text, reason, size_t(1) << 30) || !ReadUndoText(text, entries, reason)) {
    report.error = FailureText("undo the last publish. [" + file + "]", reason);
    return report;
  }
  std::vector<UndoEntry> failed;
  std::string bytes;
  for (UndoEntry& e : entries) {
    std::string target = PageTarget(realRoot, root, e.page, reason);
    if (target.empty() || !modSiteFolder::ReadPage(target, bytes, reason)) {
      report.pages.push_back({e.page, Outcome::Failed, reason});
      failed.push_back(std::move(e));
      continue;
    }
    modMarkers::Found found = modMarkers::FindMarkers(bytes);
    std::string written;
    PageReport page{e.page, Outcome::Changed, {}};
    if (e.inserted) {
      if (found.kind == modMarkers::Found::Kind::None) {
        report.pages.push_back({e.page, Outcome::Unchanged, "it has no markers already"});
        continue;
      }
      // What the publish inserted ends with the end marker: the line break before the start
      // marker, the markers and the menu between them.
      size_t end = found.to + modMarkers::kEnd.size();
      if (found.kind != modMarkers::Found::Kind::Pair || end < e.afterSize ||
          Digest(std::string_view(bytes).substr(end - e.afterSize, e.afterSize)) != e.afterDigest) {
        report.pages.push_back({e.page, Outcome::LeftAlone, "its menu changed since the publish"});
        continue;
      }
      written.append(bytes, 0, end - e.afterSize).append(bytes, end);
      page.how = "its markers and menu taken out";
    } else {
      std::string_view now = found.kind == modMarkers::Found::Kind::Pair
                                 ? std::string_view(bytes).substr(found.from, found.to - found.from)
                                 : std::string_view();
      if (found.kind == modMarkers::Found::Kind::Pair && now == e.before) {
        report.pages.push_back({e.page, Outcome::Unchanged, "its menu is the one before the publish already"});
        continue;
      }
      if (found.kind != modMarkers::Found::Kind::Pair || now.size() != e.afterSize || Digest(now) != e.afterDigest) {
        report.pages.push_back({e.page, Outcome::LeftAlone, "its menu changed since the publish"});
        continue;
      }
      written.append(bytes, 0, found.from).append(e.before).append(bytes, found.to);
      page.how = "its menu before the publish put back";
    }
    try {
      modAtomicFile::WriteFileText(target, written, true);
    } catch (const std::exception& ex) {
      report.pages.push_back({e.page, Outcome::Failed, ex.what()});
      failed.push_back(std::move(e));
      continue;
    }
    report.pages.push_back(std::move(page));
  }
  try {
    WriteUndo(file, failed);
  } catch (const std::exception& ex) {
    report.error = FailureText("update the undo file.", ex.what());
  }
  report.ok = report.error.empty();
  return report;
}

const char* OutcomeWord(Outcome outcome, bool dryRun) {
  switch (outcome) {
  case Outcome::Changed: return dryRun ? "would change" : "changed";
  case Outcome::Inserted: return dryRun ? "would insert" : "inserted";
  case Outcome::Unchanged: return "unchanged";
  case Outcome::NoMarkers: return "no markers";
  case Outcome::LeftAlone: return "left alone";
  case Outcome::Failed: return "failed";
  }
  return "";
}

} // namespace modPublish
