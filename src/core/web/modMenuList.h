#pragma once
#include "core/model/clsItem.h"

#include <string>

// The menu as plain HTML: nested lists of real links, for visitors and crawlers without
// JavaScript. It names every item as the drawn menu names it, so that both read alike.
namespace modMenuList {

enum class NameFrom { Text, Picture, Tip, Label };

// The name an item goes by: its text as it reads, else what its picture shows (the picture's
// file name made readable), else its tool tip, else its bullet's file name made readable, else
// its link's; "Item " and pos (its place among its siblings, from 1) when all are empty.
struct ItemName {
  std::u32string name;
  NameFrom from;
};
ItemName Naming(const clsItem& item, size_t pos);

// A file name made readable: without folder, query and extension, its escapes decoded, and
// "_" and "-" read as spaces ("site_map.gif" reads "site map").
std::u32string Readable(std::string_view address);

// One item of the list in its parts, for lists that differ from page to page only in where
// their links start from and which entry is the page's own. link is the item's address escaped
// (empty for an item without a link); attrs its target and title attributes, each with its
// leading space (the title alone without a link); name its name escaped.
struct ListEntry {
  std::string link;
  std::string attrs;
  std::string name;
};
ListEntry Entry(const clsItem& item, const clsItem& base, size_t pos);

// Every published item of the tree in its order as nested lists (ul, li), an item with a link as
// a link with its target, one without as its name, with the tool tip as title; inside a
// noscript element, so that a browser running scripts shows only the drawn menu. Empty for a
// tree without items. Lines end with CR LF.
std::string MenuList(const clsItem& base);

// The style sheet (site.css, beside the menu's scripts) of the list of a published page in the
// Site look, which stands in the page itself, not only for visitors without scripts: it lays the
// list out in rows as high and as wide as the rows the menu then draws over it, so that the
// menu appearing moves nothing, however late its scripts run. Its branches are details elements
// that open without scripts.
inline constexpr const char* kSiteListFile = "site.css";
std::string SiteListCss();

} // namespace modMenuList
