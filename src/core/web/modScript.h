#pragma once
#include "core/model/PropNames.h"
#include "core/model/clsItem.h"

#include <string>
#include <string_view>
#include <vector>

// The tree's script data: one line that makes the menu object from the tree-wide settings and
// one line per published item that makes its item object at its place in the object tree.
namespace modScript {

// The whole script data of a tree: the tree line, then every published item in pre-order.
// Top-level templates are left out. A missing property throws ModelError; nothing partial is
// returned.
std::string TreeScript(const clsItem& base, const std::string& mediaPath);
// The place of item among the menu's item objects: its position in menuBase.menuItems, then in
// each subMenu down to it, as TreeScript writes them (top-level templates are not in the menu).
// Empty when the menu does not hold item (the base item, a template at the top, another tree's).
std::vector<int> MenuPath(const clsItem& base, const clsItem& item);
// The item at a place in the menu, or null.
ItemPtr MenuItemAt(const clsItem& base, const std::vector<int>& path);
// An item's line followed by the lines of all its sub-items, depth first. defaults: the base
// item, whose font and link target items set to "Default" take.
std::string ItemScript(const clsItem& item, const std::string& address, const clsItem& defaults);
// "true" or "false".
std::string ScriptBool(const PropValue& value);
// One plus/minus or tree-line image argument; name is plus, minus, top, mid, btm, hline or vline.
std::string TreeIconSrc(const clsItem& base, std::string_view name);
// One bullet or picture argument: the image's media address when its switch is on.
std::string ItemImageSrc(const clsItem& item, const PropNames::ShownImage& image);
// Arguments 6 to 8 of an item line (family, size, colour), beginning with their comma.
std::string ItemFontArgs(const clsItem& item, const clsItem& defaults);
// Argument 10 of an item line (the link target), beginning with its comma.
std::string ItemTargetArg(const clsItem& item, const clsItem& defaults);

// The tree's optional settings, each a line after the tree line when the tree sets it (a tree
// without them gets none, and its menu is drawn as it always was): Placement "Flow" draws the
// menu in the flow of the page, where its body part stands, instead of at Left and Top of the
// page; OpenAtPage opens the menu at the item that links to the page it stands in;
// RememberOpen keeps the branches a visitor opens and closes for the visit; in the Site look,
// a Keyboard "Tree" makes the menu an ARIA tree. The Site look's pictures with a twice-as-large
// file are looked up in the media library mediaPath (DenseImages).
std::string TreeOptions(const clsItem& base, const std::string& mediaPath);
// Whether the tree asks for the menu in the flow of the page.
bool PlacedInFlow(const clsItem& base);
// Whether the tree asks for the Site look (its Look "Site"): the menu as nested lists of links in
// the flow of its container, in the page's own type, drawn by the Site runtime. Any other tree
// has the Classic look.
bool SiteLook(const clsItem& base);
// Whether the menu is an ARIA tree for the keyboard (its Keyboard "Tree") rather than links and
// buttons (its Keyboard "Disclosure"). Without the setting, the Classic look is a tree and the
// Site look links and buttons.
bool TreeKeys(const clsItem& base);
// The media value of a picture's twice-as-large file, for screens of twice the density: its name
// with "@2x" before the extension ("Bullet Icons\\ball@2x.png").
std::string DenseValue(std::string_view value);
// The media values of the pictures the tree's items show that have a twice-as-large file in the
// media library mediaPath, in order of their values; the Site look shows those files on dense
// screens. Without a library (the empty text) there are none.
std::vector<std::string> DenseImages(const clsItem& base, const std::string& mediaPath);

// A text value as a double-quoted string literal. Backslash, double quote, CR, LF, "</", and the
// "<" of "<!" are escaped so that no value can end the string or an inline script
// block early, or keep it open past its end; a byte outside
// ASCII is its code page character's \uXXXX escape, so that the script is ASCII and reads the same
// whatever character set it is served as; anything else is written unchanged between the quotes.
std::string Quoted(std::string_view value);
// A position or size value: written bare when it is a plain number, else as a quoted string,
// which the runtime reads as a number.
std::string BareNumber(std::string_view value);

} // namespace modScript
