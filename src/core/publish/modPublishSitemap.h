#pragma once
#include "core/publish/modPageDigests.h"
#include "core/publish/modPublish.h"

#include <string>
#include <vector>

class clsPublishJournal;

// The sitemap's part of a publish: its files at the site's root written after the pages, each
// in the journal first, and put back by the undo.
namespace modPublishSitemap {

// The sitemap files a publish would write that this program did not, by name: the publish is
// refused for them before anything is written.
std::vector<std::string> ForeignSitemapFiles(const modPublish::Plan& plan);

// Writes (with journal null, only plans) the sitemap's files from the pages' dates, reporting each
// in report.siteFiles; a file of that name that this program did not write is not replaced.
// Returns how many were written.
size_t WriteSitemap(const modPublish::Plan& plan, const modPageDigests::Digests& dated, clsPublishJournal* journal,
                    modPublish::Report& report);

// Puts a sitemap file back as the publish found it, while it holds what the publish wrote.
modPublish::PageReport UndoSiteFile(const std::string& realRoot, const modPublish::UndoEntry& e);

} // namespace modPublishSitemap
