// A tree's link as the site check reads it, on any bytes: it ends; a link into the site names a
// path from the site's root that never climbs out of it (no "." or ".." part, no leading "/" but
// the root's own) and has no query; a place on a page is only told of a link into the site.
#include "core/publish/modSiteCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view link(reinterpret_cast<const char*>(data), size);
  modSiteCheck::Target t = modSiteCheck::ResolveLink(link);
  if (t.kind != modSiteCheck::Target::Kind::Site) {
    if (!t.path.empty() || t.place) std::abort();
    return 0;
  }
  std::string_view path = t.path;
  if (path.empty() || (path[0] == '/' && path != "/")) std::abort();
  if (path == "/") return 0;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "." || part == ".." || (part.empty() && slash != std::string_view::npos)) std::abort();
    if (part.find('\0') != std::string_view::npos) std::abort();
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return 0;
}
