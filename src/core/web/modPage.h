#pragma once
#include "core/model/clsItem.h"

#include <string>

// The menu's page, tree.html, with its script files: the runtime's head part, the tree's script
// data and the runtime's body part, each written into the page or beside it.
namespace modPage {

// Writes tree.html and the script files that are not inlined into folder (an existing folder;
// a missing trailing separator is added). A script file that the page now carries inline is
// deleted. Failures (a file that cannot be written, a missing property) reach the caller.
void WriteTreePage(const clsItem& base, const std::string& folder, bool includeCustom, bool includeCode);

// The page text alone, as WriteTreePage writes it.
std::string TreePageText(const clsItem& base, bool includeCustom, bool includeCode);

// The reference of the page's background image, relative to the page: "Media/" and the media
// value with slashes; empty without a background image.
std::string BackgroundRef(const clsItem& base);

} // namespace modPage
