#include "core/publish/modPublishSitemap.h"

#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/publish/clsPublishJournal.h"
#include "core/publish/modSitemapWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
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
    auto d = dated.find(linked.page);
    entries.push_back({linked.address, d == dated.end() ? std::string() : d->second.lastmod});
  }
  return modSitemapWriter::SitemapFiles(plan.siteAddress, entries, plan.sitemapLimit);
}

// What a sitemap file holds, in words.
std::string SitemapHolds(const std::string& bytes) {
  size_t n = 0;
  const bool index = bytes.find("<sitemapindex") != std::string::npos;
  for (size_t at = 0; (at = bytes.find(index ? "<sitemap>" : "<url>", at)) != std::string::npos; ++at) ++n;
  return (index ? "the index of " : "") + std::to_string(n) + (index ? (n == 1 ? " file" : " files") : n == 1 ? " address" : " addresses");
}

// A sitemap file at the site's root as it is now: missing (nullopt), or its bytes.
Made<std::optional<std::string>> SiteFileNow(const std::string& realRoot, const std::string& name) {
  const std::string path = realRoot + "/" + name;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {Outcome::Done(), std::nullopt};
  if (!S_ISREG(st.st_mode)) return {Outcome::Failed("it is not a file of its own")};
  Made<std::string> bytes = modSiteFolder::ReadPage(path, size_t(1) << 30);
  if (!bytes) return {bytes.outcome};
  return {Outcome::Done(), std::move(bytes.value)};
}

// The files of an earlier sitemap of ours that the new one does not list (an index of more files
// than now, or an index where now one file does), in the order of their numbers.
std::vector<std::string> StaleFiles(const std::string& realRoot, const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::string> stale;
  std::error_code ec;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(realRoot, ec)) {
    const std::string name = e.path().filename().string();
    if (name == modSitemapWriter::kSitemapFile || !modSitemapWriter::IsSitemapName(name)) continue;
    if (std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; })) stale.push_back(name);
  }
  auto number = [](const std::string& name) { return std::stoul(name.substr(8)); };
  std::sort(stale.begin(), stale.end(), [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
  return stale;
}

// Removes (with journal null, only plans) the files of our earlier sitemap that the new one no
// longer lists; a site's own file of such a name stays. Returns how many were removed.
size_t RemoveStale(const Plan& plan, const std::vector<std::pair<std::string, std::string>>& files, clsPublishJournal* journal,
                   Report& report) {
  size_t removed = 0;
  for (const std::string& name : StaleFiles(plan.realRoot, files)) {
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, name);
    if (!now || !now.value || !modSitemapWriter::IsOurs(*now.value)) continue;
    if (journal) {
      try {
        if (Outcome kept = journal->Append({{false, name, *now.value, 0, 0, UndoEntry::Kind::SiteGone}}); !kept)
          throw std::runtime_error(kept.reason());
        if (std::remove((plan.realRoot + "/" + name).c_str()) != 0) throw std::runtime_error(modSiteWalk::SystemReason(errno));
      } catch (const std::exception& ex) {
        report.siteFiles.push_back({name, PageOutcome::Failed, ex.what()});
        continue;
      }
      ++removed;
    }
    report.siteFiles.push_back({name, PageOutcome::Changed, modPublish::kSitemapFileRemoved});
  }
  return removed;
}

} // namespace

size_t WriteSitemap(const Plan& plan, const modPageDigests::Digests& dated, clsPublishJournal* journal, Report& report) {
  if (plan.siteAddress.empty()) {
    // A publish without the address leaves the sitemap of an earlier one as it is: the address
    // may just not have been given this time.
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, modSitemapWriter::kSitemapFile);
    if (now && now.value && modSitemapWriter::IsOurs(*now.value))
      report.siteFiles.push_back({modSitemapWriter::kSitemapFile, PageOutcome::LeftAlone,
                                  "kept as an earlier publish wrote it: no site's address was given"});
    return 0;
  }
  size_t written = 0;
  std::vector<std::pair<std::string, std::string>> files = PlannedSitemap(plan, dated);
  if (files.empty()) {
    report.siteFiles.push_back({modSitemapWriter::kSitemapFile, PageOutcome::LeftAlone, "the tree links to no page of the site"});
    return 0; // the earlier sitemap, whole, stays with the files it lists
  }
  for (auto& [name, bytes] : files) {
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, name);
    if (!now) {
      report.siteFiles.push_back({name, PageOutcome::Failed, now.outcome.reason()});
      continue;
    }
    if (now.value && *now.value == bytes) {
      report.siteFiles.push_back({name, PageOutcome::Unchanged, SitemapHolds(bytes) + ", as it is"});
      continue;
    }
    if (now.value && !modSitemapWriter::IsOurs(*now.value)) {
      report.siteFiles.push_back({name, PageOutcome::LeftAlone, "not written by this program, so not replaced"});
      continue;
    }
    if (journal) {
      UndoEntry e{false, name, now.value.value_or(std::string()), bytes.size(), Digest(bytes),
                  now.value ? UndoEntry::Kind::SiteFile : UndoEntry::Kind::SiteNew};
      try {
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
  return written + RemoveStale(plan, files, journal, report);
}

PageReport UndoSiteFile(const std::string& realRoot, const UndoEntry& e) {
  Made<std::optional<std::string>> now = SiteFileNow(realRoot, e.page);
  if (!now) return {e.page, PageOutcome::Failed, now.outcome.reason()};
  if (e.kind == UndoEntry::Kind::SiteGone) {
    if (now.value) return *now.value == e.before ? PageReport{e.page, PageOutcome::Unchanged, "as before the publish already"}
                                                 : PageReport{e.page, PageOutcome::LeftAlone, "made again since the publish, and kept"};
    try {
      modAtomicFile::WriteFileInside(realRoot, e.page, e.before);
    } catch (const std::exception& ex) {
      return {e.page, PageOutcome::Failed, ex.what()};
    }
    return {e.page, PageOutcome::Changed, "put back as before the publish"};
  }
  const bool isNew = e.kind == UndoEntry::Kind::SiteNew;
  if (now.value && now.value->size() == e.afterSize && Digest(*now.value) == e.afterDigest) {
    try {
      if (!isNew) modAtomicFile::WriteFileInside(realRoot, e.page, e.before);
      else if (std::remove((realRoot + "/" + e.page).c_str()) != 0) throw std::runtime_error(modSiteWalk::SystemReason(errno));
    } catch (const std::exception& ex) {
      return {e.page, PageOutcome::Failed, ex.what()};
    }
    return {e.page, PageOutcome::Changed, isNew ? "removed" : "put back as before the publish"};
  }
  if (isNew ? !now.value : now.value && *now.value == e.before) return {e.page, PageOutcome::Unchanged, "as before the publish already"};
  return {e.page, PageOutcome::LeftAlone, "changed since the publish, and kept"};
}

std::vector<std::string> ForeignSitemapFiles(const Plan& plan) {
  std::vector<std::string> foreign;
  for (const auto& [name, bytes] : PlannedSitemap(plan, {})) {
    Made<std::optional<std::string>> now = SiteFileNow(plan.realRoot, name);
    if (!now || (now.value && !modSitemapWriter::IsOurs(*now.value))) foreign.push_back(name);
  }
  return foreign;
}

} // namespace modPublishSitemap
