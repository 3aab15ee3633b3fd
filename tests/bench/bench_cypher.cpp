// The scrambler's fast form beside the straightforward round-by-round loop, hexadecimal
// conversion included, on the same bytes in the same run. "speedup" is loop time / fast time.
#include "core/files/clsCypher.h"
#include "core/files/modScramble.h"
#include "support/ReferenceCypher.h"

#include "bench/ThreadClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <random>
#include <string>

namespace {

using Clock = ThreadClock;

// The generator starts from a fixed seed, so the same n gives the same bytes in both benchmarks
// and in every run.
std::string RandomBytes(size_t n) {
  std::mt19937 gen(42);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return (b - a).count(); }

// The loop's hexadecimal reading, a pair at a time.
std::string LoopFromHex(const std::string& hex) {
  // Needs an even number of hexadecimal digits, as an odd length would leave a last lone digit
  // read as a byte of its own; "4a" becomes the byte 74. std::stoi throws on a pair that doesn't
  // start with a digit.
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

void Report(benchmark::State& state, size_t bytes, double fast, double loop) {
  // Both times are sums over the iterations, so the size is multiplied by their number too: 16 MiB
  // in 10 iterations counts as 160 MiB.
  double mib = static_cast<double>(bytes) / (1 << 20) * static_cast<double>(state.iterations());
  state.counters["fast_MiB/s"] = mib / fast;
  state.counters["loop_MiB/s"] = mib / loop;
  state.counters["speedup"] = loop / fast;
}

void Scramble(benchmark::State& state) {
  const std::string data = RandomBytes(static_cast<size_t>(state.range(0)));
  const std::string_view key = modScramble::kScrambleKey;
  double fast = 0, loop = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string hex = clsCypher().EncryptString(data, key, true);
    auto t1 = Clock::now();
    // The loop is given the framing by hand: three bytes before the data and two after it, which
    // Unscramble takes off again. Building this buffer counts as loop time.
    std::string buffer = "\x11\x22\x33" + data + "\x44\x55";
    reference::Encrypt(buffer, key);
    std::string loopHex = reference::ToHex(buffer);
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(hex.data());
    benchmark::DoNotOptimize(loopHex.data());
    fast += Seconds(t0, t1);
    loop += Seconds(t1, t2);
  }
  Report(state, data.size(), fast, loop);
}

void Unscramble(benchmark::State& state) {
  const std::string data = RandomBytes(static_cast<size_t>(state.range(0)));
  const std::string_view key = modScramble::kScrambleKey;
  const std::string hex = clsCypher().EncryptString(data, key, true);
  double fast = 0, loop = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string text = clsCypher().DecryptString(hex, key, true);
    auto t1 = Clock::now();
    std::string buffer = LoopFromHex(hex);
    reference::Decrypt(buffer, key);
    // Drops the three leading and two trailing bytes: for 1 MiB of data the buffer holds 1048581
    // bytes and 1048576 remain.
    std::string loopText = buffer.substr(3, buffer.size() - 5);
    auto t2 = Clock::now();
    // Compared after t2, so the check costs neither form any time. The loop decrypts what the fast
    // form encrypted, so this also shows that the two agree on the format.
    if (text != data || loopText != data) state.SkipWithError("round trip failed");
    fast += Seconds(t0, t1);
    loop += Seconds(t1, t2);
  }
  Report(state, data.size(), fast, loop);
}

} // namespace

// The time column covers both forms together; the counters are what separates them.
BENCHMARK(Scramble)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Unscramble)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
