/*
 * Writes the menu as plain nested HTML lists for a browser without scripts, and gives the style
 * sheet of the Site look's static list. MenuList walks the tree and asks Entry for each item's
 * escaped name, link and attributes; Entry takes the name from Naming, which falls back from the
 * item's text to its images, tool tip, link and at last its position. Names stay decoded
 * characters until Entry escapes them, so nothing is escaped twice.
 */
#include "core/web/modMenuList.h"

#include "core/model/PropNames.h"
#include "core/web/modHtml.h"

#include <vector>

namespace modMenuList {
namespace {

// The media value of an image the item shows, or empty: as the script data gives it.
std::string UsedImage(const clsItem& item, const PropNames::ShownImage& image) {
  if (!item.Bool(image.use)) return {};
  std::string value = item.Text(image.image);
  // Readable looks only for "/" when it takes the file name, so a picture "Icons\home.gif" must
  // become "Icons/home.gif" to be named "home".
  for (char& c : value)
    if (c == '\\') c = '/';
  return value == "202.gif" ? std::string() : value; // the blank image shows nothing
}

std::string Target(const clsItem& item, const clsItem& base) {
  // The value 'd' is asked for before the flag is read as a Bool: it means the target set on base,
  // while any other value chooses between the item's own target and none.
  if (item.Cast(PropNames::UseLinkTarget) == 'd') return base.Text(PropNames::LinkTarget);
  return item.Bool(PropNames::UseLinkTarget) ? item.Text(PropNames::LinkTarget) : std::string();
}

// The title of an item: its tool tip, unless that only repeats the item's name.
std::string TitleAttr(const clsItem& item, const ItemName& name) {
  std::string tip = item.Text(PropNames::LinkToolTip);
  if (tip.empty()) return {};
  std::u32string decoded = modHtml::Decode(tip, true);
  // A tip " home " on an item named "Home" adds no title. When the name was itself taken from the
  // tip the comparison is skipped, and the title is written as well.
  if (name.from != NameFrom::Tip && modHtml::SameNoCase(modHtml::Trimmed(decoded), name.name)) return {};
  return " title=\"" + modHtml::Escaped(decoded) + "\"";
}

// One list item's start: the link or the name, without the end tag.
std::string ItemStart(const clsItem& item, const clsItem& base, size_t pos) {
  ListEntry e = Entry(item, base, pos);
  if (e.link.empty()) return "<li>" + (e.attrs.empty() ? e.name : "<span" + e.attrs + ">" + e.name + "</span>");
  return "<li><a href=\"" + e.link + "\"" + e.attrs + ">" + e.name + "</a>";
}

bool IsSpaceOrDash(char32_t c) { return c == '_' || c == '-' || c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0; }

} // namespace

ListEntry Entry(const clsItem& item, const clsItem& base, size_t pos) {
  ItemName name = Naming(item, pos);
  ListEntry e;
  e.name = modHtml::Escaped(name.name);
  std::string title = TitleAttr(item, name);
  std::string link = item.Text(PropNames::LinkURL);
  // Without a link there is nothing to open in a target, so the title is the only attribute left.
  if (link.empty()) {
    e.attrs = std::move(title);
    return e;
  }
  e.link = modHtml::EscapedAddress(link);
  std::string target = Target(item, base);
  if (!target.empty()) e.attrs = " target=\"" + modHtml::Escaped(target) + "\"";
  e.attrs += title;
  return e;
}

// Makes a name out of an address: "docs/my_first-page.html?x=1" loses its query, then its folder,
// then its ending, and reads "my first page". An address ending in "/" gives an empty name, which
// Naming replaces.
std::u32string Readable(std::string_view address) {
  std::u32string path = modHtml::Decode(address, false);
  size_t cut = path.find_first_of(U"?#");
  if (cut != std::u32string::npos) path.resize(cut);
  size_t slash = path.rfind(U'/');
  // Escapes are decoded only after the split at "/", so that an escaped slash (%2F) stays part of
  // the file name.
  std::u32string name = modHtml::URIDecoded(slash == std::u32string::npos ? path : path.substr(slash + 1));
  size_t dot = name.rfind(U'.');
  // A dot in first place is no ending: ".profile" keeps its whole name.
  if (dot != std::u32string::npos && dot > 0) name.resize(dot);
  std::u32string out;
  for (size_t i = 0; i < name.size();) {
    if (!IsSpaceOrDash(name[i])) {
      out += name[i++];
      continue;
    }
    while (i < name.size() && IsSpaceOrDash(name[i])) ++i;
    out += U' ';
  }
  return modHtml::Trimmed(out);
}

// The first source that applies decides: text, then picture, then tip, then bullet or link. A
// picture whose file name yields nothing does not fall back to the tip but goes straight to the
// number.
ItemName Naming(const clsItem& item, size_t pos) {
  ItemName n{{}, NameFrom::Text};
  if (item.Bool(PropNames::UseText)) n.name = modHtml::Squeezed(modHtml::TextOf(item.Text(PropNames::Text)));
  if (n.name.empty()) {
    std::u32string tip = modHtml::Trimmed(modHtml::Decode(item.Text(PropNames::LinkToolTip), true));
    if (std::string picture = UsedImage(item, PropNames::MouseOutPicture); !picture.empty()) {
      n = {Readable(picture), NameFrom::Picture};
    } else if (!tip.empty()) {
      n = {tip, NameFrom::Tip};
    } else {
      std::string bullet = UsedImage(item, PropNames::CollapsedBullet);
      n = {Readable(bullet.empty() ? item.Text(PropNames::LinkURL) : bullet), NameFrom::Label};
    }
  }
  // The third item of a list, with nothing but the link "docs/", becomes "Item 3". The source
  // recorded in from stays as it was.
  if (n.name.empty()) {
    std::string number = "Item " + std::to_string(pos);
    n.name.assign(number.begin(), number.end());
  }
  return n;
}

std::string MenuList(const clsItem& base) {
  // Pre-order with an explicit stack, so that a deep tree costs no call stack. Top-level
  // templates are left out, as the script data leaves them out.
  std::vector<const clsItem*> top;
  for (const ItemPtr& item : base.SubItems())
    if (!item->IsTemplate()) top.push_back(item.get());
  // Returning here avoids an empty list inside the noscript element.
  if (top.empty()) return {};
  struct Level {
    std::vector<const clsItem*> items;
    size_t next;
  };
  std::string s = "<noscript>\r\n<ul>\r\n";
  std::vector<Level> stack{{std::move(top), 0}};
  while (!stack.empty()) {
    // This reference into the stack is void once a level is pushed below, so it must not be used
    // after that; item points into the tree and pos is a copy.
    Level& level = stack.back();
    if (level.next == level.items.size()) {
      stack.pop_back();
      s += "</ul>\r\n";
      // An item with sub-items was left open when its list began, so the end of that list closes
      // it too. The top list lies in no item.
      if (!stack.empty()) s += "</li>\r\n";
      continue;
    }
    // Moved on before any sub-list is pushed, so that the walk resumes at the next sibling. The
    // position counts from 1 among the items listed, so top-level templates take no number.
    size_t pos = ++level.next;
    const clsItem& item = *level.items[pos - 1];
    s += ItemStart(item, base, pos);
    if (item.SubItems().empty()) {
      s += "</li>\r\n";
      continue;
    }
    s += "\r\n<ul>\r\n";
    std::vector<const clsItem*> subs;
    for (const ItemPtr& sub : item.SubItems()) subs.push_back(sub.get());
    stack.push_back({std::move(subs), 0});
  }
  return s + "</noscript>\r\n";
}

// Every rule is held below #tree.bw-static, so the rest of the page keeps its own style. The
// column --bw-t is also the least height of a row: at a 20px font 1.5em gives 30px, at 12px the
// floor of 24px holds, and a coarse pointer raises the floor to 44px. The browser's own marker is
// hidden because summary::before draws the sign from borders and turns it when the branch is open.
std::string SiteListCss() {
  // The sizes are the drawn menu's: the column of the signs, the rows' least height and padding,
  // the bar before each link, the indent of each level.
  return "#tree.bw-static{--bw-t:max(24px,1.5em)}\n"
         "@media (pointer:coarse){#tree.bw-static{--bw-t:max(44px,1.5em)}}\n"
         "#tree.bw-static ul{display:block;list-style:none;margin:0;padding:0;min-width:0;overflow-wrap:anywhere}\n"
         "#tree.bw-static ul ul{margin-inline-start:calc(var(--bw-t)/2)}\n"
         "#tree.bw-static li{display:grid;grid-template-columns:var(--bw-t) minmax(0,1fr);margin:0;padding:0}\n"
         "#tree.bw-static li>details{grid-column:1/-1;min-width:0}\n"
         "#tree.bw-static summary{display:grid;grid-template-columns:var(--bw-t) minmax(0,1fr);list-style:none;cursor:pointer}\n"
         "#tree.bw-static summary::-webkit-details-marker{display:none}\n"
         "#tree.bw-static summary::before{content:\"\";grid-column:1;justify-self:center;align-self:center;width:0;height:0;"
         "border-block:.3125em solid transparent;border-inline-start:.4375em solid}\n"
         "#tree.bw-static details[open]>summary::before{transform:rotate(90deg)}\n"
         "#tree.bw-static li>a,#tree.bw-static li>span,#tree.bw-static summary>a,#tree.bw-static summary>span{grid-column:2;"
         "display:block;box-sizing:border-box;min-height:var(--bw-t);margin:0;padding:.1875em .375em;"
         "border-inline-start:.1875em solid transparent;color:inherit;text-decoration:none}\n"
         "#tree.bw-static .bw-ancestor>details>summary>*{font-weight:600}\n"
         "#tree.bw-static [aria-current=page]{font-weight:700;border-inline-start-color:currentColor}\n"
         "#tree.bw-static strong{font-weight:inherit}\n";
}

} // namespace modMenuList
