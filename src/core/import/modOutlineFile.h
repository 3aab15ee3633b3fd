#pragma once
#include "core/import/ImportNode.h"

#include <string>
#include <string_view>

// Outlines in the files other tools read and write, in UTF-8.
//
// OPML: <opml version="2.0"><head><title/></head><body> with nested <outline> elements. An
// entry's text is the text attribute (it may hold markup); its link is url (else htmlUrl, else
// xmlUrl); target, tooltip and label are this program's own attributes, written only when set.
//
// JSON, as this program writes it:
//   {
//     "format": "branchwork-outline", "version": 1, "title": "My Site",
//     "items": [
//       { "text": "Home", "link": "index.html" },
//       { "text": "Garden", "link": "garden/index.html", "target": "_top", "toolTip": "All about it",
//         "label": "Garden section", "items": [ ... ] }
//     ]
//   }
// Every member but text is left out when empty; label only when it differs from the text shown.
// When reading, the whole file may also be the items array alone, and the aliases title/name
// (for text), url/href (for link), tooltip (for toolTip) and children (for items) are taken;
// other members are ignored.
namespace modOutlineFile {

// Entries nested deeper than this are refused: no menu goes near it.
inline constexpr size_t kMaxDepth = 256;

ImportResult ReadOpml(std::string_view text);
std::string OpmlText(const ImportNode& root, std::string_view title);

ImportResult ReadJson(std::string_view text);
std::string JsonText(const ImportNode& root, std::string_view title);

} // namespace modOutlineFile
