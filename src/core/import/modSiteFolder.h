#pragma once
#include "core/base/Outcome.h"
#include "core/import/ImportNode.h"

#include <string>
#include <string_view>
#include <vector>

// A site's folder as an outline: every page below it an entry, every folder a branch whose link
// is its index page. Only reads: nothing is written into the site.
namespace modSiteFolder {

// Pages larger than this are left out where the whole page is parsed: no real page is, and
// reading one would stall the import.
inline constexpr size_t kMaxPageBytes = 16u << 20;
// How much of a page is read to name it: its head and first heading come well before this, so
// a page of any size is named without reading the rest.
inline constexpr size_t kNamingBytes = 1u << 20;

// Reads the folder root. Hidden files and folders (names starting with ".") and folders that
// hold an exported menu are left out, as is the folder exportFolder when given, the files and
// folders that match a pattern of exclude, and fragments and redirect stubs (modLeaveOut), each
// listed with its reason. A folder's index page, else its page named as the folder, is its
// link and names it; a folder of one page is that page's entry. Folder links are
// followed once; a link back into its own ancestors, a special file, or a page that cannot be
// read is listed in problems with its reason. Links are relative to root, written with "/" and
// escaped; texts are the page's title, else its first heading, else its file name made readable.
ImportResult ReadSiteFolder(const std::string& root, const ImportProgress& progress = {},
                            const std::string& exportFolder = {}, const std::vector<std::string>& exclude = {});

// One page named as the folder's walk names it, linked to relative (from the folder the link
// leads from, "/" separated, escaped here). Fails, saying why, when the page cannot be read or
// is left out as a fragment or a redirect stub.
Made<ImportNode> ReadPageNode(const std::string& path, const std::string& relative);

// Whether a file name is a web page by its extension (.html, .htm, .php, .shtml, any case).
bool IsPageName(std::string_view name);
// A folder's index pages, in the order one is taken when a folder holds several.
inline constexpr std::string_view kIndexNames[] = {"index.html", "index.htm", "default.htm", "default.html",
                                                   "index.shtml", "index.php"};
// Whether a folder holds a menu exported by this program (its tree.html and scripts): no pages of
// the site's own.
bool HoldsExport(const std::string& folder);
// "garden-tools.html" as "Garden tools": extension off, dashes and underscores as spaces, the
// first letter upper-case; as UTF-8 (names that are not UTF-8 are read as Windows-1252).
std::string ReadableName(std::string_view fileName);
// Natural order: runs of digits compare by value ("page2" before "page10"), letters without
// regard to case; ties by the bytes.
bool NaturalLess(std::string_view a, std::string_view b);
// A relative path (separated by "/") as a link: every byte but letters, digits, "/" and
// -._~!$()*+,;=@ escaped as %XX, so that no name reads as a scheme, query or fragment.
std::string EscapePath(std::string_view path);

// Reads one page's bytes; fails, saying why, when it is not a regular file, cannot be opened or
// read, or is larger than maxBytes.
Made<std::string> ReadPage(const std::string& path, size_t maxBytes = kMaxPageBytes);
// Reads the start of a page, at most maxBytes, whatever its size, with the same failures but the
// last. A page cut short ends before the tag the cut fell in (and, in UTF-16, on a whole unit),
// so that no character or tag is read broken.
Made<std::string> ReadPageStart(const std::string& path, size_t maxBytes = kNamingBytes);

} // namespace modSiteFolder
