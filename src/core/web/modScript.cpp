/*
 * Turns a menu tree into the JavaScript text that rebuilds it as objects, and finds items by their
 * place in that script. TreeScript makes the menuBase line first, then adds the TreeOptions
 * assignments and, through ItemScript, one line per item; the later lines assign into menuBase, so
 * this order must stay. Text from the tree passes through Quoted, which makes it a safe-to-embed
 * literal. MenuPath and MenuItemAt number items as TreeScript does, skipping top-level templates,
 * so their paths match the script's subscripts. Nothing is kept between calls.
 */
#include "core/web/modScript.h"

#include "core/model/PropNames.h"
#include "core/model/modCodePage.h"
#include "core/model/modCommon.h"
#include "core/model/modMedia.h"

#include <set>
#include <vector>

namespace modScript {
namespace {

// Takes an optional minus, at least one digit and, after a point, at least one more: "-12.5"
// passes, while "", "+3", ".5" and "5." fail.
bool PlainNumber(std::string_view v) {
  size_t i = 0;
  if (i < v.size() && v[i] == '-') ++i;
  size_t digits = 0;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i < v.size() && v[i] == '.') {
    ++i;
    size_t fraction = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i, ++fraction;
    if (fraction == 0) return false;
  }
  // Anything left over fails the value: "12px" stops at 2 of 4 characters.
  return i == v.size();
}

std::string Slashes(std::string value) {
  for (char& c : value)
    if (c == '\\') c = '/';
  return value;
}

} // namespace

std::string Quoted(std::string_view value) {
  std::string out = "\"";
  out.reserve(value.size() + 2);
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '"': out += "\\\""; break;
    case '\r': out += "\\r"; break;
    case '\n': out += "\\n"; break;
    // Only the "<" is handled in this pass; the character after it is added by the next one. So
    // "</" comes out as "<\/", which JavaScript reads back as "</".
    case '<':
      // "</" could end an inline script element, and "<!--" followed by "<script" makes the
      // page's parser read past its end tag: the "<" of "<!" is written as an escape.
      if (i + 1 < value.size() && value[i + 1] == '/') out += "<\\";
      else if (i + 1 < value.size() && value[i + 1] == '!') out += "\\x3C";
      else out += c;
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        // The code page's character as an escape: the script is ASCII, and reads the same
        // whatever character set a server declares for it.
        static constexpr char kHex[] = "0123456789ABCDEF";
        const char32_t ch = modCodePage::CharOf(static_cast<unsigned char>(c));
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(ch >> shift) & 0xF];
      }
    }
  }
  out += '"';
  return out;
}

std::string BareNumber(std::string_view value) {
  return PlainNumber(value) ? std::string(value) : Quoted(value);
}

std::string ScriptBool(const PropValue& value) { return ValueBool(value) ? "true" : "false"; }

// With both switches off the result is '', with only this icon's own switch off it is "";
// JavaScript reads both as the empty string. Otherwise the colour names the folder: "plus" with
// colour "Blue" gives "Media/PlusMinus/Blue/plus.gif".
std::string TreeIconSrc(const clsItem& base, std::string_view name) {
  if (!base.Bool(PropNames::UsePlusMinus) && !base.Bool(PropNames::UseTreelines)) return "''";
  bool plusMinus = name == "plus" || name == "minus";
  std::string_view flag = plusMinus ? PropNames::UsePlusMinus : PropNames::UseTreelines;
  if (!base.Bool(flag)) return "\"\"";
  std::string colour = base.Text(plusMinus ? PropNames::PlusMinusColor : PropNames::TreelineColor);
  return Quoted((plusMinus ? "Media/PlusMinus/" : "Media/Treelines/") + colour + "/" + std::string(name) + ".gif");
}

std::string ItemImageSrc(const clsItem& item, const PropNames::ShownImage& image) {
  if (!item.Bool(image.use)) return "\"\"";
  // Slashes must run before Quoted, which would otherwise double each backslash and leave it in
  // the address.
  return Quoted("Media/" + Slashes(item.Text(image.image)));
}

std::string ItemFontArgs(const clsItem& item, const clsItem& defaults) {
  std::string family, size, colour;
  // Three cases: 'd' takes the base item's font as stored, without asking the base item's own
  // UseFont; a switch that is on takes the item's font, family and size in lower case; off leaves
  // three empty strings, so the argument count stays the same.
  if (item.Cast(PropNames::UseFont) == 'd') {
    family = defaults.Text(PropNames::FontFamily);
    size = defaults.Text(PropNames::FontSize);
    colour = defaults.Text(PropNames::FontColor);
  } else if (item.Bool(PropNames::UseFont)) {
    family = modCommon::LCase(item.Text(PropNames::FontFamily));
    size = modCommon::LCase(item.Text(PropNames::FontSize));
    colour = item.Text(PropNames::FontColor);
  }
  return "," + Quoted(family) + "," + Quoted(size) + "," + Quoted(colour);
}

std::string ItemTargetArg(const clsItem& item, const clsItem& defaults) {
  std::string target;
  if (item.Cast(PropNames::UseLinkTarget) == 'd') target = defaults.Text(PropNames::LinkTarget);
  else if (item.Bool(PropNames::UseLinkTarget)) target = item.Text(PropNames::LinkTarget);
  return "," + Quoted(target);
}

namespace {
// The arguments are positional. The images' loop ends each with a comma, while ItemFontArgs and
// ItemTargetArg begin with theirs, so no comma is written before those two calls.
std::string ItemLine(const clsItem& item, const std::string& address, const clsItem& defaults) {
  std::string line = address + " = new menuItemObject(";
  for (const PropNames::ShownImage& image : PropNames::ItemImages) line += ItemImageSrc(item, image) + ",";
  line += item.Bool(PropNames::UseText) ? Quoted(item.Text(PropNames::Text)) : "\"\"";
  line += ItemFontArgs(item, defaults);
  line += "," + Quoted(item.Text(PropNames::LinkURL));
  line += ItemTargetArg(item, defaults);
  line += "," + Quoted(item.Text(PropNames::LinkToolTip));
  line += ",";
  // An item without sub-items is written as closed, whatever its Opened says.
  line += item.SubItems().empty() ? "false" : ScriptBool(item.Value(PropNames::Opened));
  line += ");\r\n";
  return line;
}
} // namespace

std::string ItemScript(const clsItem& item, const std::string& address, const clsItem& defaults) {
  // Pre-order with an explicit stack, so that a deep tree costs no call stack.
  struct Frame {
    const clsItem* item;
    std::string address;
    size_t next;
  };
  std::string text = ItemLine(item, address, defaults);
  std::vector<Frame> stack;
  stack.push_back({&item, address, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    // Sub-items are not filtered for templates here, so j is the plain index in SubItems.
    const auto& subs = top.item->SubItems();
    if (top.next >= subs.size()) {
      stack.pop_back();
      continue;
    }
    // Advancing before the push lets the parent resume at its next sibling once the child's frame
    // is popped.
    size_t j = top.next++;
    std::string sub = top.address + ".subMenu[" + std::to_string(j) + "]";
    text += ItemLine(*subs[j], sub, defaults);
    // The push may move the frames, so top must not be used after it.
    stack.push_back({subs[j].get(), std::move(sub), 0});
  }
  return text;
}

std::string DenseValue(std::string_view value) {
  // Without a folder find_last_of gives npos, and adding 1 wraps to 0, the start of the name. A
  // dot in the folder or at the name's start is no extension: "v1.2\ball" has name 5 and dot 2,
  // and becomes "v1.2\ball@2x".
  const size_t name = value.find_last_of("\\/") + 1, dot = value.rfind('.');
  if (dot == std::string_view::npos || dot <= name) return std::string(value) + "@2x";
  return std::string(value.substr(0, dot)) + "@2x" + std::string(value.substr(dot));
}

std::vector<std::string> DenseImages(const clsItem& base, const std::string& mediaPath) {
  // seen holds every value already tried, so a picture shared by many items is looked up once;
  // dense holds those found. Being sorted, dense gives the same order however the tree is walked.
  std::set<std::string> seen, dense;
  std::vector<const clsItem*> pending;
  for (const ItemPtr& item : base.SubItems())
    if (!item->IsTemplate()) pending.push_back(item.get());
  while (!pending.empty()) {
    const clsItem* item = pending.back();
    pending.pop_back();
    for (const ItemPtr& sub : item->SubItems()) pending.push_back(sub.get());
    for (const PropNames::ShownImage& shown : PropNames::ItemImages) {
      if (!item->BoolOr(shown.use)) continue;
      std::string value = item->TextOr(shown.image);
      if (value.empty() || !seen.insert(value).second) continue;
      bool exists = false;
      // The ordinary value is kept, not its "@2x" form.
      if (modMedia::MediaFile(mediaPath, DenseValue(value), &exists) && exists) dense.insert(value);
    }
  }
  return {dense.begin(), dense.end()};
}

bool SiteLook(const clsItem& base) {
  return modCommon::EqualsNoCase(modCommon::Trim(base.TextOr(PropNames::Look)), "Site");
}

bool TreeKeys(const clsItem& base) {
  // Without the setting the look decides; with it, any value but "Tree" gives false, even in the
  // Classic look.
  if (!base.Props().Exists(PropNames::Keyboard)) return !SiteLook(base);
  return modCommon::EqualsNoCase(modCommon::Trim(base.Text(PropNames::Keyboard)), "Tree");
}

bool PlacedInFlow(const clsItem& base) {
  return modCommon::EqualsNoCase(modCommon::Trim(base.TextOr(PropNames::Placement)), "Flow");
}

std::string TreeOptions(const clsItem& base, const std::string& mediaPath) {
  std::string text;
  if (PlacedInFlow(base)) text += "menuBase.placement = \"flow\";\r\n";
  if (base.BoolOr(PropNames::OpenAtPage)) text += "menuBase.openAtPage = true;\r\n";
  if (base.BoolOr(PropNames::RememberOpen)) text += "menuBase.rememberOpen = true;\r\n";
  // Only the Site look reads the keyboard's mode: the Classic menu is always a tree.
  if (SiteLook(base) && TreeKeys(base)) text += "menuBase.keys = \"tree\";\r\n";
  // The Site look names the menu after the tree, on every page alike.
  if (SiteLook(base)) text += "menuBase.label = " + Quoted(base.TextOr(PropNames::Label)) + ";\r\n";
  // ...and gives a picture with a twice-as-large file beside it that file on dense screens.
  if (SiteLook(base)) {
    std::string list;
    // The addresses are built as in ItemImageSrc, so they equal the ones in the item lines.
    for (const std::string& value : DenseImages(base, mediaPath)) list += (list.empty() ? "" : ",") + Quoted("Media/" + Slashes(value));
    if (!list.empty()) text += "menuBase.dense = [" + list + "];\r\n";
  }
  return text;
}

std::string TreeScript(const clsItem& base, const std::string& mediaPath) {
  std::string text = "var menuBase = new menuObject(";
  text += BareNumber(base.Text(PropNames::Top)) + ",";
  text += BareNumber(base.Text(PropNames::Left)) + ",";
  text += BareNumber(base.Text(PropNames::Height)) + ",";
  text += ScriptBool(base.Value(PropNames::StaticView)) + ",";
  text += "'Media/202.gif',";
  text += ScriptBool(base.Value(PropNames::StretchBullets)) + ",";
  text += ScriptBool(base.Value(PropNames::UsePlusMinus)) + ",";
  text += TreeIconSrc(base, "plus") + ",";
  text += TreeIconSrc(base, "minus") + ",";
  text += ScriptBool(base.Value(PropNames::UseTreelines)) + ",";
  text += TreeIconSrc(base, "top") + ",";
  text += TreeIconSrc(base, "mid") + ",";
  text += TreeIconSrc(base, "btm") + ",";
  text += TreeIconSrc(base, "hline") + ",";
  text += TreeIconSrc(base, "vline") + ");\r\n";
  text += TreeOptions(base, mediaPath);
  // i counts published items only: if the first sub-item is a template, the second becomes
  // menuItems[0].
  int i = 0;
  for (const ItemPtr& item : base.SubItems()) {
    if (item->IsTemplate()) continue;
    text += ItemScript(*item, "menuBase.menuItems[" + std::to_string(i) + "]", base);
    ++i;
  }
  return text;
}

namespace {
// The menu's top items: the base item's sub-items but templates.
std::vector<ItemPtr> MenuItems(const clsItem& base) {
  std::vector<ItemPtr> items;
  for (const ItemPtr& item : base.SubItems())
    if (!item->IsTemplate()) items.push_back(item);
  return items;
}
} // namespace

std::vector<int> MenuPath(const clsItem& base, const clsItem& item) {
  // Depth first with an explicit stack of positions, so that a deep tree costs no call stack.
  struct Frame {
    std::vector<ItemPtr> items;
    size_t next;
  };
  std::vector<Frame> stack{{MenuItems(base), 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.items.size()) {
      stack.pop_back();
      continue;
    }
    const ItemPtr& at = top.items[top.next++];
    // Compared by identity, so an equal copy of the item is not found.
    if (at.get() == &item) {
      std::vector<int> path;
      // Each next is already one past the item taken: 3 and 1 on the stack give the path 2, 0,
      // which is menuItems[2].subMenu[0].
      for (const Frame& frame : stack) path.push_back(int(frame.next) - 1);
      return path;
    }
    if (!at->SubItems().empty()) stack.push_back({at->SubItems(), 0});
  }
  return {};
}

// The reverse of MenuPath. An empty path gives null, as does a position that is negative or past
// the end at any level.
ItemPtr MenuItemAt(const clsItem& base, const std::vector<int>& path) {
  ItemPtr item;
  std::vector<ItemPtr> items = MenuItems(base);
  for (int n : path) {
    if (n < 0 || size_t(n) >= items.size()) return nullptr;
    item = items[size_t(n)];
    items = item->SubItems();
  }
  return item;
}

} // namespace modScript
