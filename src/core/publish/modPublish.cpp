#include "core/publish/modPublish.h"

#include "core/files/modAtomicFile.h"
#include "core/publish/clsPublishJournal.h"
#include "core/publish/clsPublishLock.h"
#include "core/publish/modMenuFolder.h"
#include "core/base/Prompts.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/publish/modPublishSitemap.h"
#include "core/publish/modSitemapWriter.h"
#include "core/web/modExport.h"
#include "core/web/modScript.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unordered_set>

namespace fs = std::filesystem;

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

// Both paths must be resolved already. The "/" test keeps a neighbour out: with the root
// "/srv/site", "/srv/site2/a.html" has "2" where the "/" must stand. The root itself and an empty
// path are not inside.
bool Inside(const std::string& real, const std::string& root) {
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 && real[root.size()] == '/';
}

// The walk's visitor: the pages to publish into, and those left alone on the way.
struct PageFinder : modSiteWalk::Visitor {
  PageFinder(std::string realRoot, std::string menuReal, std::vector<PageReport>& walked)
      : realRoot(std::move(realRoot)), menuReal(std::move(menuReal)), walked(walked) {}
  std::string realRoot, menuReal;
  std::vector<PageReport>& walked;
  std::vector<PageFile> pages;

  void LeftAlone(const std::string& relative, std::string why) {
    walked.push_back({relative, PageOutcome::LeftAlone, std::move(why)});
  }

  void Problem(const std::string& relative, const std::string& reason, bool failed) override {
    if (failed) walked.push_back({relative, PageOutcome::Failed, reason});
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
  // The text between the markers is passed over, as its breaks come from the menu and not from the
  // page. If nothing before the menu has a break, the text from the end marker on decides; a page
  // with none there either gets "\n".
  std::string_view before = page.substr(0, from);
  if (before.find_first_of("\r\n") != std::string_view::npos) return modMarkers::LineBreak(before);
  return modMarkers::LineBreak(page.substr(to));
}

std::string CurrentText(const clsSiteMenu& menu, const std::string& page) {
  size_t current = menu.Current(page);
  return current == clsSiteMenu::npos ? "no entry of the menu links to it"
                                      : "its entry \"" + menu.Name(current) + "\" marked current";
}

// Whether a path from an undo file names a file or folder below the site's or the menu folder:
// relative, without empty, "." or ".." parts; a page's, with no hidden part and a page's name.
bool SafePath(std::string_view path, bool page = false) {
  if (path.empty() || path[0] == '/' || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || (page && part[0] == '.')) return false;
    if (slash == std::string_view::npos) return !page || modSiteFolder::IsPageName(part);
    start = slash + 1;
  }
}

bool SafePage(std::string_view page) { return SafePath(page, true); }

// The file a page of the site is written to, from the site's real folder: itself, or the file
// of the site a link of it names. Failed, saying why, for anything else.
Made<std::string> PageTarget(const std::string& realRoot, const std::string& root, const std::string& page) {
  std::string real = RealPath(root + "/" + page);
  if (real.empty()) return {Outcome::Failed(modSiteWalk::SystemReason(errno))};
  if (!Inside(real, realRoot)) return {Outcome::Failed("it leads outside the site's folder")};
  return {Outcome::Done(), real.substr(realRoot.size() + 1)};
}

void WriteUndo(const std::string& file, const std::vector<UndoEntry>& entries) {
  if (entries.empty()) {
    if (modCommon::FileExists(file, true) && std::remove(file.c_str()) != 0)
      throw std::runtime_error(modSiteWalk::SystemReason(errno) + " [" + file + "]");
    return;
  }
  modAtomicFile::WriteFileText(file, UndoText(entries), true, modAtomicFile::Access::Shared);
}

// The folders of the site that a publish or an undo writes into: the temporary files a killed
// one left there go.
void RemoveLeftTemps(const std::string& realRoot, const std::vector<std::string>& pages) {
  std::set<std::string> folders;
  for (const std::string& page : pages) {
    size_t slash = page.rfind('/');
    folders.insert(slash == std::string::npos ? realRoot : realRoot + "/" + page.substr(0, slash));
  }
  for (const std::string& folder : folders) modAtomicFile::RemoveLeftTemps(folder);
}

// The site's folder and the menu folder, checked: both real, the menu folder inside the site.
struct Folders {
  std::string root, realRoot, menuFolder;
};
Made<Folders> CheckFolders(const std::string& siteFolder, std::string_view menuFolder) {
  Folders folders;
  folders.root = siteFolder;
  while (folders.root.size() > 1 && folders.root.back() == '/') folders.root.pop_back();
  struct stat st {};
  if (folders.root.empty() || ::stat(folders.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return {Outcome::Failed("The site's folder [" + siteFolder + "] is not a folder.")};
  folders.realRoot = RealPath(folders.root);
  Made<std::string> menu = ValidMenuFolder(menuFolder);
  if (!menu) return {Outcome::Failed("The menu folder [" + menu.value + "] " + menu.outcome.reason() + ".")};
  folders.menuFolder = std::move(menu.value);
  return {Outcome::Done(), std::move(folders)};
}

// The menu folder's real path (empty while it is missing), checked level by level to be a folder
// of the site's own, never reached through a link that leads elsewhere; with make, each level
// missing is made on the way.
Made<std::string> MenuFolderLevels(const std::string& root, const std::string& realRoot, const std::string& menuFolder,
                                   bool make, std::vector<std::string>* made = nullptr) {
  std::string menuReal;
  for (size_t at = menuFolder.find('/');; at = menuFolder.find('/', at + 1)) {
    std::string level = root + "/" + menuFolder.substr(0, at);
    struct stat st {};
    const bool there = ::lstat(level.c_str(), &st) == 0;
    // A link that leads nowhere cannot be made a folder: the dry run says so as the publish would.
    if (there && S_ISLNK(st.st_mode) && RealPath(level).empty())
      return {Outcome::Failed("The menu folder [" + menuFolder + "] is a link that leads nowhere.")};
    if (make && !there) {
      try {
        modExport::MakeFolder(level);
      } catch (const std::exception& e) {
        return {Outcome::Failed(FailureText("publish the menu.", e.what()))};
      }
      if (made) made->push_back(menuFolder.substr(0, at));
    }
    menuReal = RealPath(level);
    if (!menuReal.empty() && !Inside(menuReal, realRoot))
      return {Outcome::Failed("The menu folder [" + menuFolder + "] leads outside the site's folder.")};
    if (at == std::string::npos) return {Outcome::Done(), menuReal};
  }
}

// Refuses a menu folder that holds files this program did not write, naming them.
Outcome OwnMenuFolder(const std::string& menuPath, const std::string& menuFolder) {
  Made<std::vector<std::string>> foreign = modMenuFolder::ForeignFiles(menuPath);
  if (!foreign) return foreign.outcome;
  if (foreign.value.empty()) return Outcome::Done();
  std::string names;
  for (size_t i = 0; i < foreign.value.size() && i < 10; ++i) names += (i ? ", " : "") + foreign.value[i];
  if (foreign.value.size() > 10) names += " and " + std::to_string(foreign.value.size() - 10) + " more";
  Outcome refused = Outcome::Failed("The menu folder [" + menuFolder + "] holds files this program did not write (" + names +
                                    "); choose another menu folder for the menu.");
  for (const std::string& f : foreign.value) refused.addDetail(menuFolder + "/" + f, "not written by this program");
  return refused;
}

// The menu folder as the journal keeps it, before the publish changes it.
Made<std::vector<UndoEntry>> MenuFolderEntries(const std::string& menuPath, const std::vector<std::string>& made) {
  Made<modMenuFolder::Snapshot> snapshot = modMenuFolder::Take(menuPath);
  if (!snapshot) return {snapshot.outcome};
  std::vector<UndoEntry> entries;
  using Kind = UndoEntry::Kind;
  for (const std::string& level : made) entries.push_back({false, level, {}, 0, 0, Kind::MadeFolder});
  if (made.empty()) entries.push_back({false, ".", {}, 0, 0, Kind::MenuFolder});
  for (const std::string& folder : snapshot.value.folders) entries.push_back({false, folder, {}, 0, 0, Kind::MenuFolder});
  for (auto& [file, bytes] : snapshot.value.files) entries.push_back({false, file, std::move(bytes), 0, 0, Kind::MenuFile});
  return {Outcome::Done(), std::move(entries)};
}

// One change of a page's bytes: [from, to) becomes text. The markers of a pair stand outside
// it; inserted markers with the menu are the text.
struct Edit {
  size_t from = 0, to = 0;
  std::string text;
  modMarkers::Pair pair = modMarkers::Pair::Menu;
  bool inserted = false;
};

// Markers with the menu inserted into a page that has none, where options say, with how they
// go there; failed, saying why, when the page has no such place.
Made<Edit> InsertEdit(const Plan& plan, const std::string& page, const std::string& bytes, std::string& where) {
  const Insert& insert = plan.insert;
  const bool contents = insert.where == Insert::Where::ContentsOf;
  std::string id = insert.where == Insert::Where::BodyStart ? std::string() : insert.id;
  Made<std::pair<size_t, size_t>> at;
  if (contents) {
    at = modMarkers::ContentsRange(bytes, id);
  } else {
    Made<size_t> point = modMarkers::InsertionPoint(bytes, id);
    at = {point.outcome, {point.value, point.value}};
  }
  if (!at) return {at.outcome};
  std::string_view lineBreak = modMarkers::LineBreak(bytes);
  Edit e{at.value.first, at.value.second,
         std::string(lineBreak) + std::string(modMarkers::kStart) + plan.menu->Text(page, lineBreak) + std::string(modMarkers::kEnd),
         modMarkers::Pair::Menu, true};
  where = id.empty() ? std::string("markers inserted at the start of its body")
          : contents ? "markers inserted as the content of its element \"" + id + "\""
                     : "markers inserted after its element \"" + id + "\"";
  return {Outcome::Done(), std::move(e)};
}

// The bytes [from, to) of a pair's content with its markers around it.
size_t SpanStart(const Edit& e) { return e.inserted ? e.from : e.from - modMarkers::StartOf(e.pair).size(); }
size_t SpanEnd(const Edit& e) { return e.inserted ? e.to : e.to + modMarkers::EndOf(e.pair).size(); }

// The digest of a page's own content: its bytes with every pair's content taken out, inserted
// markers counted as they will stand, empty, so that the next publish finds the same digest.
uint64_t ContentDigest(const std::string& bytes, const std::vector<Edit>& edits) {
  if (edits.empty()) return Digest(bytes);
  std::string outside;
  outside.reserve(bytes.size());
  size_t at = 0;
  for (const Edit& e : edits) {
    outside.append(bytes, at, e.from - at);
    if (e.inserted) {
      // The text inserted: a line break, the start marker, the menu and the end marker.
      outside.append(e.text, 0, e.text.find(modMarkers::kStart) + modMarkers::kStart.size());
      outside.append(e.text, e.text.size() - modMarkers::kEnd.size(), std::string::npos);
    }
    at = e.to;
  }
  outside.append(bytes, at, std::string::npos);
  return Digest(outside);
}

// What a page becomes from its pairs of markers: the menu, the trail and the pager between
// each, and the menu's markers inserted where the page has none and options say so.
void PlanPairs(const Plan& plan, const std::string& bytes, const std::array<modMarkers::Found, modMarkers::kPairs>& found,
               PagePlan& out, std::vector<Edit>& edits) {
  using modMarkers::Pair;
  const std::string page = out.report.page;
  std::string where; // how the menu's markers go in, when they do
  if (found[0].kind == modMarkers::Found::Kind::None && plan.insert.where != Insert::Where::Nowhere) {
    Made<Edit> inserted = InsertEdit(plan, page, bytes, where);
    if (!inserted) {
      out.report = {page, PageOutcome::LeftAlone, "no markers inserted: " + inserted.outcome.reason()};
      return;
    }
    edits.push_back(std::move(inserted.value));
  }
  bool anyPair = false;
  for (size_t k = 0; k < modMarkers::kPairs; ++k) {
    const modMarkers::Found& f = found[k];
    if (f.kind != modMarkers::Found::Kind::Pair) continue;
    anyPair = true;
    std::string_view lineBreak = LineBreakOutside(bytes, f.from, f.to);
    const Pair pair = Pair(k);
    std::string text = pair == Pair::Menu    ? plan.menu->Text(page, lineBreak)
                       : pair == Pair::Trail ? plan.menu->Trail(page, lineBreak, plan.trailData, plan.siteAddress)
                                             : plan.menu->Pager(page, lineBreak);
    edits.push_back({f.from, f.to, std::move(text), pair, false});
  }
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return SpanStart(a) < SpanStart(b); });
  for (size_t i = 1; i < edits.size(); ++i) {
    if (SpanStart(edits[i]) >= SpanEnd(edits[i - 1])) continue;
    const Edit& outer = edits[i - 1];
    const Edit& inner = edits[i];
    auto its = [](const Edit& e) { return std::string("its ") + modMarkers::NameOf(e.pair) + " markers"; };
    out.report = {page, PageOutcome::LeftAlone,
                  outer.inserted   ? "no markers inserted: the content they would replace holds " + its(inner)
                  : inner.inserted ? "no markers inserted: their place is inside " + its(outer)
                                   : its(inner) + " stand inside " + its(outer)};
    edits.clear();
    return;
  }
  std::string changed; // what changes, in the page's order
  bool inserted = false;
  size_t size = bytes.size();
  for (const Edit& e : edits) {
    std::string_view before = std::string_view(bytes).substr(e.from, e.to - e.from);
    if (!e.inserted && before == e.text) continue;
    out.undo.push_back({e.inserted, page, std::string(before), e.text.size(), Digest(e.text), UndoEntry::Kind::Page, e.pair});
    size += e.text.size() - before.size();
    inserted = inserted || e.inserted;
    if (!e.inserted) changed += std::string(changed.empty() ? "" : ", ") + "its " + modMarkers::NameOf(e.pair) + " replaced";
  }
  const std::string current = CurrentText(*plan.menu, page);
  if (out.undo.empty()) {
    out.report = anyPair ? PageReport{page, PageOutcome::Unchanged, current} : PageReport{page, PageOutcome::NoMarkers, "it has no markers"};
    return;
  }
  out.written.reserve(size);
  size_t at = 0;
  for (const Edit& e : edits) {
    out.written.append(bytes, at, e.from - at).append(e.text);
    at = e.to;
  }
  out.written.append(bytes, at, std::string::npos);
  if (inserted) out.report = {page, PageOutcome::Inserted, where + (changed.empty() ? "" : ", " + changed) + ", " + current};
  else out.report = {page, PageOutcome::Changed, changed + ", " + current};
}

// The page's own content as a sitemap dates it: the date kept while its digest is the one the
// last publish kept, else the page file's time of change. That is when its content was last
// saved (the publish has not written it yet), which is nearer the truth than the time of the
// publish, days after the edit maybe.
void DateContent(const Plan& plan, const std::string& relative, const std::string& file, const std::string& bytes,
                 const std::vector<Edit>& edits, PagePlan& out) {
  out.read = true;
  out.content = ContentDigest(bytes, edits);
  auto kept = plan.digests.find(relative);
  if (kept != plan.digests.end() && kept->second.digest == out.content) {
    out.lastmod = kept->second.lastmod;
    return;
  }
  struct stat st {};
  out.lastmod = modSitemapWriter::W3CTime(::stat(file.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr));
}

// Publishes every page of the plan that changes, as Save writes the user's files: beside the page
// and renamed, its mode and owner kept, a link written to the page of the site it names, and
// nothing written through a link that appeared since. Pages go in batches that share their
// flushes: the batch's journal entries reach the disk, then its new pages, and only then is each
// renamed over its page, so that what a page held is in the journal before it changes. A journal
// that cannot be written stops the publish there. Returns how many pages were written.
size_t WritePages(const Plan& plan, const Options& options, clsPublishJournal& journal, Report& report,
                  modPageDigests::Digests& dated) {
  size_t written = 0;
  const size_t batchPages = std::max<size_t>(options.batchPages, 1);
  constexpr size_t kBatchBytes = size_t(32) << 20; // what a batch holds in memory at most
  for (size_t first = 0; first < plan.pages.size();) {
    // The batch's pages read and planned, in the site's order.
    std::vector<PagePlan> batch;
    std::vector<UndoEntry> entries;
    size_t bytes = 0, next = first, changing = 0;
    while (next < plan.pages.size() && changing < batchPages && bytes < kBatchBytes) {
      PagePlan page = plan.PlanPage(plan.pages[next++]);
      if (page.read) dated[page.report.page] = {page.content, page.lastmod};
      if (page.Changes()) {
        ++changing;
        bytes += page.written.size();
        for (UndoEntry& e : page.undo) {
          bytes += e.before.size();
          entries.push_back(std::move(e));
        }
      }
      batch.push_back(std::move(page));
    }
    if (Outcome kept = entries.empty() ? Outcome::Done() : journal.Append(entries); !kept) {
      size_t stopped = first;
      while (!batch[stopped - first].Changes()) ++stopped;
      report.pages.push_back({plan.pages[stopped].relative, PageOutcome::Failed, "not written: " + kept.reason()});
      report.outcome = Outcome::Failed(FailureText("keep what the publish replaced, for Undo.", kept.reason()) +
                                       "\r\nThe publish stopped before [" + plan.pages[stopped].relative + "]; " +
                                       std::to_string(plan.pages.size() - stopped - 1) + " pages after it were not written.");
      return written;
    }
    // The new pages beside their pages, flushed together, then each renamed.
    std::vector<std::unique_ptr<modAtomicFile::Staged>> staged;
    std::vector<size_t> stagedOf; // each staged file's page in the batch
    for (size_t i = 0; i < batch.size(); ++i) {
      if (!batch[i].Changes()) continue;
      try {
        staged.push_back(modAtomicFile::StageInside(plan.realRoot, batch[i].inside, batch[i].written));
        stagedOf.push_back(i);
      } catch (const std::exception& e) {
        batch[i].report = {batch[i].report.page, PageOutcome::Failed, e.what()};
      }
      std::string().swap(batch[i].written);
    }
    try {
      modAtomicFile::FlushStaged(staged);
    } catch (const std::exception& e) {
      for (size_t i : stagedOf) batch[i].report = {batch[i].report.page, PageOutcome::Failed, e.what()};
      staged.clear();
    }
    for (size_t k = 0; k < staged.size(); ++k) {
      PagePlan& page = batch[stagedOf[k]];
      try {
        modAtomicFile::PlaceStaged(*staged[k]);
      } catch (const std::exception& e) {
        page.report = {page.report.page, PageOutcome::Failed, e.what()};
        continue;
      }
      ++written;
      if (options.afterPage) options.afterPage(written);
    }
    modAtomicFile::SyncFolders(staged);
    for (PagePlan& page : batch) report.pages.push_back(std::move(page.report));
    first = next;
  }
  return written;
}

// What undoing the last publish makes of one page, from the page's bytes now: put back where
// the page still carries what the publish wrote (Changed), else left as it is.
PagePlan PlanUndo(const UndoEntry& e, const std::string& bytes) {
  PagePlan out;
  const std::string what = modMarkers::NameOf(e.pair);
  out.report = {e.page, PageOutcome::LeftAlone, "its " + what + " changed since the publish"};
  modMarkers::Found found = modMarkers::FindAllMarkers(bytes)[static_cast<size_t>(e.pair)];
  const bool pair = found.kind == modMarkers::Found::Kind::Pair;
  if (e.inserted) {
    if (found.kind == modMarkers::Found::Kind::None) {
      out.report = {e.page, PageOutcome::Unchanged, "it has no markers already"};
      return out;
    }
    // What the publish inserted ends with the end marker: the line break before the start
    // marker, the markers and the menu between them.
    size_t end = found.to + modMarkers::kEnd.size();
    if (!pair || end < e.afterSize || Digest(std::string_view(bytes).substr(end - e.afterSize, e.afterSize)) != e.afterDigest)
      return out;
    out.written.append(bytes, 0, end - e.afterSize).append(e.before).append(bytes, end);
    out.report = {e.page, PageOutcome::Changed,
                  e.before.empty() ? "its markers and menu taken out" : "its markers and menu taken out, its content put back"};
    return out;
  }
  std::string_view now = pair ? std::string_view(bytes).substr(found.from, found.to - found.from) : std::string_view();
  if (pair && now == e.before) {
    out.report = {e.page, PageOutcome::Unchanged, "its " + what + " is the one before the publish already"};
    return out;
  }
  if (!pair || now.size() != e.afterSize || Digest(now) != e.afterDigest) return out;
  out.written.append(bytes, 0, found.from).append(e.before).append(bytes, found.to);
  out.report = {e.page, PageOutcome::Changed, "its " + what + " before the publish put back"};
  return out;
}

// Undoes the entries of one page together, last change first, on its bytes now: the page is
// written once. It is put back (Changed) when any of them is, the others saying how they fared.
PagePlan PlanPageUndo(const std::vector<const UndoEntry*>& entries, std::string bytes) {
  PagePlan out;
  out.report = {entries.front()->page, PageOutcome::Unchanged, {}};
  bool changed = false;
  std::vector<PageReport> each;
  for (const UndoEntry* e : entries) {
    PagePlan one = PlanUndo(*e, bytes);
    if (one.Changes()) {
      bytes = std::move(one.written);
      changed = true;
    }
    each.push_back(std::move(one.report));
  }
  // Put back when any of them is; else kept as edited, or so already.
  const bool kept = std::any_of(each.begin(), each.end(), [](const PageReport& r) { return r.outcome == PageOutcome::LeftAlone; });
  out.report.outcome = changed ? PageOutcome::Changed : kept ? PageOutcome::LeftAlone : PageOutcome::Unchanged;
  for (const PageReport& r : each) out.report.how += (out.report.how.empty() ? "" : "; ") + r.how;
  if (changed) out.written = std::move(bytes);
  return out;
}

} // namespace

size_t Report::Count(PageOutcome outcome) const {
  return static_cast<size_t>(std::count_if(pages.begin(), pages.end(), [&](const PageReport& p) { return p.outcome == outcome; }));
}

Made<std::string> ValidMenuFolder(std::string_view name) {
  while (!name.empty() && name.back() == '/') name.remove_suffix(1);
  auto refused = [&](const char* reason) { return Made<std::string>{Outcome::Failed(reason), std::string(name)}; };
  if (name.empty()) return refused("must be a folder inside the site's folder");
  if (name[0] == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return refused("must be a folder name relative to the site's folder");
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..")
      return refused("must lie inside the site's folder, without empty, \".\" or \"..\" parts");
    if (slash == std::string_view::npos) return {Outcome::Done(), std::string(name)};
    start = slash + 1;
  }
}

Plan PlanPublish(const clsItem& base, const std::string& siteFolder, const Options& options) {
  Plan plan;
  Made<Folders> folders = CheckFolders(siteFolder, options.menuFolder);
  if (!folders) {
    plan.outcome = folders.outcome;
    return plan;
  }
  plan.root = folders.value.root;
  plan.realRoot = folders.value.realRoot;
  plan.menuFolder = folders.value.menuFolder;
  plan.mediaPath = options.mediaPath;
  plan.insert = options.insert;
  Made<std::string> menuReal = MenuFolderLevels(plan.root, plan.realRoot, plan.menuFolder, false);
  if (!menuReal) {
    plan.outcome = menuReal.outcome;
    return plan;
  }
  if (Outcome own = OwnMenuFolder(plan.root + "/" + plan.menuFolder, plan.menuFolder); !own) {
    plan.outcome = own;
    return plan;
  }
  const std::string address = options.siteAddress           ? *options.siteAddress
                              : base.Props().Exists(PropNames::SiteAddress) ? base.Text(PropNames::SiteAddress)
                                                                            : std::string();
  if (!address.empty()) {
    Made<std::string> valid = modSitemapWriter::ValidSiteAddress(address);
    if (!valid) {
      plan.outcome = valid.outcome;
      return plan;
    }
    plan.siteAddress = std::move(valid.value);
    plan.sitemapLimit = options.sitemapLimit;
    // Unreadable or of another program: every page is dated anew.
    const std::string file = plan.root + "/" + plan.menuFolder + "/" + modPageDigests::kDigestFile;
    if (Made<std::string> text = modSiteFolder::ReadPage(file, size_t(1) << 30); text)
      if (Made<modPageDigests::Digests> kept = modPageDigests::ReadDigestText(text.value); kept) plan.digests = std::move(kept.value);
  }
  plan.trailData = options.trailData.value_or(base.BoolOr(PropNames::TrailData));
  auto menu = std::make_shared<clsSiteMenu>(base, plan.menuFolder);
  plan.menuTree = clsSiteMenu::MenuTree(base, plan.menuFolder, options.inFlow);

  PageFinder finder(plan.realRoot, menuReal.value, plan.walked);
  modSiteWalk::Walk(plan.root, finder);
  plan.pages = std::move(finder.pages);
  // A link to a page that is published as itself is left to that page.
  std::vector<std::string> relatives;
  for (const PageFile& p : plan.pages) {
    relatives.push_back(p.relative);
    if (!p.link) plan.own.insert(plan.realRoot + "/" + p.relative);
  }
  menu->LinkSitePages(relatives);
  plan.menu = std::move(menu);
  if (!plan.siteAddress.empty()) {
    std::vector<std::string> foreign = modPublishSitemap::ForeignSitemapFiles(plan);
    if (!foreign.empty()) {
      std::string names;
      for (const std::string& f : foreign) names += (names.empty() ? "" : ", ") + f;
      plan.outcome = Outcome::Failed("The site's folder holds " + names + ", which this program did not write; remove " +
                                     (foreign.size() == 1 ? "it" : "them") + ", or publish without a sitemap.");
      for (const std::string& f : foreign) plan.outcome.addDetail(f, "not written by this program");
    }
  }
  return plan;
}

PagePlan Plan::PlanPage(const PageFile& file, std::optional<std::string>* bytesRead) const {
  PagePlan out;
  out.report = {file.relative, PageOutcome::LeftAlone, {}};
  out.file = root + "/" + file.relative;
  out.inside = file.link ? file.real.substr(realRoot.size() + 1) : file.relative;
  if (file.link && own.count(file.real)) {
    out.report.how = "a link to " + out.inside + ", which is published itself";
    return out;
  }
  Made<std::string> read = modSiteFolder::ReadPage(out.file);
  if (!read) {
    out.report = {file.relative, PageOutcome::Failed, read.outcome.reason()};
    return out;
  }
  const std::string& bytes = read.value;
  std::vector<Edit> edits;
  if (modMarkers::IsUtf16(bytes)) {
    out.report.how = "it is written in UTF-16, in which the markers are not looked for";
  } else {
    const std::array<modMarkers::Found, modMarkers::kPairs> found = modMarkers::FindAllMarkers(bytes);
    auto broken = std::find_if(found.begin(), found.end(), [](const modMarkers::Found& f) { return f.kind == modMarkers::Found::Kind::Broken; });
    if (broken != found.end()) out.report.how = broken->reason;
    else PlanPairs(*this, bytes, found, out, edits);
  }
  if (!siteAddress.empty()) DateContent(*this, file.relative, out.file, bytes, edits, out);
  if (bytesRead) *bytesRead = std::move(read.value);
  return out;
}

Report Check(const Plan& plan) {
  Report report;
  report.outcome = plan.outcome;
  if (!plan.outcome) return report;
  report.pages = plan.walked;
  modPageDigests::Digests dated;
  for (const PageFile& file : plan.pages) {
    PagePlan page = plan.PlanPage(file);
    if (page.read) dated[file.relative] = {page.content, page.lastmod};
    report.pages.push_back(std::move(page.report));
  }
  modPublishSitemap::WriteSitemap(plan, dated, nullptr, report);
  return report;
}

Report Apply(const Plan& plan, const Options& options) {
  Report report;
  report.outcome = plan.outcome;
  if (!plan.outcome) return report;
  const std::string menuPath = plan.root + "/" + plan.menuFolder;
  auto failed = [&](Outcome outcome) {
    report.outcome = std::move(outcome);
    return report;
  };
  if (Outcome own = OwnMenuFolder(menuPath, plan.menuFolder); !own) return failed(own);
  std::vector<std::string> made;
  Made<std::string> levels = MenuFolderLevels(plan.root, plan.realRoot, plan.menuFolder, true, &made);
  if (!levels) return failed(levels.outcome);
  Made<std::unique_ptr<clsPublishLock>> lock = clsPublishLock::Take(menuPath);
  if (!lock) return failed(lock.outcome);
  // The journal holds the menu folder as it was before anything in it changes.
  Made<std::vector<UndoEntry>> menuBefore = MenuFolderEntries(menuPath, made);
  if (!menuBefore) return failed(Outcome::Failed(FailureText("publish the menu.", menuBefore.outcome.reason())));
  // A publish that did not finish is carried on: its journal keeps what the site was before it,
  // and one undo puts back both.
  const std::string journalPath = menuPath + "/" + modMenuFolder::kJournalFile;
  Made<std::vector<UndoEntry>> carried;
  const bool carrying = modCommon::FileExists(journalPath, true);
  if (carrying) {
    Made<std::string> text = modSiteFolder::ReadPage(journalPath, size_t(1) << 30);
    carried = text ? ReadUndoText(text.value, true) : Made<std::vector<UndoEntry>>{text.outcome};
    if (!carried)
      return failed(Outcome::Failed(FailureText("publish the menu. [" + journalPath + "]",
                                                "the journal of a publish that did not finish " + carried.outcome.reason() +
                                                    "; undo it or remove it first")));
  }
  Made<std::unique_ptr<clsPublishJournal>> journal = clsPublishJournal::Begin(journalPath, carried.value);
  Outcome kept = !journal ? journal.outcome : carrying ? Outcome::Done() : journal.value->Append(menuBefore.value);
  if (!kept) {
    if (journal) journal.value->Drop();
    return failed(Outcome::Failed(FailureText("keep what the publish replaced, for Undo.", kept.reason())));
  }
  std::vector<std::string> pages;
  for (const PageFile& p : plan.pages) pages.push_back(p.link ? p.real.substr(plan.realRoot.size() + 1) : p.relative);
  RemoveLeftTemps(plan.realRoot, pages);
  modAtomicFile::RemoveLeftTemps(menuPath);
  Outcome exported = modExport::ExportTree(*plan.menuTree, menuPath, plan.mediaPath, false, false);
  if (exported) {
    try {
      modAtomicFile::WriteFileTextIfChanged(menuPath + "/" + clsSiteMenu::kPlaceFile,
                                            clsSiteMenu::PlaceCss(modScript::SiteLook(*plan.menuTree)), false);
    } catch (const std::exception& e) {
      exported = Outcome::Failed(FailureText("publish the menu.", e.what()));
    }
  }
  if (exported) exported = modMenuFolder::KeepFileList(menuPath);
  if (!exported) return failed(exported); // the journal stays: Undo puts the menu folder back
  report.pages = plan.walked;
  modPageDigests::Digests dated;
  size_t written = WritePages(plan, options, *journal.value, report, dated);
  if (!report.outcome) return report; // stopped: the journal undoes what was written
  written += modPublishSitemap::WriteSitemap(plan, dated, journal.value.get(), report);
  if (!plan.siteAddress.empty()) {
    try {
      // In the menu folder, whose state before the publish the journal holds: undo puts it back.
      modAtomicFile::WriteFileTextIfChanged(menuPath + "/" + modPageDigests::kDigestFile, modPageDigests::DigestText(dated), false);
    } catch (const std::exception& e) {
      report.outcome = Outcome::Failed(FailureText("keep the dates of the pages' content.", e.what()));
    }
  }
  // A publish that changed nothing leaves the last one to undo.
  Made<std::vector<UndoEntry>> menuAfter = MenuFolderEntries(menuPath, made);
  bool menuChanged = !made.empty() || !menuAfter || UndoText(menuAfter.value) != UndoText(menuBefore.value);
  if (!carrying && written == 0 && !menuChanged) {
    journal.value->Drop();
    return report;
  }
  if (Outcome undo = journal.value->Keep(menuPath + "/" + kUndoFile); !undo)
    report.outcome = Outcome::Failed(FailureText("keep what the publish replaced, for Undo.", undo.reason()));
  return report;
}

namespace {

// Mirrors the site's folder at from into to: the folders on the ways (each a "/" separated path
// below from, its first part here) are made and mirrored in turn, the last part of a way left out
// is neither made nor linked, and everything else is a link to the site's own.
void MirrorLevel(const fs::path& from, const fs::path& to, const std::vector<std::string>& ways,
                 const std::vector<std::string>& leftOut) {
  fs::create_directories(to);
  struct Deeper {
    std::vector<std::string> ways, leftOut; // the rest of each below the folder
  };
  std::map<std::string, Deeper> deeper;
  std::set<std::string> left;
  for (const std::string& way : ways) {
    size_t slash = way.find('/');
    Deeper& d = deeper[way.substr(0, slash)];
    if (slash != std::string::npos) d.ways.push_back(way.substr(slash + 1));
  }
  for (const std::string& way : leftOut) {
    size_t slash = way.find('/');
    if (slash == std::string::npos) left.insert(way);
    else deeper[way.substr(0, slash)].leftOut.push_back(way.substr(slash + 1));
  }
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (!deeper.count(name) && !left.count(name)) fs::create_symlink(e.path(), to / name);
  }
  for (const auto& [name, d] : deeper) {
    if (left.count(name)) continue;
    std::error_code ec;
    if (fs::is_directory(from / name, ec)) MirrorLevel(from / name, to / name, d.ways, d.leftOut);
    else fs::create_directories(to / name);
  }
}

} // namespace

Made<std::string> WritePreview(const Plan& plan, const PageFile& page, const std::string& folder) {
  if (!plan.outcome) return {plan.outcome};
  try {
    std::error_code ec;
    fs::remove_all(folder, ec);
    const size_t slash = page.relative.rfind('/');
    std::vector<std::string> ways;
    if (slash != std::string::npos) ways.push_back(page.relative.substr(0, slash));
    // The site's own menu folder, of the last publish, gives way to the one this plan makes.
    MirrorLevel(plan.realRoot, folder, ways, {plan.menuFolder});
    const std::string menuPath = folder + "/" + plan.menuFolder;
    if (Outcome exported = modExport::ExportTree(*plan.menuTree, menuPath, plan.mediaPath, false, false); !exported)
      return {exported};
    modAtomicFile::WriteFileText(menuPath + "/" + clsSiteMenu::kPlaceFile, clsSiteMenu::PlaceCss(modScript::SiteLook(*plan.menuTree)), false);
    std::optional<std::string> bytes;
    PagePlan planned = plan.PlanPage(page, &bytes);
    if (planned.report.outcome == PageOutcome::Failed) return {Outcome::Failed(planned.report.how)};
    if (!planned.Changes() && !bytes) {
      // A link to a page published as itself, which the plan does not read.
      Made<std::string> read = modSiteFolder::ReadPage(planned.file);
      if (!read) return {read.outcome};
      bytes = std::move(read.value);
    }
    const std::string target = folder + "/" + page.relative;
    fs::remove(target, ec); // a link to the site's page
    modAtomicFile::WriteFileText(target, planned.Changes() ? planned.written : *bytes, false);
    return {Outcome::Done(), target};
  } catch (const std::exception& e) {
    return {Outcome::Failed(FailureText("show the page.", e.what()))};
  }
}

Report Publish(const clsItem& base, const std::string& siteFolder, const Options& options) {
  Plan plan = PlanPublish(base, siteFolder, options);
  return options.dryRun ? Check(plan) : Apply(plan, options);
}

namespace {
// "1 page is", "2 pages are": what stands after the page or pages says the verb for each.
void Count(std::string& s, size_t n, const char* one, const char* many) {
  // Zero counts are left out, so one page changed and two without markers read "1 page got the new
  // menu, 2 pages have no markers".
  if (n == 0) return;
  if (!s.empty()) s += ", ";
  s += std::to_string(n) + (n == 1 ? " page " : " pages ") + (n == 1 ? one : many);
}
} // namespace

namespace {
// A sentence on the sitemap's files, after the pages': empty without a sitemap.
std::string SitemapSentence(const Report& report, bool dryRun, bool undo) {
  if (report.siteFiles.empty()) return {};
  // Of the files changed by a publish, those removed are counted apart; an undo puts back both.
  auto count = [&](PageOutcome o, std::optional<bool> removed) {
    return static_cast<size_t>(std::count_if(report.siteFiles.begin(), report.siteFiles.end(), [&](const PageReport& f) {
      return f.outcome == o && (!removed || *removed == (f.how == kSitemapFileRemoved));
    }));
  };
  std::string s;
  auto part = [&](PageOutcome o, const std::string& words, std::optional<bool> removed = std::nullopt) {
    if (size_t n = count(o, removed)) s += (s.empty() ? "" : ", ") + std::to_string(n) + (n == 1 ? " file " : " files ") + words;
  };
  if (undo) {
    part(PageOutcome::Changed, "put back as before the publish");
    part(PageOutcome::Unchanged, "as before already");
    part(PageOutcome::LeftAlone, "changed since the publish and kept");
  } else {
    part(PageOutcome::Changed, dryRun ? "would be written" : "written", false);
    part(PageOutcome::Changed, dryRun ? "would be removed" : "removed", true);
    part(PageOutcome::Unchanged, "up to date");
    part(PageOutcome::LeftAlone, "left alone");
  }
  part(PageOutcome::Failed, "could not be written");
  return "\r\nThe sitemap: " + s + ".";
}
} // namespace

std::string Summary(const Report& report, bool dryRun) {
  if (!report.outcome && report.pages.empty()) return report.outcome.reason();
  std::string s;
  auto part = [&](PageOutcome o, const char* one, const char* many) { Count(s, report.Count(o), one, many); };
  if (dryRun) {
    part(PageOutcome::Changed, "would get the new menu", "would get the new menu");
    part(PageOutcome::Inserted, "would get markers and the menu", "would get markers and the menu");
  } else {
    part(PageOutcome::Changed, "got the new menu", "got the new menu");
    part(PageOutcome::Inserted, "got markers and the menu", "got markers and the menu");
  }
  part(PageOutcome::Unchanged, "carries this menu already", "carry this menu already");
  part(PageOutcome::NoMarkers, "has no markers", "have no markers");
  part(PageOutcome::LeftAlone, "is left alone", "are left alone");
  if (dryRun) part(PageOutcome::Failed, "cannot be read", "cannot be read");
  else part(PageOutcome::Failed, "could not be written", "could not be written");
  if (s.empty()) s = "The site has no pages";
  s += ".";
  s += SitemapSentence(report, dryRun, false);
  if (!report.outcome) s += "\r\n" + report.outcome.reason();
  return s;
}

std::string UndoSummary(const Report& report) {
  if (!report.outcome && report.pages.empty()) return report.outcome.reason();
  std::string s;
  auto part = [&](PageOutcome o, const char* one, const char* many) { Count(s, report.Count(o), one, many); };
  part(PageOutcome::Changed, "put back as before the publish", "put back as before the publish");
  part(PageOutcome::Unchanged, "was so already", "were so already");
  part(PageOutcome::LeftAlone, "changed since the publish and is kept", "changed since the publish and are kept");
  part(PageOutcome::Failed, "could not be written", "could not be written");
  if (s.empty()) s = "The last publish changed no page";
  s += ".";
  s += SitemapSentence(report, false, true);
  if (report.interrupted) s = "The last publish did not finish; what it changed is undone: " + s;
  if (!report.outcome) s += "\r\n" + report.outcome.reason();
  return s;
}

// The results are stored in undo files. A change to any step or constant makes pages published
// earlier look altered, and their undo would leave them alone.
uint64_t Digest(std::string_view text) {
  // Four lanes of eight bytes, each multiplied and turned as it goes, then folded together and
  // mixed: quick over a menu of a hundred kilobytes, and a change of any byte changes the whole
  // result. Bytes are taken in little-endian order, so that a site moved to another machine
  // keeps its undo.
  constexpr uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull,
                     k4 = 0x85EBCA77C2B2AE63ull, k5 = 0x27D4EB2F165667C5ull;
  auto word = [](const char* p) {
    uint64_t v;
    // A copy, since the eight bytes may start at any address.
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
  };
  // Unsigned arithmetic wraps at 64 bits, which is well defined and part of the result.
  auto round = [](uint64_t acc, uint64_t v) { return std::rotl(acc + v * k2, 31) * k1; };
  auto fold = [&](uint64_t h, uint64_t lane) { return (h ^ round(0, lane)) * k1 + k4; };
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  uint64_t h;
  if (n >= 32) {
    uint64_t v1 = k1 + k2, v2 = k2, v3 = 0, v4 = 0 - k1;
    // A text of 45 bytes takes one pass here, then one word of eight, then five single bytes.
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
  // The length enters the result too.
  h += n;
  for (; i + 8 <= n; i += 8) h = std::rotl(h ^ round(0, word(p + i)), 27) * k1 + k4;
  // Without the cast, a byte above 127 would count as negative where char is signed, and digests
  // would differ between machines.
  for (; i < n; ++i) h = std::rotl(h ^ (static_cast<unsigned char>(p[i]) * k5), 11) * k1;
  h ^= h >> 33;
  h *= k2;
  h ^= h >> 29;
  h *= k3;
  h ^= h >> 32;
  return h;
}

namespace {
constexpr std::string_view kUndoHead = "branchwork publish undo 4\n";
// The form before trails, pagers and sitemaps, read as the same.
constexpr std::string_view kUndoHeadMenu = "branchwork publish undo 3\n";
// The form before the menu folder was kept: its pages still undo.
constexpr std::string_view kUndoHeadPages = "branchwork publish undo 2\n";
constexpr std::string_view kUndoHeadFirst = "branchwork publish undo 1\n";
constexpr char kHexDigits[] = "0123456789abcdef";

// The word that starts an entry's line, each nine characters long.
const char* EntryWord(const UndoEntry& e) {
  switch (e.kind) {
  case UndoEntry::Kind::Page:
    return e.pair == modMarkers::Pair::Trail ? "rep-trail" : e.pair == modMarkers::Pair::Pager ? "rep-pager" : e.inserted ? "inserted " : "replaced ";
  case UndoEntry::Kind::MenuFile: return "menu-had ";
  case UndoEntry::Kind::MenuFolder: return "menu-dir ";
  case UndoEntry::Kind::MadeFolder: return "menu-new ";
  case UndoEntry::Kind::SiteFile: return "site-had ";
  case UndoEntry::Kind::SiteNew: return "site-new ";
  case UndoEntry::Kind::SiteGone: return "site-gone";
  }
  return "";
}


bool SafeEntry(const UndoEntry& e) {
  switch (e.kind) {
  case UndoEntry::Kind::Page: return SafePage(e.page) && (e.pair == modMarkers::Pair::Menu || !e.inserted);
  case UndoEntry::Kind::MenuFile: return SafePath(e.page);
  case UndoEntry::Kind::MenuFolder: return (e.page == "." || SafePath(e.page)) && e.before.empty();
  case UndoEntry::Kind::MadeFolder: return SafePath(e.page) && e.before.empty();
  case UndoEntry::Kind::SiteFile: return modSitemapWriter::IsSitemapName(e.page);
  case UndoEntry::Kind::SiteNew: return modSitemapWriter::IsSitemapName(e.page) && e.before.empty();
  case UndoEntry::Kind::SiteGone: return modSitemapWriter::IsSitemapName(e.page) && modSitemapWriter::IsOurs(e.before);
  }
  return false;
}

} // namespace

std::string UndoText(const std::vector<UndoEntry>& entries, bool head) {
  // One line of sizes and the digest for each entry, then its path and the text put back.
  size_t size = kUndoHead.size();
  for (const UndoEntry& e : entries) size += 64 + e.page.size() + e.before.size();
  std::string s;
  s.reserve(size);
  if (head) s += kUndoHead;
  for (const UndoEntry& e : entries) {
    s += EntryWord(e);
    s += std::to_string(e.page.size()) + " " + std::to_string(e.before.size()) + " " + std::to_string(e.afterSize) + " ";
    for (int shift = 60; shift >= 0; shift -= 4) s += kHexDigits[(e.afterDigest >> shift) & 15];
    s += '\n';
    s += e.page;
    s += e.before;
    s += '\n';
  }
  return s;
}

Made<std::vector<UndoEntry>> ReadUndoText(std::string_view text, bool journal) {
  const bool pagesOnly = text.substr(0, kUndoHeadPages.size()) == kUndoHeadPages;
  const bool menuOnly = text.substr(0, kUndoHeadMenu.size()) == kUndoHeadMenu;
  if (!pagesOnly && !menuOnly && text.substr(0, kUndoHead.size()) != kUndoHead)
    return {Outcome::Failed(text.substr(0, kUndoHeadFirst.size()) == kUndoHeadFirst
                                ? "it was written by an earlier version of this program; publish again to undo later"
                                : "it is not an undo file of this program")};
  std::vector<UndoEntry> entries;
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
  using Kind = UndoEntry::Kind;
  using modMarkers::Pair;
  static const UndoEntry kWords[] = {{true, {}, {}, 0, 0, Kind::Page},       {false, {}, {}, 0, 0, Kind::Page},
                                     {false, {}, {}, 0, 0, Kind::MenuFile},  {false, {}, {}, 0, 0, Kind::MenuFolder},
                                     {false, {}, {}, 0, 0, Kind::MadeFolder}, {false, {}, {}, 0, 0, Kind::Page, Pair::Trail},
                                     {false, {}, {}, 0, 0, Kind::Page, Pair::Pager}, {false, {}, {}, 0, 0, Kind::SiteFile},
                                     {false, {}, {}, 0, 0, Kind::SiteNew},        {false, {}, {}, 0, 0, Kind::SiteGone}};
  // Any entry that is not as UndoText writes it damages the whole file; in a journal, an entry
  // that the end of the file cuts short was being written when the publish stopped.
  bool damaged = false, cut = false;
  while (at < text.size() && !damaged) {
    UndoEntry e;
    std::string_view rest = text.substr(at);
    bool known = false;
    for (const UndoEntry& word : kWords)
      if (rest.substr(0, 9) == EntryWord(word)) e.inserted = word.inserted, e.kind = word.kind, e.pair = word.pair, known = true;
    // The earlier forms knew fewer kinds of entry.
    const bool older = (pagesOnly && e.kind != Kind::Page) ||
                       ((pagesOnly || menuOnly) && (e.pair != Pair::Menu || e.SitemapFile()));
    if (!known || older) {
      damaged = true;
      cut = rest.size() < 9;
      break;
    }
    at += 9;
    size_t page = 0, before = 0;
    if (!number(page, ' ') || !number(before, ' ') || !number(e.afterSize, ' ') || !digest(e.afterDigest) ||
        text.size() - at < page || text.size() - at - page < before || text.size() - at - page - before < 1) {
      damaged = true;
      cut = at >= text.size() || (text.size() - at <= page + before);
      break;
    }
    e.page = text.substr(at, page);
    e.before = text.substr(at + page, before);
    at += page + before;
    // Markers that took the place of an element's content came with the menu folder's entries.
    if (text[at++] != '\n' || !SafeEntry(e) || (pagesOnly && e.inserted && !e.before.empty())) damaged = true;
    else entries.push_back(std::move(e));
  }
  if (damaged && !(journal && cut)) return {Outcome::Failed("it is damaged")};
  return {Outcome::Done(), std::move(entries)};
}

namespace {

// The undo file of the site's menu folder to undo now: the journal of a publish that did not
// finish, else the last publish's; empty when there is none.
std::string FileToUndo(const std::string& menuPath, bool& interrupted) {
  interrupted = modCommon::FileExists(menuPath + "/" + modMenuFolder::kJournalFile, true);
  if (interrupted) return menuPath + "/" + modMenuFolder::kJournalFile;
  if (modCommon::FileExists(menuPath + "/" + kUndoFile, true)) return menuPath + "/" + kUndoFile;
  return {};
}

// Puts the menu folder back as the entries keep it; the levels the publish made go when empty.
Outcome RestoreMenuFolder(const std::string& root, const std::string& menuPath, const std::string& menuFolder,
                          const std::vector<UndoEntry>& entries, clsPublishLock& lock) {
  modMenuFolder::Snapshot snapshot;
  std::vector<std::string> made;
  bool kept = false;
  for (const UndoEntry& e : entries) {
    if (e.kind == UndoEntry::Kind::Page) continue;
    kept = true;
    if (e.kind == UndoEntry::Kind::MenuFile) snapshot.files.emplace_back(e.page, e.before);
    else if (e.kind == UndoEntry::Kind::MenuFolder && e.page != ".") snapshot.folders.push_back(e.page);
    // Only the menu folder's own levels are ever removed.
    else if (e.kind == UndoEntry::Kind::MadeFolder && (menuFolder == e.page || menuFolder.starts_with(e.page + "/")))
      made.push_back(e.page);
  }
  if (!kept) return Outcome::Done(); // an undo file of the form that kept pages only
  if (Outcome restored = modMenuFolder::Restore(menuPath, snapshot); !restored)
    return Outcome::Failed(FailureText("put the menu folder back.", restored.reason()));
  if (made.empty()) return Outcome::Done();
  std::error_code ec;
  if (!fs::exists(menuPath + "/" + kUndoFile, ec) && !fs::exists(menuPath + "/" + modMenuFolder::kJournalFile, ec)) {
    fs::remove(menuPath + "/" + modMenuFolder::kFilesFile, ec);
    lock.Remove();
  }
  std::sort(made.begin(), made.end());
  for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(root + "/" + *it, ec); // only when empty
  return Outcome::Done();
}

} // namespace

bool CanUndo(const std::string& siteFolder, std::string_view menuFolder) {
  Made<std::string> folder = ValidMenuFolder(menuFolder);
  if (!folder) return false;
  std::string root = siteFolder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  bool interrupted = false;
  return !FileToUndo(root + "/" + folder.value, interrupted).empty();
}

Report UndoLastPublish(const std::string& siteFolder, std::string_view menuFolderName) {
  Report report;
  Made<Folders> folders = CheckFolders(siteFolder, menuFolderName);
  if (!folders) {
    report.outcome = folders.outcome;
    return report;
  }
  const auto& [root, realRoot, menuFolder] = folders.value;
  const std::string menuPath = root + "/" + menuFolder;
  std::string menuReal = RealPath(menuPath);
  const std::string file = menuReal.empty() || !Inside(menuReal, realRoot) ? std::string() : FileToUndo(menuPath, report.interrupted);
  if (file.empty()) {
    report.outcome = Outcome::Failed("There is no publish to undo in [" + root + "/" + menuFolder + "].");
    return report;
  }
  Made<std::unique_ptr<clsPublishLock>> lock = clsPublishLock::Take(menuPath);
  if (!lock) {
    report.outcome = lock.outcome;
    return report;
  }
  Made<std::string> text = modSiteFolder::ReadPage(file, size_t(1) << 30);
  Made<std::vector<UndoEntry>> entries =
      text ? ReadUndoText(text.value, report.interrupted) : Made<std::vector<UndoEntry>>{text.outcome};
  if (!entries) {
    report.outcome = Outcome::Failed(FailureText("undo the last publish. [" + file + "]", entries.outcome.reason()));
    return report;
  }
  std::vector<UndoEntry> failed;
  std::vector<std::string> journaled;
  // Last change first: a page that a publish carried on changed twice goes back step by step.
  // The entries of one page's pairs stand together and are undone in one write.
  for (auto it = entries.value.rbegin(); it != entries.value.rend();) {
    UndoEntry& e = *it;
    if (e.SitemapFile()) {
      report.siteFiles.push_back(modPublishSitemap::UndoSiteFile(realRoot, e));
      if (report.siteFiles.back().outcome == PageOutcome::Failed) failed.push_back(std::move(e));
      ++it;
      continue;
    }
    if (e.kind != UndoEntry::Kind::Page) {
      ++it;
      continue;
    }
    std::vector<UndoEntry*> group;
    for (; it != entries.value.rend() && it->kind == UndoEntry::Kind::Page && it->page == e.page; ++it) group.push_back(&*it);
    Made<std::string> target = PageTarget(realRoot, root, e.page);
    if (target) journaled.push_back(target.value);
    Made<std::string> bytes = target ? modSiteFolder::ReadPage(realRoot + "/" + target.value) : Made<std::string>{target.outcome};
    PagePlan page;
    if (bytes) page = PlanPageUndo({group.begin(), group.end()}, std::move(bytes.value));
    else page.report = {e.page, PageOutcome::Failed, bytes.outcome.reason()};
    if (page.Changes()) {
      try {
        modAtomicFile::WriteFileInside(realRoot, target.value, page.written);
      } catch (const std::exception& ex) {
        page.report = {e.page, PageOutcome::Failed, ex.what()};
      }
    }
    if (page.report.outcome == PageOutcome::Failed)
      for (UndoEntry* g : group) failed.push_back(std::move(*g));
    report.pages.push_back(std::move(page.report));
  }
  std::reverse(report.pages.begin(), report.pages.end());
  std::reverse(report.siteFiles.begin(), report.siteFiles.end());
  std::reverse(failed.begin(), failed.end());
  // A publish killed inside a batch left the new pages of it that were not yet renamed beside
  // their pages, each of them in the journal.
  RemoveLeftTemps(realRoot, journaled);
  try {
    WriteUndo(file, failed);
    // The journal undone, a kept one of its failures is the undo file now.
    if (report.interrupted && !failed.empty() && std::rename(file.c_str(), (menuPath + "/" + kUndoFile).c_str()) != 0)
      throw std::runtime_error(modSiteWalk::SystemReason(errno));
  } catch (const std::exception& ex) {
    report.outcome = Outcome::Failed(FailureText("update the undo file.", ex.what()));
  }
  if (Outcome menu = RestoreMenuFolder(root, menuPath, menuFolder, entries.value, *lock.value); !menu && report.outcome)
    report.outcome = menu;
  return report;
}

const char* OutcomeWord(PageOutcome outcome, bool dryRun) {
  switch (outcome) {
  case PageOutcome::Changed: return dryRun ? "would change" : "changed";
  case PageOutcome::Inserted: return dryRun ? "would insert" : "inserted";
  case PageOutcome::Unchanged: return "unchanged";
  case PageOutcome::NoMarkers: return "no markers";
  case PageOutcome::LeftAlone: return "left alone";
  case PageOutcome::Failed: return "failed";
  }
  return "";
}

} // namespace modPublish
