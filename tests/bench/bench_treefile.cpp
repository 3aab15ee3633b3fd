// Opening and saving a generated tree of 10,000 items with 100 embedded images of 1-64 KiB,
// beside a bare parse of the same file text in the same run. "vs_parse" is the operation's time
// divided by the bare parse's.
#include "core/base/Prompts.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"

#include "bench/MediaScratch.h"
#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

using Clock = ThreadClock;
// Three benchmarks share one lazily built fixture, which generates a document, loads it into an
// item tree and saves that tree as a file. Each iteration times one open or save with the thread
// clock, then times BareParse on the fixture's file, adding both to running sums. The counters
// come from those sums after the loop, so the library's own time per iteration covers the bare
// parse too. The fixture's file and item tree have to stay unchanged, since later iterations and
// benchmarks reuse them.
double Seconds(Clock::time_point a, Clock::time_point b) { return (b - a).count(); }

// Answers without any dialog, so a failing operation cannot stall the run: questions get Cancel,
// and file and folder choices come back empty.
class SilentPrompts : public Prompts {
public:
  PromptAnswer Question(const std::string&, PromptButtons, PromptIcon, const std::string&) override {
    return PromptAnswer::Cancel;
  }
  void Message(const std::string& text, PromptIcon, const std::string&) override { failure = text; }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }
  std::string failure;
};

// The media library of 100 images and the generated document saved as a tree in its scratch folder.
struct Fixture : MediaScratch {
  std::string tree;
  ItemPtr base;

  Fixture() : MediaScratch(1) {
    auto image = MediaScratch::Image;
    std::string xml = "<Item><Type>Base</Type><Label>Bench</Label><imgBackImage>" + image(0) +
                      "</imgBackImage><UseTreelines>True</UseTreelines><FontFamily>Verdana</FontFamily>";
    int n = 0;
    for (int top = 0; top < 100; ++top) {
      for (int sub = 0; sub < 100; ++sub, ++n) {
        xml += "<Item><Type>Item</Type><Label>Item%20" + std::to_string(n) + "</Label><Text>Text%20of%20item%20" +
               std::to_string(n) + "</Text><UseText>True</UseText><imgCollapsed>" + image(n % 100) +
               "</imgCollapsed><imgExpanded>" + image((n + 1) % 100) +
               "</imgExpanded><UseCollapsed>True</UseCollapsed><LinkUrl>http://example.com/" + std::to_string(n) +
               ".html</LinkUrl><LinkTarget>default</LinkTarget><Opened>False</Opened>";
        // The first item of each group stays open here, so the 99 after it become its children and
        // the closing tag after the inner loop ends it. That gives 100 top-level items with 99
        // children each, 10,000 in all.
        if (sub > 0) xml += "</Item>";
      }
      xml += "</Item>";
    }
    xml += "</Item>";
    base = NewItem();
    base->setXMLText(xml);
    tree = root + "bench.tree";
    SilentPrompts prompts;
    // Every benchmark reads this file, so without it there is nothing to measure.
    if (!ShowOutcome(prompts, modTree::SaveTreeFile(tree, *base, modPaths::MediaPath))) std::abort();
  }
};

Fixture& Shared() {
  // Built on the first call, which each benchmark makes before its timed loop, and kept for the
  // whole process.
  static Fixture fixture;
  return fixture;
}

// The bare parse: read the file and parse it as it stands.
double BareParse(const std::string& path) {
  auto t0 = Clock::now();
  std::string text = modCommon::ReadFileText(path);
  pugi::xml_document doc;
  // Parsing in place modifies the text and leaves the document pointing into it, so text must be
  // declared before doc to outlive it.
  pugi::xml_parse_result parsed = doc.load_buffer_inplace(text.data(), text.size());
  benchmark::DoNotOptimize(parsed);
  return Seconds(t0, Clock::now());
}

void OpenTree(benchmark::State& state) {
  Fixture& f = Shared();
  SilentPrompts prompts;
  double open = 0, parse = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ItemPtr base;
    bool ok = ShowOutcome(prompts, modTree::ReadTreeFile(f.tree, base, {.mediaPath = modPaths::MediaPath}));
    open += Seconds(t0, Clock::now());
    // The size check is reached only when the open succeeded, so a null base is not dereferenced.
    if (!ok || base->SubItems().size() != 100) state.SkipWithError("open failed");
    parse += BareParse(f.tree);
  }
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(f.tree)) / (1 << 20);
  state.counters["parse_ms"] = parse / static_cast<double>(state.iterations()) * 1e3;
  // Both sums cover the same iterations, so their ratio needs no division by the count.
  state.counters["vs_parse"] = open / parse;
}

// Opening into a library that lacks every image: each one is unscrambled and written.
void OpenTreeRestoringImages(benchmark::State& state) {
  Fixture& f = Shared();
  SilentPrompts prompts;
  double open = 0, parse = 0;
  const std::string media = modPaths::MediaPath;
  for (auto _ : state) {
    state.PauseTiming();
    modPaths::MediaPath = f.root + "Empty/";
    // Emptied before each open, as the images restored by the previous iteration would otherwise
    // still be there.
    std::filesystem::remove_all(modPaths::MediaPath);
    std::filesystem::create_directories(modPaths::MediaPath);
    state.ResumeTiming();
    auto t0 = Clock::now();
    ItemPtr base;
    bool ok = ShowOutcome(prompts, modTree::ReadTreeFile(f.tree, base, {.mediaPath = modPaths::MediaPath}));
    open += Seconds(t0, Clock::now());
    if (!ok) state.SkipWithError("open failed");
    parse += BareParse(f.tree);
  }
  // The path is global, and SaveTree passes it on too.
  modPaths::MediaPath = media;
  state.counters["vs_parse"] = open / parse;
}

void SaveTree(benchmark::State& state) {
  Fixture& f = Shared();
  SilentPrompts prompts;
  double save = 0, parse = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Saved under another name so that the file BareParse reads stays the fixture's own.
    bool ok = ShowOutcome(prompts, modTree::SaveTreeFile(f.root + "saved.tree", *f.base, modPaths::MediaPath));
    save += Seconds(t0, Clock::now());
    if (!ok) state.SkipWithError("save failed");
    parse += BareParse(f.tree);
  }
  state.counters["vs_parse"] = save / parse;
}

} // namespace

BENCHMARK(OpenTree)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenTreeRestoringImages)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveTree)->Unit(benchmark::kMillisecond);
