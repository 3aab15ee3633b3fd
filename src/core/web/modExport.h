#pragma once
#include "core/base/Outcome.h"
#include "core/model/PropNames.h"
#include "core/model/clsItem.h"
#include "core/web/modPage.h"

#include <string>
#include <unordered_set>
#include <string_view>

// The export folder of a tree: the page with its scripts and a Media folder holding every
// image the menu shows, copied from the media library.
namespace modExport {

// Builds the export folder (its parent must exist): the page, its scripts, the snippet for a
// site's own pages and the images, copied from the media library at mediaPath. A failure's reason is "WARNING!! Unable to export tree."
// with the reason; what was written stays in place. An image value that would leave the media library fails the export;
// nothing is written outside folder: below it, a link where a file or folder belongs is replaced
// by a real one. An image copy already there is replaced unless it holds the library's bytes.
Outcome ExportTree(const clsItem& base, const std::string& folder, const std::string& mediaPath, bool includeCustom,
                   bool includeCode, modPage::PageKind kind = modPage::PageKind::Modern);

// Whether a tree's label can name its folder inside the export folder: a single folder name, so
// never empty, "." or "..", and without a separator.
bool IsFolderName(std::string_view label);

// Creates the folder when nothing of that name exists; one level only. Throws on failure.
void MakeFolder(const std::string& path);

// Copies the item's used bullets and pictures, then those of its sub-items, in pre-order.
// exported holds the media values already copied by this export: an image that many items show is
// compared and copied once.
void ExportItemImages(const clsItem& item, const std::string& folder, const std::string& mediaPath,
                      std::unordered_set<std::string>& exported);
// Copies one image of an item into folder's Media folder, unless it is not used, was already
// copied by this export, or a copy with the library's bytes is already there.
void ExportItemImage(const clsItem& item, const std::string& folder, const std::string& mediaPath,
                     const PropNames::ShownImage& image, std::unordered_set<std::string>& exported);

} // namespace modExport
