// Reading and writing the item XML of a generated tree, beside a bare parse of the same text.
#include "core/model/clsItem.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A tree of n items with the properties of a real item, three levels deep, ten children a node.
std::string TreeText(int n) {
  // The tree grows level by level through real items, and the text is what the base then writes.
  // The base itself is not counted in n.
  ItemPtr base = NewItem();
  const std::string props =
      "<Type>Item</Type><Label>Item+label</Label><Opened>False</Opened><Usecollapsed>True</Usecollapsed>"
      "<imgCollapsed>Bullet+Icons%5Cfolder%2Egif</imgCollapsed><Useexpanded>True</Useexpanded>"
      "<imgExpanded>Bullet+Icons%5Cfolderopen%2Egif</imgExpanded><Usemouseout>False</Usemouseout>"
      "<imgMouseout></imgMouseout><Usemouseover>False</Usemouseover><imgMouseover></imgMouseover>"
      "<Usetext>True</Usetext><Text>Some+menu+text</Text><Usefont>Default</Usefont><Fontfamily>Arial</Fontfamily>"
      "<Fontcolor>Black</Fontcolor><Fontsize>2</Fontsize><Linkurl>page%2Ehtml</Linkurl>"
      "<Linktooltip></Linktooltip><Uselinktarget>Default</Uselinktarget><Linktarget></Linktarget>";
  // The first 17 characters of props are "<Type>Item</Type>"; they are cut off so that the base
  // has a single Type. Props must therefore keep that element first.
  base->setXMLText("<Item><Type>Base</Type>" + props.substr(17) + "</Item>");
  // Plain pointers suffice here, since base stays alive to the end and each new item is appended
  // to its parent before its own ItemPtr goes out of scope.
  std::vector<clsItem*> level{base.get()};
  int made = 0;
  while (made < n) {
    std::vector<clsItem*> next;
    for (clsItem* parent : level)
      for (int i = 0; i < 10 && made < n; ++i, ++made) {
        // The count is tested for each child, so the last level may stop partway: for n = 10000
        // the passes make 10, 100 and 1000 items, then the remaining 8890.
        ItemPtr item = NewItem();
        item->setXMLText("<Item>" + props + "</Item>");
        parent->ItemSet().Append(item);
        next.push_back(item.get());
      }
    level = next;
  }
  return base->XMLText(1);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline: a bare parse of the same text, in seconds.
double BareParse(const std::string& text) {
  auto t0 = Clock::now();
  pugi::xml_document doc;
  // load_buffer parses a copy and leaves the text as it was, so each iteration can parse it again.
  benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
  // The time is taken before doc is destroyed, so releasing the parsed document isn't counted,
  // just as in ReadItemXML.
  return Seconds(Clock::now() - t0);
}

void ReadItemXML(benchmark::State& state) {
  const std::string text = TreeText(int(state.range(0)));
  double read = 0, parse = 0;
  for (auto _ : state) {
    // The baseline runs in each iteration beside the read, so both meet similar conditions on the
    // machine; it stays out of the time reported for the iteration.
    parse += BareParse(text);
    auto t1 = Clock::now();
    ItemPtr item = NewItem();
    item->setXMLText(text);
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(item);
    item.reset(); // releasing the document is not part of reading it
    read += Seconds(t2 - t1);
    // UseManualTime makes the benchmark report this value, which leaves out the parse and the
    // release of the item.
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["bare_parse_ms"] = 1000 * parse / double(state.iterations());
  state.counters["ratio_to_parse"] = read / parse;
  state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}

void WriteItemXML(benchmark::State& state) {
  const std::string text = TreeText(int(state.range(0)));
  ItemPtr item = NewItem();
  // The item is filled once before the loop, as writing is all that is measured here.
  item->setXMLText(text);
  double write = 0, parse = 0;
  for (auto _ : state) {
    parse += BareParse(text);
    auto t1 = Clock::now();
    // The returned string is a temporary that is freed at the end of this statement, so its
    // release falls within the measured time.
    benchmark::DoNotOptimize(item->XMLText(1));
    auto t2 = Clock::now();
    write += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["bare_parse_ms"] = 1000 * parse / double(state.iterations());
  // The baseline is a parse for writing as well, which puts the reading and writing ratios on one
  // scale.
  state.counters["ratio_to_parse"] = write / parse;
}

} // namespace

// The arguments are the numbers of items below the base.
BENCHMARK(ReadItemXML)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WriteItemXML)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
