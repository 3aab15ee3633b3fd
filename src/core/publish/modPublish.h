#pragma once
#include "core/base/Outcome.h"
#include "core/model/clsItem.h"
#include "core/publish/clsSiteMenu.h"
#include "core/publish/modMarkers.h"
#include "core/publish/modMenuFolder.h"
#include "core/publish/modPageDigests.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Publishing a tree's menu into the pages of a site: the menu's files into a folder of the site,
// and into every page that carries the two marker comments, the menu for that page between
// them. Nothing else of a page changes, nothing is written outside the site's folder, a page
// that already carries this menu is not written, and the last publish can be undone.
namespace modPublish {

// Where markers go into the pages that have none.
struct Insert {
  // ContentsOf: as the whole content of the element, which Undo puts back.
  enum class Where { Nowhere, AfterId, BodyStart, ContentsOf };
  Where where = Where::Nowhere;
  std::string id; // with AfterId and ContentsOf
};

struct Options {
  std::string menuFolder = "menu"; // relative to the site's folder, "/" separated
  Insert insert;
  // The menu in the flow of the element that holds the page's markers, whatever the tree's
  // placement; false: at the tree's Left and Top of the page.
  bool inFlow = true;
  bool dryRun = false; // find out what would change, and change nothing
  std::string mediaPath; // the media library the menu's images are copied from
  // How many pages are written together: their entries in the journal, then their new bytes
  // reach the disk at once, then each replaces its page. Each page of a batch holds two files
  // open until it is flushed.
  size_t batchPages = 128;
  // The site's address: with one, publish writes sitemap.xml at the site's root; empty: no
  // sitemap. Not given: the tree's SiteAddress, if it has one.
  std::optional<std::string> siteAddress;
  // Whether each page's trail also carries its schema.org BreadcrumbList data. Not given: the
  // tree's TrailData.
  std::optional<bool> trailData;
  // How many addresses one sitemap file lists before the sitemap becomes an index of files.
  size_t sitemapLimit = 50000;
  // Called after each page written, with the number written so far: where a test puts a fault
  // between two pages.
  std::function<void(size_t)> afterPage;
};

enum class PageOutcome {
  Changed,   // the menu between the page's markers is (or would be) replaced
  Inserted,  // markers with the menu are (or would be) inserted
  Unchanged, // the page carries this menu already and is not written
  NoMarkers, // the page has no markers and none are inserted
  LeftAlone, // left as it is, for the reason given
  Failed,    // could not be read or written, for the reason given
};

// How a sitemap file of an earlier publish that the new sitemap no longer lists fares (Changed).
inline constexpr const char* kSitemapFileRemoved = "removed: the sitemap no longer lists it";

// How a page fares, in lower-case words: "changed", or "would change" in a dry run.
const char* OutcomeWord(PageOutcome outcome, bool dryRun);

struct PageReport {
  std::string page; // relative to the site's folder, "/" separated, the file name's own bytes
  PageOutcome outcome;
  std::string how;  // what changes, or why nothing does
};

struct Report {
  // Failed when nothing could be published at all (no site folder, a menu folder outside it,
  // the menu's files not written), or when what was replaced could not be kept for Undo.
  Outcome outcome;
  std::vector<PageReport> pages; // every page of the site, in the order of its folders
  std::vector<PageReport> siteFiles; // the sitemap's files: written, unchanged, put back
  bool interrupted = false;      // an undo: of a publish that did not finish
  size_t Count(PageOutcome outcome) const;
};

// What the undo file keeps of one page: the text between its markers before the publish
// (before), or with inserted what the markers with the menu took the place of (nothing, unless
// they replaced an element's content); and of what the publish wrote there (between the markers, or the markers with the
// menu) only its length and digest, enough to tell whether the page still carries it. The
// written text itself is not kept: it is the larger part, and Undo never needs it back.
// It also keeps the menu folder as the publish found it: each of its files with its bytes
// (MenuFile), each of its folders (MenuFolder, "." for the menu folder itself), or each level of
// the menu folder that the publish made (MadeFolder, from the site's folder), in page.
// A page's trail and pager are entries of their own (pair), as its menu is: each is put back
// alone. A sitemap file at the site's root is kept with its bytes (SiteFile) or as missing
// (SiteNew), with the length and digest of what the publish wrote there; one of ours that the
// new sitemap no longer lists is kept with its bytes as removed (SiteGone).
struct UndoEntry {
  bool inserted = false;
  std::string page;
  std::string before;
  size_t afterSize = 0;
  uint64_t afterDigest = 0;
  enum class Kind { Page, MenuFile, MenuFolder, MadeFolder, SiteFile, SiteNew, SiteGone };
  Kind kind = Kind::Page;
  modMarkers::Pair pair = modMarkers::Pair::Menu;
  bool SitemapFile() const { return kind == Kind::SiteFile || kind == Kind::SiteNew || kind == Kind::SiteGone; }
};

// A page found in the site, to be read when it is planned.
struct PageFile {
  std::string relative;
  bool link = false;
  std::string real; // a link's target
};

// What a publish makes of one page, decided from its bytes.
struct PagePlan {
  PageReport report;
  std::string file;    // what is read: the page, through a link to the page of the site it names
  std::string inside;  // what is written: that page, from the site's real folder
  std::string written; // the page's new bytes, when it changes
  std::vector<UndoEntry> undo; // what Undo needs of it then: one entry for each pair changed
  // With a sitemap: the digest of the page's own content (outside its markers) and the date
  // that content last changed; read false when the page could not be read.
  bool read = false;
  uint64_t content = 0;
  std::string lastmod;
  bool Changes() const { return report.outcome == PageOutcome::Changed || report.outcome == PageOutcome::Inserted; }
};

// What a publish makes of a site, decided without writing anything: the folders checked, the menu
// folder's tree, the pages the walk left alone, and the pages to publish into, each planned when
// it is read, so that a site of thousands of pages is never held whole.
struct Plan {
  Outcome outcome; // failed: nothing can be published, for the reason given
  std::string root, realRoot, menuFolder, mediaPath;
  Insert insert;
  std::shared_ptr<const clsSiteMenu> menu; // each page's menu
  ItemPtr menuTree;                        // the script data of the menu folder
  std::vector<PageReport> walked;          // left alone or failed by the walk, in its order
  std::vector<PageFile> pages;             // then these, in the order of the site's folders
  std::unordered_set<std::string> own;     // the real paths of the pages published as themselves
  std::string siteAddress;                 // valid, ending in "/"; empty: no sitemap
  bool trailData = false;                  // each trail with its BreadcrumbList data
  size_t sitemapLimit = 50000;
  modPageDigests::Digests digests;         // of the last publish with a sitemap

  // Reads the page and says what it becomes; writes nothing. With bytesRead, also hands back the
  // page's bytes as read; left empty when the page is not read (a link to a page published as
  // itself) or cannot be.
  PagePlan PlanPage(const PageFile& page, std::optional<std::string>* bytesRead = nullptr) const;
};

Plan PlanPublish(const clsItem& base, const std::string& siteFolder, const Options& options);
// What the plan would change, every page read and nothing written: the dry run.
Report Check(const Plan& plan);
// Writes what the plan says: the menu folder with the menu's files, every page that changes and
// the undo file, the journal first. Of options only afterPage counts.
Report Apply(const Plan& plan, const Options& options = {});

// A page of the site as the plan would publish it, shown without writing into the site: into
// folder (made anew), a copy of the site's folders on the way to the page and to the menu folder
// with links to everything else of the site, the page's planned bytes at its place and the menu
// folder's files in theirs, so that the page finds its style sheets, pictures and menu as it
// will. Returns the path of the page there; failed, saying why.
Made<std::string> WritePreview(const Plan& plan, const PageFile& page, const std::string& folder);

// Plans and applies, or with dryRun only checks.
Report Publish(const clsItem& base, const std::string& siteFolder, const Options& options);

// One line that counts what a publish did or, with dryRun, would do.
std::string Summary(const Report& report, bool dryRun);

// The same for an undo.
std::string UndoSummary(const Report& report);

// The file in the menu folder that keeps what the last publish replaced, for Undo.
inline constexpr const char* kUndoFile = modMenuFolder::kUndoFile;

// Puts back what the last publish into the site replaced, in every page whose menu is still the
// one it wrote (Changed: put back; Unchanged: already so; LeftAlone: changed since, kept).
// The menu folder is put back as the publish found it. A publish that did not finish (killed,
// or stopped by a full disk) is undone first, from its journal. Afterwards the undo file is
// gone, unless pages failed: it then keeps those, to try again.
Report UndoLastPublish(const std::string& siteFolder, std::string_view menuFolder = "menu");
// Whether the site holds a publish to undo, finished or not.
bool CanUndo(const std::string& siteFolder, std::string_view menuFolder = "menu");

// name as the menu folder, a trailing "/" taken off; failed, saying why, unless it is relative,
// inside the site, without "." or ".." or empty parts.
Made<std::string> ValidMenuFolder(std::string_view name);

// The digest an undo file keeps of a written text.
uint64_t Digest(std::string_view text);
// With head false, the entries alone, to follow those written before.
std::string UndoText(const std::vector<UndoEntry>& entries, bool head = true);
// Reads an undo file's bytes; fails, saying why, for anything but what UndoText writes (or an
// earlier version wrote that still undoes). The journal of a publish that was killed may end in
// an entry cut short: its page had not been written, and the entry is left out.
Made<std::vector<UndoEntry>> ReadUndoText(std::string_view text, bool journal = false);

} // namespace modPublish
