#pragma once
#include "core/model/clsItem.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A tree's menu as each page of a site carries it between its markers: the script tags of the
// menu folder, addressed from the page, and the list of links for visitors without scripts, with
// the page's own entry marked and the branches open that the drawn menu opens there.
//
// The tree's links are read as the site's own addresses, relative to the site's root folder (as
// a tree made from the site's folder writes them); the script data in the menu folder carries
// them relative to that folder, where the runtime reads them, and each page's list relative to
// the page. Built once per publish, so that each page costs little more than its bytes.
class clsSiteMenu {
public:
  // menuFolder: the folder of the menu's files, relative to the site's root and "/" separated.
  clsSiteMenu(const clsItem& base, std::string_view menuFolder);

  // The text between the markers for the page at page (relative to the site's root, "/"
  // separated, the file's own bytes), with the page's line break. Plain ASCII: it reads the same
  // in any character set a page is written in.
  std::string Text(std::string_view page, std::string_view lineBreak) const;

  // The trail of the page: a list of the links to its entry's branches, from the top of the tree
  // (a branch without a link as its name), ending in the entry itself marked as the page; empty
  // for a page no item links to. With data, also the trail as schema.org BreadcrumbList data,
  // its addresses from siteAddress (ending in "/") when one is given, else as the links read
  // from the page.
  std::string Trail(std::string_view page, std::string_view lineBreak, bool data, std::string_view siteAddress) const;
  // Links to the pages before and after the page's entry in the tree's reading order, among the
  // items that lead to pages of the site (see LinkSitePages); nothing for a side without one.
  std::string Pager(std::string_view page, std::string_view lineBreak) const;

  // Tells the menu which pages the site has (relative to its root, "/" separated), so that each
  // item knows the page it leads to, and each page's list the branches that no page shows as
  // its own entry. Until then every item leading into the site is taken to lead to a page.
  void LinkSitePages(const std::vector<std::string>& pages);
  // An item leading to a page of the site, once for each page, in the tree's order: the page
  // and the item's address of it, from the site's root, as the site path of its link.
  struct LinkedPage {
    std::string page, address;
  };
  std::vector<LinkedPage> LinkedPages() const;

  // The page's own entry: its place in the tree's order of published items, or npos when no item
  // links to the page. The runtime marks the same item current, by the same match.
  static constexpr size_t npos = static_cast<size_t>(-1);
  size_t Current(std::string_view page) const;
  // The name of an entry as the list shows it, UTF-8.
  const std::string& Name(size_t entry) const { return nodes_[entry].display; }

  // The tree as the menu folder's script data carries it: its site links relative to the menu
  // folder, and opened at the page it stands in, which is what a published page needs. inFlow:
  // drawn in the flow of the element that holds the markers, whatever the tree's placement, and
  // without the tree's Left and Top, which place a menu on a page of its own; else at them.
  static ItemPtr MenuTree(const clsItem& base, std::string_view menuFolder, bool inFlow = true);

  // The style sheet beside the menu's scripts that every published page links: the menu's
  // container keeps its room in a flex or grid row of the site's, instead of being squeezed
  // until its text runs into the next column. The Classic menu is as wide as its widest row, and
  // its rows never wrap: in an element narrower than that it scrolls inside its own box. The
  // Site look's rows wrap, so its menu keeps a sensible least width. It also lays out the trail
  // and the pager plainly, for a site that does not style them itself.
  static constexpr const char* kPlaceFile = "place.css";
  static std::string PlaceCss(bool siteLook);

  // The page of the site a link leads to, as a browser resolves it from the site's root, with
  // "." and ".." taken out and the characters a browser escapes in an address escaped; a link
  // to a folder ends with "/" (the root folder is "/"). Empty when the link leads to no page of
  // the site by its path alone: empty, a place on a page, with a scheme, or with a query.
  static std::string SitePath(std::string_view link);
  // A page's path on disk (relative to the site's root, "/" separated) in the same form.
  static std::string PagePath(std::string_view relative);
  // Whether the runtime reads a link relative to the menu folder: not empty, without a scheme,
  // not from the root and not a place on the page.
  static bool IsRelative(std::string_view link);

private:
  // The list of links, for the page whose entry is current (npos: none), its site links reached
  // through up.
  void AppendList(std::string& s, std::string_view up, size_t current, std::string_view lineBreak) const;

  struct Node {
    size_t parent;       // npos at the top
    bool hasSubs = false;
    bool opened = false; // shown open by the tree itself
    bool relative = false;
    std::string link;    // escaped; empty for an item without a link
    std::string rest;    // after the link's closing quote (attributes, name, end of the link)
    size_t nameAt = 0;   // where the name starts in rest
    std::string plain;   // the item without a link
    std::string display;
    std::string sitePath; // the page of the site the link leads to, as SitePath gives it
    size_t page = npos;   // in sitePages_
    bool ownPage = false; // some page of the site shows it as its own entry
  };
  // The link of the entry as the page at up reads it: "<a href=\"...\"", its end not written.
  void AppendLinkStart(std::string& s, const Node& n, std::string_view up) const;
  std::vector<std::string> sitePages_;
  std::vector<Node> nodes_; // every published item, in the tree's order
  std::unordered_map<std::string, size_t> byPath_; // the first item leading to each page
  std::string menuFolder_;  // escaped as a link
  bool staticView_ = false;
  bool siteLook_ = false; // the page's own entry also shows it is, in strong type
};
