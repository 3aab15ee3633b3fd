#include "core/publish/clsSiteMenu.h"

#include "core/import/modSiteFolder.h"
#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"
#include "core/web/modMenuList.h"
#include "core/web/modPage.h"
#include "core/web/modScript.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The bytes of one path segment as a browser writes them in an address: controls, spaces,
// characters outside ASCII (as UTF-8) and the few that would end or confuse the path escaped;
// escapes already there kept as written, unless the name is a file's own (escape is set).
void AppendSegment(std::string& out, std::string_view utf8, bool escapePercent) {
  for (unsigned char c : utf8) {
    // A percent sign is escaped only for file names: the file 50%.html becomes 50%25.html, while a
    // %20 already in a link stays as it is.
    bool escape = c <= 0x20 || c >= 0x7F || std::strchr("\"#<>?`{}", c) != nullptr || (escapePercent && c == '%');
    if (!escape) {
      out += static_cast<char>(c);
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

// The forms must be given in lower case, since only the segment is folded: %2E matches the form
// %2e.
bool SegmentIs(std::string_view segment, std::initializer_list<std::string_view> forms) {
  for (std::string_view form : forms) {
    if (form.size() != segment.size()) continue;
    bool same = true;
    for (size_t i = 0; i < form.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(segment[i])) == form[i];
    if (same) return true;
  }
  return false;
}

// "../" once for each folder of a "/" separated path below the root.
std::string UpFrom(std::string_view folder) {
  std::string up;
  if (folder.empty()) return up;
  // A non-empty folder is one level deep before any slash is counted: docs gives ../ and docs/en
  // gives ../../.
  up = "../";
  for (char c : folder)
    if (c == '/') up += "../";
  return up;
}

std::string FolderOfPage(std::string_view page) {
  size_t slash = page.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(page.substr(0, slash));
}

// The comparison is exact, so Index.html does not count as an index page.
bool IsIndexName(std::string_view name) {
  for (std::string_view index : {"index.html", "index.htm", "default.htm", "default.html", "index.shtml", "index.php"})
    if (name == index) return true;
  return false;
}

// A site path as one spelling, whichever way it was escaped: New from Site escapes "&", "[" or
// "\" in a file's name where a browser keeps them, so escapes are undone (but for "/", which
// would split a name) and the name escaped again by one rule.
std::string MatchKey(std::string_view path) {
  std::string plain;
  plain.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    int high = i + 2 < path.size() && path[i] == '%' ? modCommon::HexDigit(path[i + 1]) : -1;
    int low = high >= 0 ? modCommon::HexDigit(path[i + 2]) : -1;
    if (low >= 0 && !(high == 2 && low == 15)) {
      plain += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      plain += path[i];
    }
  }
  return clsSiteMenu::PagePath(plain);
}

std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) modCodePage::AppendUtf8(out, c);
  return out;
}

} // namespace

bool clsSiteMenu::IsRelative(std::string_view link) {
  if (link.empty() || link[0] == '/' || link[0] == '#') return false;
  if (!std::isalpha(static_cast<unsigned char>(link[0]))) return true;
  // A colon marks a scheme only while the characters before it could belong to one: mailto:x is
  // refused, but in a/b:c the slash comes first and the link is relative.
  for (char c : link.substr(1)) {
    if (c == ':') return false;
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '.' && c != '-') return true;
  }
  return true;
}

// For example, docs/../a b.html#top loses its fragment, drops docs at the .. segment and comes out
// as a%20b.html.
std::string clsSiteMenu::SitePath(std::string_view link) {
  // A link is document text: Windows-1252 bytes, a character outside them escaped as UTF-8.
  std::string text;
  for (unsigned char c : link) modCodePage::AppendUtf8(text, modCodePage::CharOf(c));
  if (size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
  for (char& c : text)
    if (c == '\\') c = '/';
  // Backslashes are turned before this test, so a link starting with two of them is also seen as
  // leading to another host. The fragment is already cut, so a question mark inside it does not
  // count as a query.
  if (text.empty() || text.find('?') != std::string::npos || text.rfind("//", 0) == 0) return {};
  if (!IsRelative(text) && text[0] != '/') return {};
  std::vector<std::string> segments;
  // Set when the last segment is . or .., which names a folder: a/.. comes out as /.
  bool folder = false;
  size_t start = text[0] == '/' ? 1 : 0;
  while (true) {
    size_t slash = text.find('/', start);
    std::string_view segment = std::string_view(text).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    bool last = slash == std::string::npos;
    folder = false;
    if (SegmentIs(segment, {".", "%2e"})) {
      folder = last;
    } else if (SegmentIs(segment, {"..", ".%2e", "%2e.", "%2e%2e"})) {
      // At the root there is nothing left to drop, so surplus .. segments are ignored.
      if (!segments.empty()) segments.pop_back();
      folder = last;
    } else {
      std::string escaped;
      AppendSegment(escaped, segment, false);
      segments.push_back(std::move(escaped));
    }
    if (last) break;
    start = slash + 1;
  }
  // "a/" ends in an empty segment: a folder.
  if (!folder && !segments.empty() && segments.back().empty()) {
    segments.pop_back();
    folder = true;
  }
  std::string path;
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i) path += '/';
    path += segments[i];
  }
  if (folder) path += '/';
  return path.empty() ? std::string() : path;
}

std::string clsSiteMenu::PagePath(std::string_view relative) {
  std::string path;
  size_t start = 0;
  while (true) {
    size_t slash = relative.find('/', start);
    AppendSegment(path, relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start), true);
    if (slash == std::string_view::npos) break;
    path += '/';
    start = slash + 1;
  }
  return path;
}

namespace {
void SetOrAdd(clsItem& item, std::string_view name, std::string_view value) {
  if (item.Props().Exists(name)) item.setValue(name, value);
  else item.Props().Add(name, std::string(value));
}
} // namespace

std::string clsSiteMenu::PlaceCss(bool siteLook) {
  // The trail on one line, its steps parted by a slash, and the pager's two links at either
  // end: in :where(), which weighs nothing against the site's own rules.
  return std::string(siteLook ? "#tree{flex:0 1 auto;min-width:min(14em,100%);box-sizing:border-box}\n"
                              : "#tree{flex:none;max-width:100%;overflow-x:auto}\n") +
         ":where(.bw-trail) ol{display:flex;flex-wrap:wrap;list-style:none;margin:0;padding:0}\n"
         ":where(.bw-trail) li+li::before{content:\"/\" / \"\";padding:0 .5em;opacity:.6}\n"
         ":where(.bw-pager){display:flex;justify-content:space-between;gap:1em}\n"
         ":where(.bw-pager) .bw-next{margin-left:auto}\n"
         ":where(.bw-pager) .bw-prev::before{content:\"\\2190\\a0\" / \"\"}\n"
         ":where(.bw-pager) .bw-next::after{content:\"\\a0\\2192\" / \"\"}\n";
}

ItemPtr clsSiteMenu::MenuTree(const clsItem& base, std::string_view menuFolder, bool inFlow) {
  ItemPtr tree = NewItem();
  tree->setXMLText(base.XMLText());
  std::string up = UpFrom(menuFolder);
  std::vector<clsItem*> pending{tree.get()};
  while (!pending.empty()) {
    clsItem* item = pending.back();
    pending.pop_back();
    for (const ItemPtr& sub : item->SubItems()) pending.push_back(sub.get());
    if (item == tree.get() || !item->Props().Exists(PropNames::LinkURL)) continue;
    std::string link = item->Text(PropNames::LinkURL);
    if (IsRelative(link)) item->setValue(PropNames::LinkURL, std::string_view(up + link));
  }
  if (tree->Props().Exists(PropNames::OpenAtPage)) tree->setValue(PropNames::OpenAtPage, true);
  else tree->Props().Add(PropNames::OpenAtPage, "True");
  SetOrAdd(*tree, PropNames::Placement, inFlow ? "Flow" : "Page");
  if (inFlow) {
    SetOrAdd(*tree, PropNames::Left, "0");
    SetOrAdd(*tree, PropNames::Top, "0");
  }
  return tree;
}

clsSiteMenu::clsSiteMenu(const clsItem& base, std::string_view menuFolder)
    : menuFolder_(modSiteFolder::EscapePath(menuFolder)) {
  staticView_ = base.Props().Exists(PropNames::StaticView) && base.Bool(PropNames::StaticView);
  siteLook_ = modScript::SiteLook(base);
  // Pre-order with an explicit stack, as the list is written; top-level templates are left out,
  // as the script data leaves them out.
  struct Frame {
    const clsItem* item;
    size_t parent;
    size_t pos;
  };
  std::vector<Frame> pending;
  std::vector<const clsItem*> top;
  for (const ItemPtr& item : base.SubItems())
    if (!item->IsTemplate()) top.push_back(item.get());
  for (size_t i = top.size(); i-- > 0;) pending.push_back({top[i], npos, i + 1});
  while (!pending.empty()) {
    Frame f = pending.back();
    pending.pop_back();
    const clsItem& item = *f.item;
    modMenuList::ListEntry e = modMenuList::Entry(item, base, f.pos);
    Node node;
    node.parent = f.parent;
    node.hasSubs = !item.SubItems().empty();
    node.opened = node.hasSubs && item.Bool(PropNames::Opened);
    node.display = Utf8Of(modMenuList::Naming(item, f.pos).name);
    if (e.link.empty()) {
      node.plain = e.attrs.empty() ? e.name : "<span" + e.attrs + ">" + e.name + "</span>";
    } else {
      std::string link = item.Text(PropNames::LinkURL);
      node.relative = IsRelative(link);
      node.link = std::move(e.link);
      node.rest = e.attrs + ">" + e.name + "</a>";
      node.nameAt = e.attrs.size() + 1;
      std::string path = SitePath(link);
      // The first one stays; until the site's pages are known, its link is taken for a page.
      if (!path.empty()) node.ownPage = byPath_.emplace(MatchKey(path), nodes_.size()).second;
      node.sitePath = std::move(path);
    }
    size_t index = nodes_.size();
    nodes_.push_back(std::move(node));
    const auto& subs = item.SubItems();
    for (size_t i = subs.size(); i-- > 0;) pending.push_back({subs[i].get(), index, i + 1});
  }
}

size_t clsSiteMenu::Current(std::string_view page) const {
  size_t found = npos;
  auto look = [&](const std::string& path) {
    auto it = byPath_.find(path);
    if (it != byPath_.end() && it->second < found) found = it->second;
  };
  look(MatchKey(PagePath(page)));
  // An index page is also what a link to its folder leads to.
  size_t slash = page.rfind('/');
  if (IsIndexName(page.substr(slash == std::string_view::npos ? 0 : slash + 1)))
    look(MatchKey(PagePath(FolderOfPage(page)) + "/"));
  return found;
}

void clsSiteMenu::LinkSitePages(const std::vector<std::string>& pages) {
  sitePages_ = pages;
  std::unordered_map<std::string, size_t> byKey;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string& page = pages[i];
    byKey.emplace(MatchKey(PagePath(page)), i);
    size_t slash = page.rfind('/');
    if (IsIndexName(std::string_view(page).substr(slash == std::string::npos ? 0 : slash + 1)))
      byKey.emplace(MatchKey(PagePath(FolderOfPage(page)) + "/"), i);
  }
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    auto it = n.sitePath.empty() ? byKey.end() : byKey.find(MatchKey(n.sitePath));
    n.page = it == byKey.end() ? npos : it->second;
    // Of several items leading to one page, the page shows the first as its own.
    n.ownPage = n.page != npos && Current(sitePages_[n.page]) == i;
  }
}

std::vector<clsSiteMenu::LinkedPage> clsSiteMenu::LinkedPages() const {
  std::vector<LinkedPage> out;
  std::vector<char> listed(sitePages_.size(), 0);
  for (const Node& n : nodes_) {
    if (n.page == npos || listed[n.page]) continue;
    listed[n.page] = 1;
    out.push_back({sitePages_[n.page], n.sitePath == "/" ? std::string() : n.sitePath});
  }
  return out;
}

void clsSiteMenu::AppendLinkStart(std::string& s, const Node& n, std::string_view up) const {
  s += "<a href=\"";
  if (n.relative) s += up;
  s += n.link;
  s += '"';
}

namespace {

// Text as a JSON string in plain ASCII that a script element cannot end early: quotes and
// backslashes escaped, and "<", ">" and "&" too, so that neither "</script>" nor "<!--" in a
// name is markup; characters outside ASCII as \u escapes of UTF-16.
void AppendJsonString(std::string& s, std::string_view utf8) {
  auto unit = [&](unsigned u) {
    s += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(u >> shift) & 15];
  };
  s += '"';
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      ++i;
      if (c == '"' || c == '\\') s += '\\', s += static_cast<char>(c);
      else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) unit(c);
      else s += static_cast<char>(c);
      continue;
    }
    // The names are UTF-8 the menu made itself; a byte that starts no sequence stands for itself.
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + length > utf8.size()) length = 1;
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code >= 0x10000) {
      code -= 0x10000;
      unit(0xD800 + static_cast<unsigned>(code >> 10));
      unit(0xDC00 + static_cast<unsigned>(code & 0x3FF));
    } else {
      unit(static_cast<unsigned>(code));
    }
  }
  s += '"';
}

} // namespace

std::string clsSiteMenu::Trail(std::string_view page, std::string_view lineBreak, bool data, std::string_view siteAddress) const {
  const size_t current = Current(page);
  if (current == npos) return {};
  std::vector<size_t> way;
  for (size_t i = current; i != npos; i = nodes_[i].parent) way.push_back(i);
  std::reverse(way.begin(), way.end());
  const std::string up = UpFrom(FolderOfPage(page));
  std::string s;
  s += lineBreak;
  s += "<nav class=\"bw-trail\" aria-label=\"Breadcrumb\">";
  s += lineBreak;
  s += "<ol>";
  s += lineBreak;
  for (size_t i : way) {
    const Node& n = nodes_[i];
    s += "<li>";
    if (n.link.empty()) {
      s += n.plain.rfind("<span", 0) == 0 ? n.plain : "<span>" + n.plain + "</span>";
    } else {
      AppendLinkStart(s, n, up);
      if (i == current) s += " aria-current=\"page\"";
      s += n.rest;
    }
    s += "</li>";
    s += lineBreak;
  }
  s += "</ol>";
  s += lineBreak;
  s += "</nav>";
  s += lineBreak;
  if (!data) return s;
  s += "<script type=\"application/ld+json\">";
  s += lineBreak;
  s += "{\"@context\":\"https://schema.org\",\"@type\":\"BreadcrumbList\",\"itemListElement\":[";
  for (size_t k = 0; k < way.size(); ++k) {
    const Node& n = nodes_[way[k]];
    if (k) s += ',';
    s += lineBreak;
    s += "{\"@type\":\"ListItem\",\"position\":" + std::to_string(k + 1) + ",\"name\":";
    AppendJsonString(s, n.display);
    // The address of a page of the site: from the site's address, or as the page reads it.
    if (!n.sitePath.empty()) {
      const std::string_view path = n.sitePath == "/" ? std::string_view() : std::string_view(n.sitePath);
      std::string address = !siteAddress.empty() ? std::string(siteAddress) + std::string(path)
                            : up.empty() && path.empty() ? std::string("./")
                                                         : up + std::string(path);
      s += ",\"item\":";
      AppendJsonString(s, address);
    }
    s += '}';
  }
  s += "]}";
  s += lineBreak;
  s += "</script>";
  s += lineBreak;
  return s;
}

std::string clsSiteMenu::Pager(std::string_view page, std::string_view lineBreak) const {
  const size_t current = Current(page);
  if (current == npos) return {};
  const size_t own = nodes_[current].page;
  auto leads = [&](size_t i) { return nodes_[i].page != npos && (own == npos || nodes_[i].page != own); };
  size_t prev = npos, next = npos;
  for (size_t i = current; i-- > 0;)
    if (leads(i)) {
      prev = i;
      break;
    }
  for (size_t i = current + 1; i < nodes_.size(); ++i)
    if (leads(i)) {
      next = i;
      break;
    }
  if (prev == npos && next == npos) return {};
  const std::string up = UpFrom(FolderOfPage(page));
  std::string s;
  s += lineBreak;
  s += "<nav class=\"bw-pager\" aria-label=\"Previous and next page\">";
  s += lineBreak;
  auto side = [&](size_t i, const char* rel) {
    if (i == npos) return;
    AppendLinkStart(s, nodes_[i], up);
    s += " rel=\"";
    s += rel;
    s += "\" class=\"bw-";
    s += rel;
    s += '"';
    s += nodes_[i].rest;
    s += lineBreak;
  };
  side(prev, "prev");
  side(next, "next");
  s += "</nav>";
  s += lineBreak;
  return s;
}

std::string clsSiteMenu::Text(std::string_view page, std::string_view lineBreak) const {
  const std::string up = UpFrom(FolderOfPage(page));
  std::string s;
  s.reserve(nodes_.size() * 96 + 512);
  // A tag that names a file of the menu folder, addressed from the page.
  auto menuFile = [&](const char* before, const char* file, std::string_view after) {
    s += before;
    s += up;
    s += menuFolder_;
    s += '/';
    s += file;
    s += after;
    s += lineBreak;
  };
  const std::string scriptEnd = std::string("\" charset=\"") + modPage::kCharset + "\"></script>";
  auto script = [&](const char* file) { menuFile("<script src=\"", file, scriptEnd); };
  auto sheet = [&](const char* file) { menuFile("<link rel=\"stylesheet\" href=\"", file, "\">"); };
  s += lineBreak;
  script("head.js");
  script("custom.js");
  sheet(kPlaceFile);
  if (!nodes_.empty()) {
    // In the Site look the list stands in the page, styled as the menu draws it over it.
    if (siteLook_) sheet(modMenuList::kSiteListFile);
    s += siteLook_ ? "<div id=\"tree\" class=\"bw-static\">" : "<noscript>";
    s += lineBreak;
    AppendList(s, up, Current(page), lineBreak);
    s += siteLook_ ? "</div>" : "</noscript>";
    s += lineBreak;
  }
  script("body.js");
  return s;
}

void clsSiteMenu::AppendList(std::string& s, std::string_view up, size_t current, std::string_view lineBreak) const {
  std::vector<char> onPath(nodes_.size(), 0);
  if (current != npos)
    for (size_t p = nodes_[current].parent; p != npos; p = nodes_[p].parent) onPath[p] = 1;
  auto line = [&](const char* text) {
    s += text;
    s += lineBreak;
  };
  line("<ul>");
  // Each branch listed with its items is a details element, open as the drawn menu shows it on
  // this page; the closed ones still hold their links, for crawlers and for visitors who open them.
  std::vector<size_t> open; // the branches whose lists are not yet closed
  auto close = [&] {
    open.pop_back();
    line("</ul>");
    line("</details></li>");
  };
  // Each page lists a part of the tree, so that a tree of hundreds of pages does not weigh on
  // every one of them: the top level, the branches on the way to the page open with the page's
  // own items, and the items of every branch among these that no page shows as its own entry:
  // one without a link, leading out of the site or to a file that is no page of it, or a second
  // item leading to a page. Every page is still reached from every other: a branch's items from
  // its page.
  // In the Site look the list also holds every row the menu draws open over it, so that the
  // menu appearing moves nothing.
  std::vector<char> expanded(nodes_.size(), 0);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    if (n.parent != npos && !expanded[n.parent]) continue;
    const bool drawnOpen = siteLook_ && (staticView_ || n.opened);
    expanded[i] = n.hasSubs && (onPath[i] || i == current || !n.ownPage || drawnOpen);
    while (!open.empty() && open.back() != n.parent) close();
    s += siteLook_ && onPath[i] ? "<li class=\"bw-ancestor\">" : "<li>";
    if (expanded[i]) s += staticView_ || n.opened || onPath[i] ? "<details open><summary>" : "<details><summary>";
    if (n.link.empty()) {
      // The Site look's rows are elements of their own, as the menu draws them.
      const bool bare = siteLook_ && n.plain.rfind("<span", 0) != 0;
      if (bare) s += "<span>";
      s += n.plain;
      if (bare) s += "</span>";
    } else {
      AppendLinkStart(s, n, up);
      if (i == current) s += " aria-current=\"page\"";
      if (i == current && siteLook_) {
        s.append(n.rest, 0, n.nameAt);
        s += "<strong>";
        s.append(n.rest, n.nameAt, n.rest.size() - n.nameAt - 4); // without "</a>"
        s += "</strong></a>";
      } else {
        s += n.rest;
      }
    }
    if (!expanded[i]) {
      line("</li>");
      continue;
    }
    line("</summary>");
    line("<ul>");
    open.push_back(i);
  }
  while (!open.empty()) close();
  line("</ul>");
}
