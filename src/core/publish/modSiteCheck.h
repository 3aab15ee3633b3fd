#pragma once
#include "core/base/Outcome.h"
#include "core/import/ImportNode.h"
#include "core/model/clsItem.h"

#include <string>
#include <string_view>
#include <vector>

// A site and its tree read side by side: items whose links lead to no file of the site, pages
// that no item links to, links that lead nowhere or out of the site, two items leading to one
// page, and pages that cannot carry the menu. Only reads; links out of the site are listed, never
// fetched.
namespace modSiteCheck {

enum class FindingKind {
  Broken,      // an item's link leads to no file of the site
  Orphan,      // a page of the site that no item links to
  Placeholder, // an item's link leads nowhere ("#", "javascript:")
  Duplicate,   // an item links to the page an item before it links to
  NoMarkers,   // a page without the menu's markers, or with broken ones
  External,    // an item's link leads out of the site: not checked
  Unreadable,  // a page that cannot be read
};

struct Finding {
  FindingKind kind;
  // An item's finding: its path in the tree, its ancestors' names and its own joined by " › "
  // (UTF-8), its key and its link as the tree holds it. Empty for a page's finding.
  std::string item, key, link;
  // The page or file it concerns, from the site's root, "/" separated, the file name's own
  // bytes: the page, or the file a broken link names.
  std::string page;
  std::string how; // what is wrong, in the program's words
};

struct Options {
  std::vector<std::string> exclude;  // patterns of files and folders left out, as the import takes them
  // The menu's folder a publish writes, whose pages are the menu's own; a folder that holds a
  // published or exported menu is left out whatever its name, so a site's own "menu" of pages
  // is checked unless it is named here.
  std::string menuFolder;
};

struct Report {
  Outcome outcome; // failed when the site's folder cannot be read
  std::vector<Finding> findings; // by kind in the order above; in each, in the tree's or the site's order
  size_t pages = 0; // the pages checked, those left out not counted
  size_t links = 0; // the items with a link
  size_t Count(FindingKind kind) const;
  // Whether a link is broken or a page orphaned: what stops a site's build with --strict.
  bool Fails() const { return Count(FindingKind::Broken) + Count(FindingKind::Orphan) > 0; }
};

// Where a link of the tree leads, read as publish reads it: from the site's root, its query and
// its place on the page taken off, its escapes decoded.
struct Target {
  enum class Kind { None, Placeholder, External, Site };
  Kind kind = Kind::None; // None: the item has no link
  std::string path;       // Site: the file's path from the root, its bytes; a folder's ends with "/", the root is "/"
  bool place = false;     // Site: the link names a place on the page ("#part")
};
Target ResolveLink(std::string_view link);

// Checks the tree's links against the site in siteFolder and the site's pages against the tree.
// Pages the import leaves out (hidden, excluded, fragments, redirect stubs, exported menus) and
// the menu folder's are no orphans; folder links are not followed.
Report CheckSite(const clsItem& base, const std::string& siteFolder, const Options& options = {});

// The pages (from the site's root, as a check names them) as entries for the menu, in their
// order, each titled as New from Site titles it: by its title (else its first heading, else its
// file name), less the text every page's title in the site shares. Fails, saying why, when the
// site's folder cannot be read.
ImportResult PageEntries(const std::string& siteFolder, const std::vector<std::string>& pages, const Options& options = {});

// The finding's word, as the first column of its line: "broken", "orphan", "no markers".
const char* KindWord(FindingKind kind);
// One finding as a line: its word, the item's path or the page, and what is wrong.
std::string Line(const Finding& finding);
// What the check found, counted, in one line.
std::string Summary(const Report& report);

} // namespace modSiteCheck
