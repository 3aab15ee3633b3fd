#pragma once
#include "core/base/Outcome.h"

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The sitemap a publish writes at the site's root: every page of the site the tree links to, by
// its absolute address, with the date its own content last changed.
namespace modSitemapWriter {

inline constexpr const char* kSitemapFile = "sitemap.xml";
// What the sitemap protocol lets one file list; past it, sitemap.xml is an index of files.
inline constexpr size_t kMaxAddresses = 50000;
inline constexpr size_t kMaxBytes = size_t(50) << 20;

// The site's address as every page's address starts: http or https, with a host, ending in "/"
// (added when missing). Failed, saying why, for anything else.
Made<std::string> ValidSiteAddress(std::string_view address);

struct Entry {
  std::string address; // from the site's root, escaped as in a link ("docs/caf%C3%A9.html")
  std::string lastmod; // W3C date and time, or empty when not known
};

// The files to write at the site's root, each name with its bytes: sitemap.xml alone, or with
// more than limit addresses (or more bytes than the protocol allows) sitemap.xml as the index of
// sitemap-1.xml, sitemap-2.xml and so on. None without entries: the protocol has no empty sitemap.
std::vector<std::pair<std::string, std::string>> SitemapFiles(std::string_view siteAddress, const std::vector<Entry>& entries,
                                                              size_t limit = kMaxAddresses);

// Whether a sitemap file's bytes are one this program wrote, which a publish may replace.
bool IsOurs(std::string_view bytes);
// Whether a name at the site's root is one SitemapFiles may write.
bool IsSitemapName(std::string_view name);

// A time as a sitemap's lastmod: "2027-01-04T15:39:26Z".
std::string W3CTime(std::time_t time);

} // namespace modSitemapWriter
