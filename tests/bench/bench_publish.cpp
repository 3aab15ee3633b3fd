// Publishing a menu of 1,050 items into a generated site of 5,000 pages (50 folders of 100 pages,
// each some 3 KB with the markers in its sidebar), beside reading the same pages and writing the
// same bytes in the same run. "vs_safe" is the publish's time divided by reading each page and
// writing it as the program writes a user's file (beside it, synced, renamed); "vs_plain" divides
// by reading and overwriting each page in place. CPU time of the thread, and wall time ("_wall").
// "again_ms" is a second publish of the same tree, which writes nothing.
// PublishNavigation publishes into the same site with trail and pager markers beside the menu's
// in every page: "vs_menu" is its time divided by publishing the menu alone into the site
// without them, in the same run.
#include "core/files/modAtomicFile.h"
#include "core/import/modSiteFolder.h"
#include "core/model/modCommon.h"
#include "core/publish/modPublish.h"
#include "support/TreeBuilder.h"

#include "bench/GeneratedPage.h"
#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = ThreadClock;
using Wall = std::chrono::steady_clock;

using Times = BenchTimes;

struct Site {
  std::string root;
  std::vector<std::string> files;
  std::vector<std::string> original;
  ItemPtr tree;

  // linkedPerFolder pages of each folder of 100 have an item of the tree.
  explicit Site(bool navigation = false, int linkedPerFolder = 20) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-publish-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    // The media library the menu's files come from: the blank picture is all this tree shows.
    std::filesystem::create_directories(root + "-media");
    modAtomicFile::WriteFileText(root + "-media/202.gif", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00;", 14), false);
    tree = TreeBuilder::Base();
    for (int folder = 0; folder < 50; ++folder) {
      std::string dir = "section-" + std::to_string(folder);
      std::filesystem::create_directories(root + "/" + dir);
      ItemPtr branch = TreeBuilder::Add(tree, TreeBuilder::Item({{"Text", "Section " + std::to_string(folder)},
                                                                  {"LinkURL", dir + "/index.html"}}));
      for (int page = 0; page < 100; ++page) {
        std::string name = page == 0 ? "index.html" : "page-" + std::to_string(page) + ".html";
        if (page > 0 && page <= linkedPerFolder)
          TreeBuilder::Add(branch, TreeBuilder::Item({{"Text", "Page " + std::to_string(page)}, {"LinkURL", dir + "/" + name}}));
        std::string bytes = GeneratedPage(page, navigation);
        std::string path = root + "/" + dir + "/" + name;
        modAtomicFile::WriteFileText(path, bytes, false);
        files.push_back(path);
        original.push_back(bytes);
      }
    }
  }
  ~Site() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::remove_all(root + "-media", ec);
  }
  void Restore() const {
    for (size_t i = 0; i < files.size(); ++i) modAtomicFile::WriteFileText(files[i], original[i], false);
    std::filesystem::remove_all(root + "/menu");
  }
};

// Reads every page and writes its bytes back: as the program writes a user's file, or in place.
void ReadWrite(const Site& site, bool safe, Times& t) {
  auto c0 = Clock::now();
  auto w0 = Wall::now();
  for (const std::string& path : site.files) {
    Made<std::string> read = modSiteFolder::ReadPage(path);
    if (!read) std::abort();
    const std::string& bytes = read.value;
    if (safe) {
      modAtomicFile::WriteFileText(path, bytes, true);
    } else if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  t.Add(c0, w0);
}

void PublishSite(benchmark::State& state) {
  static Site site;
  modPublish::Options options;
  options.mediaPath = site.root + "-media/";
  Times publish, again, safe, plain;
  for (auto _ : state) {
    site.Restore();
    auto c0 = Clock::now();
    auto w0 = Wall::now();
    modPublish::Report r = modPublish::Publish(*site.tree, site.root, options);
    publish.Add(c0, w0);
    if (!r.outcome.ok() || r.Count(modPublish::PageOutcome::Changed) != site.files.size()) state.SkipWithError("publish failed");
    c0 = Clock::now();
    w0 = Wall::now();
    r = modPublish::Publish(*site.tree, site.root, options);
    again.Add(c0, w0);
    if (r.Count(modPublish::PageOutcome::Unchanged) != site.files.size()) state.SkipWithError("second publish wrote");
    ReadWrite(site, true, safe);
    ReadWrite(site, false, plain);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(site.files.size());
  state.counters["page_kb"] = static_cast<double>(modCommon::ReadFileText(site.files[1]).size()) / 1024;
  state.counters["publish_ms"] = publish.cpu / n * 1e3;
  state.counters["again_ms"] = again.cpu / n * 1e3;
  state.counters["safe_rw_ms"] = safe.cpu / n * 1e3;
  state.counters["vs_safe"] = publish.cpu / safe.cpu;
  state.counters["vs_safe_wall"] = publish.wall / safe.wall;
  state.counters["vs_plain"] = publish.cpu / plain.cpu;
  state.counters["vs_plain_wall"] = publish.wall / plain.wall;
}

void PublishNavigation(benchmark::State& state) {
  // Every page has its item, so that every page gets a trail and a pager to write.
  static Site menuOnly(false, 99), navigation(true, 99);
  modPublish::Options options;
  options.mediaPath = menuOnly.root + "-media/";
  Times menu, all;
  bool navigationFirst = false; // the two take turns at going first, so that neither gains from the other's cache
  for (auto _ : state) {
    navigationFirst = !navigationFirst;
    for (Site* site : navigationFirst ? std::vector<Site*>{&navigation, &menuOnly} : std::vector<Site*>{&menuOnly, &navigation}) {
      site->Restore();
      auto c0 = Clock::now();
      auto w0 = Wall::now();
      modPublish::Report r = modPublish::Publish(*site->tree, site->root, options);
      (site == &menuOnly ? menu : all).Add(c0, w0);
      if (!r.outcome.ok() || r.Count(modPublish::PageOutcome::Changed) != site->files.size()) state.SkipWithError("publish failed");
    }
  }
  double n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(navigation.files.size());
  state.counters["menu_ms"] = menu.cpu / n * 1e3;
  state.counters["all_ms"] = all.cpu / n * 1e3;
  state.counters["vs_menu"] = all.cpu / menu.cpu;
  state.counters["vs_menu_wall"] = all.wall / menu.wall;
}

} // namespace

BENCHMARK(PublishSite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PublishNavigation)->Unit(benchmark::kMillisecond)->Iterations(4);
