// Importing a generated site of 10,000 pages (100 folders of 100 pages, each some 4 KB with a
// head, a navigation list and text) into items, beside reading the same files' bytes in the same
// run. "vs_read" is the import's time divided by the bare reads'.
#include "core/files/modAtomicFile.h"
#include "core/import/modImport.h"
#include "core/import/modSiteFolder.h"
#include "core/model/modCommon.h"

#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = ThreadClock;
// The clock's time_point is itself a duration in seconds held as a double, so the difference needs
// no cast.
double Seconds(Clock::time_point a, Clock::time_point b) { return (b - a).count(); }

// Owns a folder on disk from construction to destruction. The files list holds the full path of
// each page, so the bare reads need no walk of the folders, while the import is given only the
// root.
struct Site {
  std::string root;
  std::vector<std::string> files;

  Site() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-site-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so root may be taken from it only after this
    // call.
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::string nav = "<nav><ul>";
    for (int i = 0; i < 12; ++i)
      nav += "<li><a href=\"/section-" + std::to_string(i) + "/index.html\">Section " + std::to_string(i) + "</a></li>\n";
    nav += "</ul></nav>\n";
    std::string text;
    for (int i = 0; i < 20; ++i)
      text += "<p>Gardening &amp; tools: a paragraph of ordinary text about page content, with a <a href=\"x.html\">link</a>.</p>\n";
    for (int folder = 0; folder < 100; ++folder) {
      std::string dir = "section-" + std::to_string(folder);
      std::filesystem::create_directories(root + "/" + dir);
      for (int page = 0; page < 100; ++page) {
        // Page 0 becomes the folder's index, so each folder holds index.html and page-1.html to
        // page-99.html.
        std::string name = page == 0 ? "index.html" : "page-" + std::to_string(page) + ".html";
        std::string bytes = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                            "<meta name=\"viewport\" content=\"width=device-width\">\n<title>Page " +
                            std::to_string(page) + " of section " + std::to_string(folder) +
                            " \xE2\x80\x93 Caf\xC3\xA9</title>\n<link rel=\"stylesheet\" href=\"/site.css\">\n"
                            "</head>\n<body>\n<header><h1>Section heading</h1></header>\n" + nav + "<main>\n" + text +
                            "</main>\n<footer>Footer</footer>\n</body>\n</html>\n";
        std::string path = root + "/" + dir + "/" + name;
        modAtomicFile::WriteFileText(path, bytes, false);
        files.push_back(path);
      }
    }
  }
  ~Site() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Builds the site on the first call and keeps it until the program ends. ImportSite calls this
// before its loop, so writing the pages is not timed.
Site& Shared() {
  static Site site;
  return site;
}

double ReadAll(const Site& site) {
  auto t0 = Clock::now();
  size_t total = 0;
  for (const std::string& path : site.files) {
    Made<std::string> bytes = modSiteFolder::ReadPage(path);
    if (bytes) total += bytes.value.size();
  }
  // Makes the sum count as used, so the compiler can't drop the work behind it.
  benchmark::DoNotOptimize(total);
  return Seconds(t0, Clock::now());
}

void ImportSite(benchmark::State& state) {
  Site& site = Shared();
  ItemPtr style = NewItem();
  for (const char* p : {"Type", "Label", "Opened", "UseText", "Text", "LinkURL", "LinkToolTip", "UseLinkTarget", "LinkTarget"})
    style->Props().Add(p, "");
  double import = 0, read = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ImportResult result = modSiteFolder::ReadSiteFolder(site.root);
    std::vector<ItemPtr> items = modImport::BuildItems(result.value, {style, style});
    import += Seconds(t0, Clock::now());
    // Runs after the clock has stopped. 100 folders of 100 pages must give 10,000 nodes, and one
    // top item for each folder.
    if (!result || CountNodes(result.value) != 10000 || items.size() != 100) state.SkipWithError("import failed");
    read += ReadAll(site);
  }
  state.counters["pages"] = static_cast<double>(site.files.size());
  state.counters["read_ms"] = read / static_cast<double>(state.iterations()) * 1e3;
  // Both sums cover the same runs, so the count cancels out: 0.9 s of import over 0.3 s of reads
  // gives 3.
  state.counters["vs_read"] = import / read;
}

} // namespace

// The time the library itself reports spans the whole loop body, bare reads included; the import
// alone is vs_read times read_ms.
BENCHMARK(ImportSite)->Unit(benchmark::kMillisecond)->Iterations(3);
