// One recovery copy of a tree of 5,000 items with 100 embedded images of 1-64 KiB, beside the
// plain Save of the same tree in the same run. "vs_save" is the copy's time divided by the
// save's. The copy is written as the editor writes it: the items are copied on the editor's
// thread ("take_ms", what the user could feel; "take_vs_frame" against a 16 ms frame), and the
// rest is done on the keeper's thread, here run on the benchmark's own thread to be timed alike.
#include "core/app/clsRecoveryKeeper.h"
#include "core/base/Prompts.h"
#include "core/files/modRecovery.h"
#include "core/files/modTree.h"
#include "core/model/modCommon.h"
#include "core/model/modPaths.h"

#include "bench/MediaScratch.h"
#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

double Seconds(ThreadClock::time_point a, ThreadClock::time_point b) { return (b - a).count(); }

class QuietPrompts : public Prompts {
public:
  PromptAnswer Question(const std::string&, PromptButtons, PromptIcon, const std::string&) override {
    return PromptAnswer::Cancel;
  }
  void Message(const std::string&, PromptIcon, const std::string&) override { std::abort(); }
  FileDialogResult OpenFileDialog(const FileDialogRequest&) override { return {}; }
  FileDialogResult SaveFileDialog(const FileDialogRequest&) override { return {}; }
  std::string PickFolder(const std::string&, const std::string&) override { return {}; }
};

struct RecoveryFixture : MediaScratch {
  ItemPtr base;

  RecoveryFixture() : MediaScratch(2) {
    auto image = MediaScratch::Image;
    std::string xml = "<Item><Type>Base</Type><Label>Bench</Label><UseTreelines>True</UseTreelines>";
    int n = 0;
    for (int top = 0; top < 50; ++top) {
      for (int sub = 0; sub < 100; ++sub, ++n) {
        xml += "<Item><Type>Item</Type><Label>Item%20" + std::to_string(n) + "</Label><Text>Text%20of%20item%20" +
               std::to_string(n) + "</Text><UseText>True</UseText><imgCollapsed>" + image(n % 100) +
               "</imgCollapsed><imgExpanded>" + image((n + 1) % 100) +
               "</imgExpanded><LinkUrl>http://example.com/" + std::to_string(n) + ".html</LinkUrl><Opened>False</Opened>";
        if (sub > 0) xml += "</Item>";
      }
      xml += "</Item>";
    }
    xml += "</Item>";
    base = NewItem();
    base->setXMLText(xml);
  }
};

void RecoveryCopy(benchmark::State& state) {
  RecoveryFixture f;
  QuietPrompts prompts;
  clsRecoveryKeeper keeper(f.root + "Recovery/copy.tree");
  double save = 0, copy = 0, take = 0;
  for (auto _ : state) {
    auto t0 = ThreadClock::now();
    if (!ShowOutcome(prompts, modTree::SaveTreeFile(f.root + "saved.tree", *f.base, modPaths::MediaPath))) state.SkipWithError("save failed");
    auto t1 = ThreadClock::now();
    modRecovery::Snapshot snapshot = modRecovery::Take(*f.base, f.root + "saved.tree", modPaths::MediaPath);
    auto t2 = ThreadClock::now();
    modRecovery::Write(keeper.Path(), snapshot, keeper.ImageEntries(modTree::ImageValues(*snapshot.base), snapshot.mediaPath));
    auto t3 = ThreadClock::now();
    save += Seconds(t0, t1);
    take += Seconds(t1, t2);
    copy += Seconds(t1, t3);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["save_ms"] = save / runs * 1e3;
  state.counters["copy_ms"] = copy / runs * 1e3;
  state.counters["vs_save"] = copy / save;
  state.counters["take_ms"] = take / runs * 1e3;
  state.counters["take_vs_frame"] = take / runs / 0.016;
}

} // namespace

BENCHMARK(RecoveryCopy)->Unit(benchmark::kMillisecond)->Iterations(10);
