#pragma once
#include "core/model/clsItem.h"

#include <string>

// The menu's page, tree.html, with its script files: the runtime's head part, the tree's script
// data and the runtime's body part, each written into the page or beside it.
namespace modPage {

// The page of today (document type, character set, language, title, viewport) or the classic
// page, written byte for byte as in the program's first versions for the sites built round it.
enum class PageKind { Modern, Classic };

// The character set of every page and script file the program writes.
inline constexpr const char* kCharset = "windows-1252";

// Writes tree.html and the script files that are not inlined into folder (an existing folder;
// a missing trailing separator is added). A script file that the page now carries inline is
// deleted. The script data looks pictures up in the media library mediaPath. Failures (a file that
// cannot be written, a missing property) reach the caller.
void WriteTreePage(const clsItem& base, const std::string& folder, const std::string& mediaPath, bool includeCustom,
                   bool includeCode, PageKind kind = PageKind::Modern);

// The snippet for a site's own pages: the page's script tags (or its inline scripts, as the
// options say) and its menu for visitors without scripts, with a note on where each part goes.
// Written beside the page as kSnippetFile.
std::string SnippetText(const clsItem& base, const std::string& mediaPath, bool includeCustom, bool includeCode);
inline constexpr const char* kSnippetFile = "snippet.html";

// The reference of the page's background image, relative to the page: "Media/" and the media
// value with slashes; empty without a background image.
std::string BackgroundRef(const clsItem& base);

} // namespace modPage
