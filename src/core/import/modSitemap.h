#pragma once
#include "core/import/ImportNode.h"

#include <string>
#include <string_view>

// A site's sitemap (urlset, or a sitemap index with its parts in the site's folder) as an outline
// that follows the paths of its addresses. Nothing is fetched from the network: pages and parts
// are looked for in the site's folder, and no address leads outside it.
namespace modSitemap {

// Reads the sitemap file; the site's folder is the file's folder. Texts are the titles of the
// pages found there, else the last part of the address's path made readable.
ImportResult ReadSitemap(const std::string& file, const ImportProgress& progress = {});

// The same for a sitemap's text; siteFolder (may be empty: no pages are looked up) holds the
// pages and the index's parts.
ImportResult ReadSitemapText(std::string_view xml, const std::string& siteFolder, const ImportProgress& progress = {});

// The file in siteFolder that an address's path names, decoded and with its dot segments
// resolved as a browser resolves them, never above siteFolder; for a folder, its index page.
// Empty when there is none or the path cannot name a file of the site (an encoded separator or
// zero byte, a hidden name, a link that leads out of the folder).
std::string LocalFile(const std::string& siteFolder, std::string_view urlPath);

} // namespace modSitemap
