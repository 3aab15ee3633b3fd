/*
 * Builds a site's sitemap files in memory from the pages the menu links to, compares each with
 * what stands at the site's root, and writes those that differ. The plan supplies the address, the
 * linked pages and the size limit, and the page digests supply the dates. Writing and undoing meet
 * in the journal's entry: it holds the old bytes and the new text's length and digest, by which
 * the undo tells whether the file is still the one written.
 */
#include "core/publish/modPublishSitemap.h"

#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/publish/clsPublishJournal.h"
#include "core/publish/modSitemapWriter.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

using modPublish::Digest;
using modPublish::PageOutcome;
using modPublish::PageReport;
using modPublish::Plan;
using modPublish::Report;
using modPublish::UndoEntry;

namespace modPublishSitemap {
namespace {

// The sitemap's files as a publish writes them, each page dated as the publish found it.
std::vector<std::pair<std::string, std::string>> PlannedSitemap(const Plan& plan, const modPageDigests::Digests& dated) {
  std::vector<modSitemapWriter::Entry> entries;
  for (const clsSiteMenu::LinkedPage& linked : plan.menu->LinkedPages()) {
    // A linked page without a digest is still listed, with an empty date.
    auto d = dated.find(linked.page);
    entries.push_back({linked.address, d == dated.end() ? std::string() : d->second.lastmod});
  }
  return modSitemapWriter::SitemapFiles(plan.siteAddress, entries, plan.sitemapLimit);
}

// What a sitemap file holds, in words.
std::string SitemapHolds(const std::string& bytes) {
  size_t n = 0;
  const bool index = bytes.find("<sitemapindex") != std::string::npos;
  // The closing ">" in the searched text keeps the root element out of the count: "<url>" does not
  // match "<urlset". An index listing three files gives "the index of 3 files", a plain sitemap
  // with one entry "1 address".
  for (size_t at = 0; (at = bytes.find(index ? "<sitemap>" : "<url>", at)) != std::string::npos; ++at) ++n;
  return (index ? "the index of " : "") + std::to_string(n) + (index ? (n == 1 ? " file" : " files") : n == 1 ? " address" : " addresses");
}

// A sitemap file at the site's root as it is now: missing (nullopt), or its bytes.
Made<std::optional<std::string>> SiteFileNow(const std::string& realRoot, const std::string& name) {
  const std::string path = realRoot + "/" + name;
  struct stat st {};
  // lstat does not follow a link, so a symbolic link at this name fails the next test instead of
  // having its target read or compared.
  if (::lstat(path.c_str(), &st) != 0) return {Outcome::Done(), std::nullopt};
  if (!S_ISREG(st.st_mode)) return {Outcome::Failed("it is not a file of its own")};
  Made<std::string> bytes = modSiteFolder::ReadPage(path, size_t(1) << 30);
  if (!bytes) return {bytes.outcome};
  return {Outcome::Done(), std::move(bytes.value)};
}

} // namespace

size_t WriteSitemap(const Plan& plan, const modPageDigests::Digests& dated, clsPublishJournal* journal, Report& report) {
  size_t written = 0;
  std::vector<std::pair<std::string, std::string>> files = PlannedSitemap(plan, dated);
  if (files.empty())
    report.siteFiles.push_back({modSitemapWriter::kSitemapFile, PageOutcome::LeftAlone, "the tree links to no page of the site"});
  for (auto& [name, bytes] : files) {
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, name);
    if (!now) {
      report.siteFiles.push_back({name, PageOutcome::Failed, now.outcome.reason()});
      continue;
    }
    // This comes before the journal, so a file that already matches gets no undo entry and a later
    // undo does not touch it.
    if (now.value && *now.value == bytes) {
      report.siteFiles.push_back({name, PageOutcome::Unchanged, SitemapHolds(bytes) + ", as it is"});
      continue;
    }
    if (now.value && !modSitemapWriter::IsOurs(*now.value)) {
      report.siteFiles.push_back({name, PageOutcome::LeftAlone, "not written by this program, so not replaced"});
      continue;
    }
    // Without a journal the file is still reported as Changed below, but nothing is written and
    // the returned count stays 0.
    if (journal) {
      UndoEntry e{false, name, now.value.value_or(std::string()), bytes.size(), Digest(bytes),
                  now.value ? UndoEntry::Kind::SiteFile : UndoEntry::Kind::SiteNew};
      try {
        // The entry must precede the write: stopped between the two, the undo finds the old bytes
        // and reports Unchanged. A failed append throws, so no file is replaced without its entry;
        // the loop then goes on to the next file.
        if (Outcome kept = journal->Append({e}); !kept) throw std::runtime_error(kept.reason());
        modAtomicFile::WriteFileInside(plan.realRoot, name, bytes);
      } catch (const std::exception& ex) {
        report.siteFiles.push_back({name, PageOutcome::Failed, ex.what()});
        continue;
      }
      ++written;
    }
    report.siteFiles.push_back({name, PageOutcome::Changed, SitemapHolds(bytes)});
  }
  return written;
}

PageReport UndoSiteFile(const std::string& realRoot, const UndoEntry& e) {
  Made<std::optional<std::string>> now = SiteFileNow(realRoot, e.page);
  if (!now) return {e.page, PageOutcome::Failed, now.outcome.reason()};
  const bool isNew = e.kind == UndoEntry::Kind::SiteNew;
  // The length is compared first, so the digest is computed only for a file of the right size.
  if (now.value && now.value->size() == e.afterSize && Digest(*now.value) == e.afterDigest) {
    try {
      if (!isNew) modAtomicFile::WriteFileInside(realRoot, e.page, e.before);
      else if (std::remove((realRoot + "/" + e.page).c_str()) != 0) throw std::runtime_error(modSiteWalk::SystemReason(errno));
    } catch (const std::exception& ex) {
      return {e.page, PageOutcome::Failed, ex.what()};
    }
    return {e.page, PageOutcome::Changed, isNew ? "removed" : "put back as before the publish"};
  }
  // Reached when the file does not hold the publish's text, as when the write never happened or an
  // earlier undo already restored it. A new file counts as restored when it is missing, any other
  // when its bytes equal those kept.
  if (isNew ? !now.value : now.value && *now.value == e.before) return {e.page, PageOutcome::Unchanged, "as before the publish already"};
  return {e.page, PageOutcome::LeftAlone, "changed since the publish, and kept"};
}

std::vector<std::string> ForeignSitemapFiles(const Plan& plan) {
  std::vector<std::string> foreign;
  // Planned without dates, since only the names are used. A name whose file cannot be read, or is
  // not a regular file, counts as foreign too.
  for (const auto& [name, bytes] : PlannedSitemap(plan, {})) {
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, name);
    if (!now || (now.value && !modSitemapWriter::IsOurs(*now.value))) foreign.push_back(name);
  }
  return foreign;
}

} // namespace modPublishSitemap
