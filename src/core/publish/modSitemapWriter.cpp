/*
 * Turns a site's address and a list of page addresses into the bytes of its sitemap files, writing
 * nothing to disk itself. SitemapFiles puts the site's address straight before each entry's, with
 * no separator of its own, so the address has to come from ValidSiteAddress first. Each file opens
 * with kHead, by which IsOurs knows it again later, and IsSitemapName accepts the names
 * SitemapFiles gives out. Changing kHead would make files already published look foreign.
 */
#include "core/publish/modSitemapWriter.h"

#include <algorithm>
#include <cctype>

namespace modSitemapWriter {
namespace {

// Written on the second line of every file, so that a publish knows its own sitemap from the
// site's.
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- written by branchwork publish -->\n";
constexpr std::string_view kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

// An address in XML text: the five characters the protocol asks to escape. Not modHtml::Escaped,
// which reads a document's text and so takes an "&#38;" in a file's name for a reference.
void AppendXml(std::string& s, std::string_view text) {
  for (char c : text) {
    switch (c) {
    case '&': s += "&amp;"; break;
    case '\'': s += "&apos;"; break;
    case '"': s += "&quot;"; break;
    case '<': s += "&lt;"; break;
    case '>': s += "&gt;"; break;
    default: s += c;
    }
  }
}

std::string UrlLines(std::string_view siteAddress, const Entry& e) {
  std::string s = "<url><loc>";
  AppendXml(s, siteAddress);
  AppendXml(s, e.address);
  s += "</loc>";
  if (!e.lastmod.empty()) s += "<lastmod>" + e.lastmod + "</lastmod>";
  s += "</url>\n";
  return s;
}

} // namespace

Made<std::string> ValidSiteAddress(std::string_view address) {
  auto refused = [&](const std::string& why) {
    return Made<std::string>{Outcome::Failed("The site's address [" + std::string(address) + "] " + why + "."), {}};
  };
  std::string_view rest;
  // The length must exceed the scheme's own, so a bare scheme is refused here, and the scheme is
  // matched in lower case only.
  if (address.size() > 7 && address.substr(0, 7) == "http://") rest = address.substr(7);
  else if (address.size() > 8 && address.substr(0, 8) == "https://") rest = address.substr(8);
  else return refused("must be an absolute address starting with http:// or https://");
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`' || c == '{' || c == '}')
      return refused("holds a space or a character an address cannot hold as it is");
  if (address.find_first_of("?#") != std::string_view::npos) return refused("must not hold a query or a fragment");
  std::string_view host = rest.substr(0, rest.find('/'));
  // What stands before the last "@" names a user, so "me@" leaves an empty host; ":8080" is a port
  // without one.
  if (size_t at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  if (host.empty() || host[0] == ':' || host[0] == '.') return refused("names no host");
  std::string valid(address);
  // An address ending in "/docs" becomes "/docs/", so that the entry "a.html" lands below docs and
  // not at "/docsa.html".
  if (valid.back() != '/') valid += '/';
  return {Outcome::Done(), std::move(valid)};
}

std::vector<std::pair<std::string, std::string>> SitemapFiles(std::string_view siteAddress, const std::vector<Entry>& entries,
                                                              size_t limit) {
  if (entries.empty()) return {}; // a urlset lists one address at least
  const std::string open = std::string(kHead) + "<urlset xmlns=\"" + std::string(kNamespace) + "\">\n";
  const std::string_view close = "</urlset>\n";
  std::vector<std::string> parts{open};
  size_t inPart = 0;
  for (const Entry& e : entries) {
    std::string line = UrlLines(siteAddress, e);
    // Tested before the line is added, with the closing tag's bytes counted in, since that tag
    // still has to follow. A limit of 0 is taken as 1. With a limit of 2, five entries make parts
    // of 2, 2 and 1.
    if (inPart == std::max<size_t>(limit, 1) || parts.back().size() + line.size() + close.size() > kMaxBytes) {
      parts.back() += close;
      parts.push_back(open);
      inPart = 0;
    }
    parts.back() += line;
    ++inPart;
  }
  parts.back() += close;
  if (parts.size() == 1) return {{kSitemapFile, std::move(parts[0])}};
  std::vector<std::pair<std::string, std::string>> files;
  std::string index = std::string(kHead) + "<sitemapindex xmlns=\"" + std::string(kNamespace) + "\">\n";
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string name = "sitemap-" + std::to_string(i + 1) + ".xml";
    index += "<sitemap><loc>";
    AppendXml(index, siteAddress);
    index += name + "</loc></sitemap>\n";
    files.emplace_back(std::move(name), std::move(parts[i]));
  }
  index += "</sitemapindex>\n";
  // The index can only be put in front once every part has its name; the caller gets it first, the
  // parts after it in order.
  files.insert(files.begin(), {kSitemapFile, std::move(index)});
  return files;
}

// For bytes shorter than kHead substr gives what there is, which then compares unequal.
bool IsOurs(std::string_view bytes) { return bytes.substr(0, kHead.size()) == kHead; }

bool IsSitemapName(std::string_view name) {
  if (name == kSitemapFile) return true;
  if (!name.starts_with("sitemap-") || !name.ends_with(".xml")) return false;
  // The 12 is "sitemap-" (8) and ".xml" (4): "sitemap-12.xml" has 14 characters and leaves "12".
  // Numbers start at 1 and are written without leading zeros, so "0" and "01" are not ours.
  std::string_view number = name.substr(8, name.size() - 12);
  if (number.empty() || number[0] == '0') return false;
  for (char c : number)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string W3CTime(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

} // namespace modSitemapWriter
