#pragma once
#include "core/base/Outcome.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

// The two comments that mark where a site's page carries the menu, found in the page's bytes as
// they are: only the bytes between them are ever replaced. A page may also carry its trail (the
// way from the top of the tree to it) and its pager (the pages before and after it) between
// pairs of their own.
namespace modMarkers {

inline constexpr std::string_view kStart = "<!-- branchwork menu -->";
inline constexpr std::string_view kEnd = "<!-- /branchwork menu -->";
inline constexpr std::string_view kTrailStart = "<!-- branchwork trail -->";
inline constexpr std::string_view kTrailEnd = "<!-- /branchwork trail -->";
inline constexpr std::string_view kPagerStart = "<!-- branchwork pager -->";
inline constexpr std::string_view kPagerEnd = "<!-- /branchwork pager -->";

// What a pair of markers holds, in the order a page's pairs are looked for.
enum class Pair { Menu, Trail, Pager };
inline constexpr size_t kPairs = 3;
std::string_view StartOf(Pair pair);
std::string_view EndOf(Pair pair);
// "menu", "trail", "pager".
const char* NameOf(Pair pair);

struct Found {
  enum class Kind {
    None,   // neither marker: the page does not carry the menu (yet)
    Pair,   // one start marker and, after it, one end marker
    Broken, // anything else: the page is left alone, for the reason given
  };
  Kind kind = Kind::None;
  size_t from = 0, to = 0; // with a pair: the bytes between the markers are [from, to)
  std::string reason;
};
Found FindMarkers(std::string_view page);

// Every pair of the page, found in one reading of it, indexed by Pair. The reason a trail's or a
// pager's pair is broken names it ("its trail end marker ...").
std::array<Found, kPairs> FindAllMarkers(std::string_view page);

// The line break the page uses: the first one in it ("\r\n", "\n" or "\r"), "\n" in a page of
// one line.
std::string_view LineBreak(std::string_view page);

// Whether the page is written in UTF-16 (by its byte order mark), in which the markers and the
// menu would be other bytes than the ASCII ones looked for and written.
bool IsUtf16(std::string_view page);

// Where markers go into a page that has none: with an id, right after the element of that id
// (after its end tag; after the start tag of an element that has no content, such as hr), else
// right after the body's start tag. Fails, saying why, when the page has no such place: no
// element of that id in its body, the element's end tag is not written out, the body tag is
// not written out, or the page cannot be read as markup.
Made<size_t> InsertionPoint(std::string_view page, std::string_view id);

// The whole content of the element of that id in the page's body, from after its start tag to
// its end tag: what markers with the menu replace. Fails, saying why, as InsertionPoint does,
// and for an element that holds no content (such as hr).
Made<std::pair<size_t, size_t>> ContentsRange(std::string_view page, std::string_view id);

} // namespace modMarkers
