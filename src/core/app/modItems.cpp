/*
 * Turns items into clipboard text and back, and lists the templates on offer. Copying puts the
 * prefix before an item's scrambled XML; pasting goes the other way, line by line to XML and from
 * XML to an item that has no parent yet. A paste step that fails gives an Outcome with the reason
 * and no partial result.
 */
#include "core/app/modItems.h"

#include "core/files/modScramble.h"
#include "core/model/ModelError.h"
#include "core/model/PropNames.h"
#include "core/model/modCommon.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace modItems {

std::string ClipboardText(const clsItem& item) {
  return std::string(kClipboardPrefix) + modScramble::Scramble(item.XMLText());
}

std::string ClipboardText(const std::vector<ItemPtr>& items) {
  std::string text;
  for (const ItemPtr& item : items) text += (text.empty() ? "" : "\r\n") + ClipboardText(*item);
  return text;
}

Made<std::vector<std::string>> ItemXMLsOf(std::string_view clipboardText) {
  std::vector<std::string> out;
  // The scrambled form is hexadecimal digits, so a line break only ever separates two items.
  while (!clipboardText.empty()) {
    const size_t end = clipboardText.find_first_of("\r\n");
    Made<std::string> xml = ItemXMLOf(clipboardText.substr(0, end));
    if (!xml) return {std::move(xml.outcome), {}};
    out.push_back(std::move(xml.value));
    if (end == std::string_view::npos) break;
    clipboardText.remove_prefix(end);
    // Skips the whole run of breaks, so CR LF counts once and blank lines between items, or a
    // break at the end, add no item. In "A\r\nB" the first break is at 1, and after the skip "B"
    // is left.
    while (!clipboardText.empty() && (clipboardText.front() == '\r' || clipboardText.front() == '\n'))
      clipboardText.remove_prefix(1);
  }
  if (out.empty()) return {Outcome::Failed("The clipboard holds no item."), {}};
  return {Outcome::Done(), std::move(out)};
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal instead
// of throwing.
bool IsClipboardText(std::string_view text) { return text.substr(0, kClipboardPrefix.size()) == kClipboardPrefix; }

Made<std::string> ItemXMLOf(std::string_view clipboardText) {
  if (!IsClipboardText(clipboardText)) return {Outcome::Failed("The clipboard holds no item."), {}};
  try {
    return {Outcome::Done(), modScramble::Unscramble(clipboardText.substr(kClipboardPrefix.size()))};
  } catch (const std::exception&) {
    return {Outcome::Failed("The item on the clipboard is damaged."), {}};
  }
}

Made<ItemPtr> ItemFromXML(std::string_view itemXML, bool open) {
  // The item is built aside and joins a parent only when complete: an item without a Type
  // could never be made an ordinary item, and a half-read one must not reach the document.
  ItemPtr item = NewItem();
  try {
    item->setXMLText(itemXML);
    if (!item->Props().Exists(PropNames::Type)) return {Outcome::Failed("The text is not an item."), nullptr};
    // Replaces whatever Type the XML carried, a template's included, so an item made from a
    // template is not itself listed as one.
    item->setValue(PropNames::Type, "Item");
    if (open) {
      if (item->Props().Exists(PropNames::Opened))
        item->setValue(PropNames::Opened, true);
      else
        item->Props().Add(PropNames::Opened, "True");
    }
  } catch (const std::exception& e) {
    return {Outcome::Failed(e.what()), nullptr};
  }
  return {Outcome::Done(), std::move(item)};
}

std::vector<ItemPtr> ItemTemplates(const clsItem& base) {
  std::vector<ItemPtr> out;
  for (const ItemPtr& sub : base.SubItems()) {
    if (sub->IsTemplate()) out.push_back(sub);
  }
  return out;
}

namespace {
// text with every occurrence of what removed, compared without regard to case.
std::string RemoveAllNoCase(const std::string& text, const std::string& what) {
  // An empty what would match at every position and move i by nothing, so the loop would never
  // end.
  if (what.empty()) return text;
  const std::string lowerWhat = modCommon::LCase(what);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (modCommon::LCase(text.substr(i, what.size())) == lowerWhat) {
      // The search goes on after the match, and text joined by a removal is not looked at again:
      // ".x" taken out of "a..xx" leaves "a.x".
      i += what.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}
} // namespace

std::vector<TreeTemplate> TreeTemplates(const std::string& folder, const std::string& ext, bool* folderMissing) {
  std::vector<TreeTemplate> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // Reports only whether the folder could be opened. A read error later, in the loop, ends the
  // listing and keeps the templates found so far.
  if (folderMissing) *folderMissing = bool(ec);
  if (ec) return out;
  const std::string lowerExt = modCommon::LCase(ext);
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    // The length test comes first because the sizes are unsigned: for a name shorter than ext, the
    // subtraction below would wrap round and substr would throw.
    if (!it->is_regular_file(ec) || name.size() < ext.size()) continue;
    if (modCommon::LCase(name.substr(name.size() - ext.size())) != lowerExt) continue;
    out.push_back({RemoveAllNoCase(name, ext), it->path().string()});
  }
  // Names that differ only in case fall back to the exact comparison, as the directory gives its
  // files in no set order.
  std::sort(out.begin(), out.end(), [](const TreeTemplate& a, const TreeTemplate& b) {
    std::string la = modCommon::LCase(a.name), lb = modCommon::LCase(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });
  return out;
}

} // namespace modItems
