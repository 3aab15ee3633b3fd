// Checking a tree of 1,010 items against a generated site of 1,000 pages (10 folders of 100
// pages, each some 3 KB with the markers in its sidebar; some links broken, some pages linked by
// no item), beside reading the same pages in the same run. "vs_read" is the check's time divided
// by walking the site's folders and reading every page whole; "vs_read_list" divides by reading
// the pages from a list known beforehand, without the walk. CPU time of the thread, and wall time
// ("_wall").
#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/import/modSiteWalk.h"
#include "core/publish/modSiteCheck.h"
#include "support/TreeBuilder.h"

#include "bench/GeneratedPage.h"
#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = ThreadClock;
using Wall = std::chrono::steady_clock;

using Times = BenchTimes;

constexpr int kFolders = 10, kPages = 100;

struct Site {
  std::string root;
  std::vector<std::string> files;
  ItemPtr tree;

  Site() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    tree = TreeBuilder::Base();
    for (int folder = 0; folder < kFolders; ++folder) {
      std::string dir = "section-" + std::to_string(folder);
      std::filesystem::create_directories(root + "/" + dir);
      ItemPtr branch = TreeBuilder::Add(tree, TreeBuilder::Item({{"Text", "Section " + std::to_string(folder)}, {"LinkURL", dir + "/"}}));
      for (int page = 0; page < kPages; ++page) {
        std::string name = page == 0 ? "index.html" : "page-" + std::to_string(page) + ".html";
        // Every tenth page is linked by no item; every 25th item's page is missing.
        if (page > 0 && page % 10 != 0) {
          std::string link = page % 25 == 1 ? dir + "/gone-" + std::to_string(page) + ".html" : dir + "/" + name + "?from=menu#top";
          TreeBuilder::Add(branch, TreeBuilder::Item({{"Text", "Page " + std::to_string(page)}, {"LinkURL", link}}));
        }
        std::string path = root + "/" + dir + "/" + name;
        modAtomicFile::WriteFileText(path, GeneratedPage(page), false);
        files.push_back(path);
      }
    }
  }
  ~Site() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// The pages of a site's folders, found as any walk through a site finds them.
struct Lister : modSiteWalk::Visitor {
  std::vector<std::string> pages;
  void Page(const modSiteWalk::Entry& page) override { pages.push_back(page.path); }
  bool Skip(const modSiteWalk::Entry&) override { return false; }
  void Problem(const std::string&, const std::string&, bool) override {}
};

size_t ReadAll(const std::vector<std::string>& files) {
  size_t bytes = 0;
  for (const std::string& path : files) {
    Made<std::string> read = modSiteFolder::ReadPage(path);
    if (!read) std::abort();
    bytes += read.value.size();
  }
  return bytes;
}

void CheckSite(benchmark::State& state) {
  static Site site;
  Times check, read, readList;
  modSiteCheck::Report report;
  for (auto _ : state) {
    auto c0 = Clock::now();
    auto w0 = Wall::now();
    report = modSiteCheck::CheckSite(*site.tree, site.root);
    check.Add(c0, w0);
    if (!report.outcome.ok() || report.pages != site.files.size()) state.SkipWithError("check failed");

    c0 = Clock::now();
    w0 = Wall::now();
    Lister lister;
    modSiteWalk::Walk(site.root, lister);
    benchmark::DoNotOptimize(ReadAll(lister.pages));
    read.Add(c0, w0);

    c0 = Clock::now();
    w0 = Wall::now();
    benchmark::DoNotOptimize(ReadAll(site.files));
    readList.Add(c0, w0);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(site.files.size());
  state.counters["broken"] = static_cast<double>(report.Count(modSiteCheck::FindingKind::Broken));
  state.counters["orphans"] = static_cast<double>(report.Count(modSiteCheck::FindingKind::Orphan));
  state.counters["check_ms"] = check.cpu / n * 1e3;
  state.counters["read_ms"] = read.cpu / n * 1e3;
  state.counters["vs_read"] = check.cpu / read.cpu;
  state.counters["vs_read_wall"] = check.wall / read.wall;
  state.counters["vs_read_list"] = check.cpu / readList.cpu;
}

} // namespace

BENCHMARK(CheckSite)->Unit(benchmark::kMillisecond)->Iterations(20);
