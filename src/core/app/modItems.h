#pragma once
#include "core/base/Outcome.h"
#include "core/model/clsItem.h"

#include <string>
#include <string_view>
#include <vector>

// The item editing work that needs no window: the clipboard form of an item, adding an item from
// its XML text, and the item and tree templates.
namespace modItems {

// Clipboard texts of items begin with this, compared with case.
inline constexpr std::string_view kClipboardPrefix = "Branchwork:";

// The prefix followed by the scrambled item XML of item and all its descendants.
std::string ClipboardText(const clsItem& item);
// Several items, each as above, one a line (CR LF between them), in order. One item's text is the
// same as ClipboardText gives, so texts of older copies of the program still paste.
std::string ClipboardText(const std::vector<ItemPtr>& items);
// Whether a clipboard text is offered for pasting: it begins with the prefix.
bool IsClipboardText(std::string_view text);
// The item XML carried by a clipboard text; failed when the text lacks the prefix or does not
// unscramble.
Made<std::string> ItemXMLOf(std::string_view clipboardText);
// The item XML of each item a clipboard text carries, in order; failed, with none, when any
// line lacks the prefix or does not unscramble.
Made<std::vector<std::string>> ItemXMLsOf(std::string_view clipboardText);

// An item built from itemXML and made an ordinary item, for the document to insert; with open
// it is shown expanded. Failed, with no item, when the text builds no item with a Type.
Made<ItemPtr> ItemFromXML(std::string_view itemXML, bool open);

// The document's item templates: the base item's direct sub-items whose Type contains "template",
// in their order.
std::vector<ItemPtr> ItemTemplates(const clsItem& base);

// One tree template: the name offered (the file name with every occurrence of the extension
// removed, in any case) and the file it came from.
struct TreeTemplate {
  std::string name;
  std::string file;
};
// The tree templates in folder: its files whose names end in ext (any case), sorted by name
// without regard to case. A missing or unreadable folder gives none and sets folderMissing.
std::vector<TreeTemplate> TreeTemplates(const std::string& folder, const std::string& ext, bool* folderMissing = nullptr);

} // namespace modItems
