#pragma once
#include "core/base/Outcome.h"
#include "core/model/clsItem.h"
#include "core/publish/clsSiteMenu.h"

#include <cstdint>
#include <memory>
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
  enum class Where { Nowhere, AfterId, BodyStart };
  Where where = Where::Nowhere;
  std::string id; // with AfterId
};

struct Options {
  std::string menuFolder = "menu"; // relative to the site's folder, "/" separated
  Insert insert;
  bool dryRun = false; // find out what would change, and change nothing
};

enum class PageOutcome {
  Changed,   // the menu between the page's markers is (or would be) replaced
  Inserted,  // markers with the menu are (or would be) inserted
  Unchanged, // the page carries this menu already and is not written
  NoMarkers, // the page has no markers and none are inserted
  LeftAlone, // left as it is, for the reason given
  Failed,    // could not be read or written, for the reason given
};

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
  size_t Count(PageOutcome outcome) const;
};

// What the undo file keeps of one page: the text between its markers before the publish
// (before), or with inserted nothing before, since the publish inserted the markers and the menu
// themselves; and of what the publish wrote there (between the markers, or the markers with the
// menu) only its length and digest, enough to tell whether the page still carries it. The
// written text itself is not kept: it is the larger part, and Undo never needs it back.
struct UndoEntry {
  bool inserted = false;
  std::string page;
  std::string before;
  size_t afterSize = 0;
  uint64_t afterDigest = 0;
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
  std::string file;    // what is written: the page, through a link to the page of the site it names
  std::string written; // the page's new bytes, when it changes
  UndoEntry undo;      // what Undo needs of it then
  bool Changes() const { return report.outcome == PageOutcome::Changed || report.outcome == PageOutcome::Inserted; }
};

// What a publish makes of a site, decided without writing anything: the folders checked, the menu
// folder's tree, the pages the walk left alone, and the pages to publish into, each planned when
// it is read, so that a site of thousands of pages is never held whole.
struct Plan {
  Outcome outcome; // failed: nothing can be published, for the reason given
  std::string root, realRoot, menuFolder;
  Insert insert;
  std::shared_ptr<const clsSiteMenu> menu; // each page's menu
  ItemPtr menuTree;                        // the script data of the menu folder
  std::vector<PageReport> walked;          // left alone or failed by the walk, in its order
  std::vector<PageFile> pages;             // then these, in the order of the site's folders
  std::unordered_set<std::string> own;     // the real paths of the pages published as themselves

  // Reads the page and says what it becomes; writes nothing.
  PagePlan PlanPage(const PageFile& page) const;
};

Plan PlanPublish(const clsItem& base, const std::string& siteFolder, const Options& options);
// What the plan would change, every page read and nothing written: the dry run.
Report Check(const Plan& plan);
// Writes what the plan says: the menu folder with the menu's files, every page that changes and
// the undo file.
Report Apply(const Plan& plan);

// Plans and applies, or with dryRun only checks.
Report Publish(const clsItem& base, const std::string& siteFolder, const Options& options);

// One line that counts what a publish did or, with dryRun, would do.
std::string Summary(const Report& report, bool dryRun);

// The same for an undo.
std::string UndoSummary(const Report& report);

// The file in the menu folder that keeps what the last publish replaced, for Undo.
inline constexpr const char* kUndoFile = "last-publish.undo";

// Puts back what the last publish into the site replaced, in every page whose menu is still the
// one it wrote (Changed: put back; Unchanged: already so; LeftAlone: changed since, kept).
// Afterwards the undo file is gone, unless pages failed: it then keeps those, to try again.
Report UndoLastPublish(const std::string& siteFolder, std::string_view menuFolder = "menu");
// Whether the site holds a publish to undo.
bool CanUndo(const std::string& siteFolder, std::string_view menuFolder = "menu");

// name as the menu folder, a trailing "/" taken off; failed, saying why, unless it is relative,
// inside the site, without "." or ".." or empty parts.
Made<std::string> ValidMenuFolder(std::string_view name);

// The digest an undo file keeps of a written text.
uint64_t Digest(std::string_view text);
std::string UndoText(const std::vector<UndoEntry>& entries);
// Reads an undo file's bytes; fails, saying why, for anything but what UndoText writes.
Made<std::vector<UndoEntry>> ReadUndoText(std::string_view text);

} // namespace modPublish
