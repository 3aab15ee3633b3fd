#pragma once
#include "core/base/Outcome.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// What the menu folder keeps of each page's own content between publishes: a digest of the page
// with every pair of markers emptied, and the date that content last changed. A publish that
// changes only what stands between the markers finds the same digest and keeps the date, so a
// sitemap's lastmod tells when a page's own content changed, not when the menu did.
namespace modPageDigests {

inline constexpr const char* kDigestFile = "pages.digest";

struct PageDigest {
  uint64_t digest = 0;
  std::string lastmod;
};
using Digests = std::map<std::string, PageDigest>; // by the page's path from the site's root

// The file's text: a head line, then a line for each page (digest, date, path). Pages whose
// names hold a line break are not kept.
std::string DigestText(const Digests& digests);
// Reads what DigestText writes; failed, saying why, for anything else (a publish then takes
// every page as new).
Made<Digests> ReadDigestText(std::string_view text);

} // namespace modPageDigests
