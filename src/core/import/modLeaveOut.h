#pragma once
#include <string>
#include <string_view>
#include <vector>

// What an import of a site leaves out of the tree: the files and folders the user excludes by
// pattern, and pages that are no pages of their own to a visitor: fragments (pieces of markup a
// site's scripts fetch into its pages) and redirect stubs. Anything else that walks a site as the
// import does (a check for pages no menu reaches) asks here, so that both leave out the same.
namespace modLeaveOut {

// Whether the path from the site's root ("docs/shared/nav.html", "/" separated, no leading "/")
// matches one of the patterns. A pattern is a glob: "*" any characters but "/", "**" any
// characters, "?" one character but "/". A pattern without a "/" matches any file or folder of
// that name at any depth ("*.php", "drafts"); one with a "/" matches from the root ("shared/
// templates", "/old/*.html"). Matching a folder matches everything below it.
bool MatchesExclude(std::string_view path, const std::vector<std::string>& patterns);

// Why the page at path (from the site's root), whose bytes begin with start, is left out of an
// import, in the program's words; empty when it is not. start is as much of the page as naming
// it reads, or all of it.
std::string LeftOutReason(std::string_view path, std::string_view start, const std::vector<std::string>& patterns);

// The reasons LeftOutReason gives, for callers that tell them apart. A fragment has no document
// type and no html, head, title or body tag: markup with any of them is a page a browser opens
// on its own.
inline constexpr std::string_view kFragment = "a fragment of a page (no <head> and no <title>)";
inline constexpr std::string_view kRedirect = "a redirect stub (it only sends the visitor on)";
// "excluded by the pattern P"
std::string ExcludedReason(std::string_view pattern);

// The first of patterns that matches path, as the user wrote it, or empty.
std::string MatchingPattern(std::string_view path, const std::vector<std::string>& patterns);

// A line of patterns as the user types them, separated by spaces, commas or semicolons.
std::vector<std::string> SplitPatterns(std::string_view line);

} // namespace modLeaveOut
