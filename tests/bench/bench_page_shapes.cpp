// Reading a page's navigation list (what New from Site and Import do with each page) on pages
// of 1, 2, 4 and 8 MB built of the shapes that once froze or crashed the reader: a deep nesting
// behind an empty comment or a stray quote, lists nested without end tags, one element of a
// million attributes, and a long list of ordinary items that is read whole. Each size is timed
// in the same run as the one before it: "x2MB" is the 2 MB page's time divided by the 1 MB
// page's, and so on; a reader linear in the page's size keeps each near 2.
#include "core/import/modPageReader.h"

#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

double Seconds(ThreadClock::time_point a, ThreadClock::time_point b) { return (b - a).count(); }

struct Shape {
  const char* head;
  const char* piece;
  const char* tail;
};

std::string Page(const Shape& shape, size_t bytes) {
  std::string page = shape.head;
  const std::string piece = shape.piece;
  page.reserve(bytes + piece.size() + 16);
  while (page.size() < bytes) page += piece;
  return page + shape.tail;
}

// The best of three reads, so that a pause of the shared machine counts for nothing.
double ReadTime(const std::string& page) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    auto t0 = ThreadClock::now();
    ImportResult list = modPageReader::ReadNavList(page);
    benchmark::DoNotOptimize(list);
    best = std::min(best, Seconds(t0, ThreadClock::now()));
  }
  return best;
}

void ReadShape(benchmark::State& state, Shape shape) {
  const size_t mb = 1 << 20;
  double times[4] = {};
  for (auto _ : state)
    for (int k = 0; k < 4; ++k) times[k] = ReadTime(Page(shape, mb << k));
  for (int k = 0; k < 4; ++k) state.counters["ms_" + std::to_string(1 << k) + "MB"] = times[k] * 1e3;
  for (int k = 1; k < 4; ++k) state.counters["x" + std::to_string(1 << k) + "MB"] = times[k] / times[k - 1];
}

} // namespace

BENCHMARK_CAPTURE(ReadShape, empty_comment, Shape{"<!-->", "<div>", ""})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadShape, stray_quote, Shape{"<p a\"b>", "<div>", "\""})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadShape, nested_lists, Shape{"", "<ul><li>", ""})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadShape, attributes, Shape{"<p ", "a ", ">"})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ReadShape, long_list, Shape{"<nav><ul>", "<li><a href=\"page.html\">An item</a></li>\n", "</ul></nav>"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
