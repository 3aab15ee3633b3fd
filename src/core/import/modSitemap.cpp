/*
 * Turns a sitemap into an outline of pages: each address is split into origin and path, and its
 * path segments become branches of a tree of PathNodes. Read checks the top-level sitemap, then
 * has a Reader fill the tree; for sitemap indexes ReadText and ReadPart call each other, with the
 * parts looked up on disk through LocalFile. Build runs once the tree is filled, naming nodes from
 * local pages where LocalFile found one and from the address otherwise. A broken part only adds a
 * detail to the outcome, while a broken top-level sitemap fails it.
 */
#include "core/import/modSitemap.h"

#include "core/import/modPageReader.h"
#include "core/import/modSiteFolder.h"
#include "core/model/modCommon.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace modSitemap {

namespace {

// The order decides which page LocalFile takes for a folder that holds several. Entries must stay
// lower-case, since Add compares them with a lower-cased name.
constexpr std::string_view kIndexNames[] = {"index.html", "index.htm", "default.htm", "default.html",
                                            "index.shtml", "index.php"};

// An element's name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
  // The view points into the document's own memory, so it must not outlive the document. "sm:url"
  // gives "url".
  std::string_view name = node.name();
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string Trimmed(std::string_view text) {
  size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
  return a == std::string_view::npos ? std::string() : std::string(text.substr(a, b - a + 1));
}

// The loc texts of an urlset's url elements or an index's sitemap elements.
std::vector<std::string> Locations(const pugi::xml_node& root, std::string_view entry) {
  // Only direct loc children are taken, so one nested deeper, as in an image extension inside url,
  // is not read as a page.
  std::vector<std::string> out;
  for (pugi::xml_node child : root.children())
    if (LocalName(child) == entry)
      for (pugi::xml_node loc : child.children())
        if (LocalName(loc) == "loc") out.push_back(Trimmed(loc.text().get()));
  return out;
}

// An address split into its origin ("https://example.com") and its path ("/a/b.html"), query
// and fragment dropped; a relative address has no origin.
void SplitAddress(std::string_view address, std::string& origin, std::string& path) {
  size_t scheme = address.find("://");
  size_t start = 0;
  origin.clear();
  if (scheme != std::string_view::npos && address.find_first_of("/?#") > scheme) {
    size_t host = address.find_first_of("/?#", scheme + 3);
    origin = std::string(address.substr(0, host));
    // Scheme and host are compared without regard to case, so the origin is lower-cased; the path
    // keeps its case.
    for (char& c : origin) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    start = host == std::string_view::npos ? address.size() : host;
  }
  size_t end = address.find_first_of("?#", start);
  path = std::string(address.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int hi, lo;
    // An escape needs two hex digits after the "%"; anything else, such as the end of "100%",
    // stays as written. Decoding is a single pass: "%252e" gives "%2e", not ".".
    if (text[i] == '%' && i + 2 < text.size() + 0 && (hi = modCommon::HexDigit(text[i + 1])) >= 0 && (lo = modCommon::HexDigit(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The path's segments with "." and ".." resolved as a browser does (".." never climbs above the
// root); a trailing empty segment marks a folder.
std::vector<std::string> Segments(std::string_view path) {
  // The path must start with "/". The result is never empty, as the last segment always adds an
  // entry: "/" gives one empty segment, "/a/b.html" gives "a" and "b.html". Segments stay escaped,
  // so that an escaped slash does not split one.
  std::vector<std::string> segments;
  size_t i = 1; // past the leading "/"
  while (true) {
    size_t slash = path.find('/', i);
    std::string segment(path.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i));
    std::string lower = segment;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    bool last = slash == std::string_view::npos;
    if (lower == "." || lower == "%2e") {
      if (last) segments.emplace_back();
    } else if (lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e") {
      if (!segments.empty()) segments.pop_back();
      // Ending in a dot segment names a folder, hence the empty mark: "/a/b/.." gives "a" and "",
      // just as "/a/" does.
      if (last) segments.emplace_back();
    } else {
      segments.push_back(segment);
    }
    if (last) break;
    i = slash + 1;
  }
  return segments;
}

// The readable text of a path's last part, as UTF-8.
std::string TextOfSegment(const std::string& segment) {
  std::string decoded = PercentDecode(segment);
  return modSiteFolder::ReadableName(decoded);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One node of the path tree while it is built.
struct PathNode {
  // Kept as the address writes it, escapes and case included, so "A" and "a" are separate nodes.
  std::string segment;
  std::string link;
  std::string file; // the page in the site's folder, or empty
  std::vector<std::unique_ptr<PathNode>> children;
  // Finds a child without a search through children, which keeps the order of the sitemap. The
  // pointers stay valid as children grows, because each node is held by its own unique_ptr.
  std::map<std::string, PathNode*> bySegment;
  PathNode* Child(const std::string& segment) {
    auto it = bySegment.find(segment);
    if (it != bySegment.end()) return it->second;
    children.push_back(std::make_unique<PathNode>());
    children.back()->segment = segment;
    bySegment[segment] = children.back().get();
    return children.back().get();
  }
};

struct Reader {
  Reader(std::string folder, const ImportProgress& p, ImportResult& r) : siteFolder(std::move(folder)), progress(p), result(r) {}
  std::string siteFolder;
  // Both references are the caller's and must outlive the Reader.
  const ImportProgress& progress;
  ImportResult& result;
  std::string origin;
  bool haveOrigin = false;
  std::set<std::string> partsRead;
  PathNode top;
  std::vector<PathNode*> order; // nodes with a link, for reading their pages
  size_t entries = 0;

  static constexpr size_t kMaxEntries = 1000000;
  // Also bounds how deep Build recurses, as it goes down one call per level.
  static constexpr size_t kMaxLevels = 100;

  void Add(const std::string& address) {
    if (address.empty()) return;
    if (++entries > kMaxEntries) {
      // Reported once, at the first address over the limit; the rest are dropped without a detail
      // each.
      if (entries == kMaxEntries + 1) result.outcome.addDetail(address, "more than a million addresses");
      return;
    }
    std::string addressOrigin, path;
    SplitAddress(address, addressOrigin, path);
    // The first address read sets the origin that all later ones must match.
    if (!haveOrigin) {
      origin = addressOrigin;
      haveOrigin = true;
    } else if (addressOrigin != origin) {
      result.outcome.addDetail(address, "outside the site");
      return;
    }
    std::vector<std::string> segments = Segments(path);
    if (segments.size() > kMaxLevels) {
      result.outcome.addDetail(address, "its path is more than " + std::to_string(kMaxLevels) + " levels deep");
      return;
    }
    PathNode* node = &top;
    // Parents are created on the way down even when the sitemap never lists them; such nodes have
    // no link and only group their children.
    for (size_t i = 0; i + 1 < segments.size(); ++i) node = node->Child(segments[i]);
    const std::string& last = segments.back();
    std::string lastName = PercentDecode(last);
    for (char& c : lastName) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    bool index = last.empty() || std::any_of(std::begin(kIndexNames), std::end(kIndexNames),
                                             [&](std::string_view n) { return lastName == n; });
    // An index page stands for its folder, so "/a/", "/a/index.html" and "/a" all land on the node
    // "a". The first one listed gives the link; a later index form is dropped silently, while a
    // later plain form is reported as a repeat.
    PathNode* target = index ? node : node->Child(last);
    if (!target->link.empty()) {
      if (!index) result.outcome.addDetail(address, "listed twice");
      return;
    }
    target->link = address;
    // Empty when the site's folder has no such page; Build then names the node from its segment.
    if (!siteFolder.empty()) target->file = LocalFile(siteFolder, path);
    order.push_back(target);
  }

  void ReadText(std::string_view xml, const std::string& name, int depth) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed) {
      // Only a detail, so that one bad part does not lose the pages of the others.
      result.outcome.addDetail(name, std::string("not a sitemap: ") + parsed.description());
      return;
    }
    pugi::xml_node root = doc.document_element();
    if (LocalName(root) == "urlset") {
      for (const std::string& loc : Locations(root, "url")) Add(loc);
    } else if (LocalName(root) == "sitemapindex") {
      for (const std::string& loc : Locations(root, "sitemap")) ReadPart(loc, depth + 1);
    } else {
      result.outcome.addDetail(name, "not a sitemap: its root element is neither urlset nor sitemapindex");
    }
  }

  // A part named by a sitemap index: looked for in the site's folder by the address's path.
  void ReadPart(const std::string& address, int depth) {
    // The top-level sitemap has depth 0, so parts are read at depths 1 to 3 and refused at 4.
    if (depth > 3) {
      result.outcome.addDetail(address, "sitemap indexes nested too deep");
      return;
    }
    std::string partOrigin, path;
    SplitAddress(address, partOrigin, path);
    std::string file = siteFolder.empty() ? std::string() : LocalFile(siteFolder, path);
    if (file.empty()) {
      result.outcome.addDetail(address, "not found in the site's folder");
      return;
    }
    // The resolved path is the key, so a part reached by two addresses or through a link is read
    // once. realpath allocates its result, which has to be freed here.
    char* real = ::realpath(file.c_str(), nullptr);
    std::string key = real ? real : file;
    std::free(real);
    if (!partsRead.insert(key).second) return; // read already: an index that names itself
    std::string lower = file;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, ".gz") == 0) {
      result.outcome.addDetail(address, "a compressed sitemap; unpack it into the site's folder");
      return;
    }
    // Sitemaps may be up to 64 MiB, above ReadPage's default limit for pages.
    Made<std::string> bytes = modSiteFolder::ReadPage(file, 64u << 20);
    if (!bytes) {
      result.outcome.addDetail(address, bytes.outcome.reason());
      return;
    }
    ReadText(bytes.value, address, depth);
  }

  ImportNode Build(const PathNode& node) {
    ImportNode out;
    if (!node.link.empty()) out.link = node.link;
    if (!node.file.empty()) {
      // Naming needs the page's head, not the rest of it.
      Made<std::string> bytes = modSiteFolder::ReadPageStart(node.file);
      Made<modPageReader::PageHead> head =
          bytes ? modPageReader::ReadPageHead(bytes.value) : Made<modPageReader::PageHead>{bytes.outcome};
      // True only when the label comes from the page's title, not from its heading or the address.
      out.titled = head && !head.value.title.empty();
      if (head) out.label = !head.value.title.empty() ? head.value.title : head.value.heading;
      else result.outcome.addDetail(node.link, head.outcome.reason());
    }
    // The label falls back from title to heading to the address's last part. The top node has no
    // segment and becomes "Home".
    if (out.label.empty()) out.label = node.segment.empty() ? std::string("Home") : TextOfSegment(node.segment);
    out.text = modPageReader::EscapeText(out.label);
    for (const auto& child : node.children) {
      // Parent nodes without a link are counted too, so the count is capped at the number of
      // linked ones: "/a/b.html" alone makes two steps, both told as 1 of 1.
      if (progress && !progress(std::min(++built, order.size()), order.size())) {
        result.outcome = Outcome::Cancelled();
        return out;
      }
      out.children.push_back(Build(*child));
      // A cancel deeper down must end every level above it as well.
      if (result.outcome.cancelled()) return out;
    }
    return out;
  }
  size_t built = 0;
};

} // namespace

std::string LocalFile(const std::string& siteFolder, std::string_view urlPath) {
  if (siteFolder.empty()) return {};
  std::string path = siteFolder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::vector<std::string> segments = Segments(urlPath.empty() || urlPath[0] != '/' ? "/" + std::string(urlPath)
                                                                                    : std::string(urlPath));
  for (const std::string& raw : segments) {
    if (raw.empty()) continue; // the trailing mark of a folder
    std::string segment = PercentDecode(raw);
    // Checked after decoding, since "a%2Fb" turns into a path of two parts only then. The length 3
    // keeps the NUL in the set, which would otherwise end the string early.
    if (segment.empty() || segment[0] == '.' || segment.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
      return {};
    path += "/" + segment;
  }
  if (IsFolder(path)) {
    std::string found;
    for (std::string_view index : kIndexNames) {
      std::string candidate = path + "/" + std::string(index);
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        found = candidate;
        break;
      }
    }
    if (found.empty()) return {};
    path = found;
  }
  // A link inside the site may still lead out of it: the file must lie in the folder itself.
  char* realFolder = ::realpath(siteFolder.c_str(), nullptr);
  // realpath gives null for a file that does not exist, so a missing page also ends as an empty
  // result.
  char* realFile = ::realpath(path.c_str(), nullptr);
  // The prefix must end at a "/": with the folder "/srv/site", "/srv/site2/x" shares the prefix
  // but is outside. The folder "/" already ends in its slash and needs its own case.
  bool inside = realFolder && realFile && std::strncmp(realFile, realFolder, std::strlen(realFolder)) == 0 &&
                (realFile[std::strlen(realFolder)] == '/' || std::strcmp(realFolder, "/") == 0);
  std::free(realFolder);
  std::free(realFile);
  return inside ? path : std::string();
}

namespace {

// Reads a sitemap whose own file, when it has one, an index must not read again.
ImportResult Read(std::string_view xml, const std::string& siteFolder, const ImportProgress& progress,
                  const std::string& ownFile) {
  ImportResult result;
  Reader reader(siteFolder, progress, result);
  if (!ownFile.empty()) {
    char* real = ::realpath(ownFile.c_str(), nullptr);
    if (real) reader.partsRead.insert(real);
    std::free(real);
  }
  // Parsed here ahead of ReadText because ReadText only lists errors as details, whereas a bad
  // top-level sitemap has to fail the import.
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
  if (!parsed) {
    result.outcome.fail(std::string("not a sitemap: ") + parsed.description());
    return result;
  }
  std::string_view rootName = LocalName(doc.document_element());
  if (rootName != "urlset" && rootName != "sitemapindex") {
    result.outcome.fail("not a sitemap: its root element is neither urlset nor sitemapindex");
    return result;
  }
  reader.ReadText(xml, "sitemap", 0);
  // The home page (the root's own address) comes first, then what lies below it.
  ImportNode all = reader.Build(reader.top);
  // A cancelled Build returns a partial tree, which is not passed on.
  if (result.outcome.cancelled()) return result;
  if (!reader.top.link.empty()) {
    ImportNode home = all;
    // Home becomes a sibling of the top-level pages rather than their parent, so its copy drops
    // the children that are added after it.
    home.children.clear();
    result.value.children.push_back(std::move(home));
  }
  for (ImportNode& child : all.children) result.value.children.push_back(std::move(child));
  if (result.value.children.empty()) {
    result.outcome.fail("the sitemap lists no addresses");
  }
  return result;
}

} // namespace

ImportResult ReadSitemapText(std::string_view xml, const std::string& siteFolder, const ImportProgress& progress) {
  return Read(xml, siteFolder, progress, {});
}

ImportResult ReadSitemap(const std::string& file, const ImportProgress& progress) {
  Made<std::string> bytes = modSiteFolder::ReadPage(file, 64u << 20);
  if (!bytes) {
    ImportResult result;
    result.outcome.fail(bytes.outcome.reason());
    return result;
  }
  size_t slash = file.rfind('/');
  // The sitemap's own folder is taken as the site's: "/srv/site/sitemap.xml" gives "/srv/site" and
  // a bare "sitemap.xml" gives ".". "/sitemap.xml" needs its own case, as an empty folder would
  // mean that there is none to look in.
  std::string folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : file.substr(0, slash);
  return Read(bytes.value, folder, progress, file);
}

} // namespace modSitemap
