#pragma once
#include "core/model/clsItem.h"

#include <cstdint>
#include <string>
#include <string_view>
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

enum class Outcome {
  Changed,   // the menu between the page's markers is (or would be) replaced
  Inserted,  // markers with the menu are (or would be) inserted
  Unchanged, // the page carries this menu already and is not written
  NoMarkers, // the page has no markers and none are inserted
  LeftAlone, // left as it is, for the reason given
  Failed,    // could not be read or written, for the reason given
};

// How a page fares, in lower-case words: "changed", or "would change" in a dry run.
const char* OutcomeWord(Outcome outcome, bool dryRun);

struct PageReport {
  std::string page; // relative to the site's folder, "/" separated, the file name's own bytes
  Outcome outcome;
  std::string how;  // what changes, or why nothing does
};

struct Report {
  // False when nothing could be published at all (no site folder, a menu folder outside it,
  // the menu's files not written); error says why.
  bool ok = false;
  std::string error;
  std::vector<PageReport> pages; // every page of the site, in the order of its folders
  size_t Count(Outcome outcome) const;
};

// Publishes base into the site below siteFolder. With dryRun nothing is written, the menu's
// files included.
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

// Whether name may be the menu folder: relative, inside the site, without "." or ".." or empty
// parts. A trailing "/" is allowed and taken off.
bool ValidMenuFolder(std::string& name, std::string& reason);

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
// The digest an undo file keeps of a written text.
uint64_t Digest(std::string_view text);
std::string UndoText(const std::vector<UndoEntry>& entries);
// Reads an undo file's bytes: false, with reason, for anything but what UndoText writes.
bool ReadUndoText(std::string_view text, std::vector<UndoEntry>& entries, std::string& reason);

} // namespace modPublish
