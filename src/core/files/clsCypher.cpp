#include "core/files/clsCypher.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How the cipher is run. Each of the 16 rounds walks the buffer once, pair by pair, and the
// value it carries from one pair to the next makes a round strictly serial. But round r + 1 at
// position i only needs round r to have finished position i + 1, so the rounds can run together
// as a wavefront: round r works LAG positions behind round r - 1. The 16 rounds at one step of
// the wavefront are then independent of each other and run side by side, one per byte lane of a
// 16-byte vector, and the buffer is read and written once instead of 16 times. The triangles at
// both ends, where not every round is inside the buffer, run pair by pair in the same order.
// Every order that keeps those two dependencies gives the bytes of the round-by-round loop.
//
// Deciphering walks the buffer backwards; it runs on the reversed buffer with the same engine.

namespace {

constexpr int kRounds = 16;
constexpr std::ptrdiff_t kLag = 4; // positions between neighbouring rounds; at least 2

// (a + b) mod 255 for a sum below 510.
inline uint8_t AddMod255(unsigned a, unsigned b) {
  unsigned s = a + b;
  return static_cast<uint8_t>(s >= 255 ? s - 255 : s);
}

// The prepared key: at least 3 bytes, m the index of its last byte.
struct PreparedKey {
  std::vector<uint8_t> k;
  std::ptrdiff_t m;
  explicit PreparedKey(std::string_view key) : k(key.begin(), key.end()) {
    while (k.size() < 3) k.push_back(1);
    // Key bytes are only ever added modulo 255, where 255 counts as 0; folding it here keeps every
    // sum below 510, which the one-step reductions below rely on.
    for (uint8_t& byte : k)
      if (byte == 255) byte = 0;
    m = static_cast<std::ptrdiff_t>(k.size()) - 1;
  }
};

// One pair step in working order: x is the value the round carries into position i, y the value
// at i + 1 as the previous round left it. Returns the final value at i; y becomes the new carry.
template <bool Encrypt>
inline uint8_t Step(uint8_t x, uint8_t& y, uint8_t first, uint8_t second) {
  if constexpr (Encrypt) {
    uint8_t x1 = x ^ AddMod255(y, first);
    uint8_t y1 = y ^ x1;
    uint8_t x2 = x1 ^ AddMod255(y1, second);
    y = y1;
    return x2;
  } else {
    uint8_t y1 = y ^ AddMod255(x, first);
    uint8_t x1 = x ^ y1;
    y = y1 ^ AddMod255(x1, second);
    return x1;
  }
}

template <bool Encrypt>
class Wavefront {
public:
  Wavefront(uint8_t* b, std::ptrdiff_t length, const PreparedKey& key, const std::function<void(int)>& progress)
      : b_(b), n_(length), key_(key), progress_(progress) {}

  void Run() {
    const std::ptrdiff_t last = n_ - 2; // last pair position
    const std::ptrdiff_t end = last + kLag * (kRounds - 1) + 1;
    std::ptrdiff_t t = 0;
#if defined(__SSE2__)
    const std::ptrdiff_t first = kLag * (kRounds - 1);
    if (last >= first + 64 && key_.m <= 4096) {
      Scalar(0, first);
      Vector(first, last + 1);
      t = last + 1;
    }
#endif
    Scalar(t, end);
  }

private:
  // Key index of the pair at working position i.
  std::ptrdiff_t KeyIndex(std::ptrdiff_t i) const {
    return Encrypt ? i % key_.m : (n_ - 2 - i) % key_.m;
  }
  uint8_t First(std::ptrdiff_t j) const { return key_.k[Encrypt ? j : j + 1]; }
  uint8_t Second(std::ptrdiff_t j) const { return key_.k[Encrypt ? j + 1 : j]; }

  void Scalar(std::ptrdiff_t from, std::ptrdiff_t to) {
    const std::ptrdiff_t last = n_ - 2;
    for (std::ptrdiff_t t = from; t < to; ++t) {
      for (int r = 0; r < kRounds; ++r) {
        std::ptrdiff_t i = t - kLag * r;
        if (i < 0) break;
        if (i > last) continue;
        std::ptrdiff_t j = KeyIndex(i);
        b_[i] = Step<Encrypt>(b_[i], b_[i + 1], First(j), Second(j));
      }
      Report(t);
    }
  }

  // Round r finishes with the diagonal that takes it over the last pair.
  void Report(std::ptrdiff_t t) {
    std::ptrdiff_t behind = t - (n_ - 2);
    if (!progress_ || behind < 0 || behind % kLag != 0 || behind / kLag >= kRounds) return;
    double done = static_cast<double>(behind / kLag + 1) / kRounds * 100.0;
    progress_(static_cast<int>(std::lround(done)));
  }

#if defined(__SSE2__)
  // (a + b) mod 255 in each lane: the 8-bit sum wraps at 256, so one is added back whenever the
  // true sum reached 255 (the saturated sum then reads 255).
  static __m128i AddMod255(__m128i a, __m128i b) {
    __m128i wrapped = _mm_add_epi8(a, b);
    __m128i reached = _mm_cmpeq_epi8(_mm_adds_epu8(a, b), _mm_set1_epi8(-1));
    return _mm_sub_epi8(wrapped, reached);
  }

  // Diagonals [from, to), every round inside the buffer. Lane r holds round r.
  void Vector(std::ptrdiff_t from, std::ptrdiff_t to) {
    const std::ptrdiff_t m = key_.m;
    // Key bytes per lane for each value of the key phase.
    std::vector<uint8_t> firsts(static_cast<size_t>(m) * 16), seconds(static_cast<size_t>(m) * 16);
    for (std::ptrdiff_t s = 0; s < m; ++s) {
      for (int r = 0; r < kRounds; ++r) {
        std::ptrdiff_t j = ((Encrypt ? s - kLag * r : s + kLag * r) % m + m) % m;
        firsts[static_cast<size_t>(s * 16 + r)] = First(j);
        seconds[static_cast<size_t>(s * 16 + r)] = Second(j);
      }
    }

    // Load the state the pair-by-pair part left in the buffer: each round's carry, and the last
    // kLag - 1 outputs of each round that the next round has not reached yet.
    static_assert(kLag == 4, "the output ring below holds kLag - 1 vectors");
    alignas(16) uint8_t lanes[16];
    auto gather = [&](auto position) {
      for (int r = 0; r < kRounds; ++r) lanes[r] = b_[position(r)];
      return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    };
    // h0, h1, h2: the outputs of diagonals t - 3, t - 2, t - 1; lane 15 is never read.
    auto below = [&](std::ptrdiff_t t, std::ptrdiff_t r, std::ptrdiff_t j) {
      return r + 1 < kRounds ? t - kLag * (r + 1) + j : 0;
    };
    __m128i carry = gather([&](int r) { return from - kLag * r; });
    __m128i h0 = gather([&](int r) { return below(from, r, 1); });
    __m128i h1 = gather([&](int r) { return below(from, r, 2); });
    __m128i h2 = gather([&](int r) { return below(from, r, 3); });

    std::ptrdiff_t phase = Encrypt ? from % m : (n_ - 2 - from) % m;
    const std::ptrdiff_t out = kLag * (kRounds - 1);
    for (std::ptrdiff_t t = from; t < to; ++t) {
      // Round r reads what round r - 1 wrote kLag - 1 diagonals ago; round 0 reads the input.
      __m128i y = _mm_or_si128(_mm_slli_si128(h0, 1), _mm_cvtsi32_si128(b_[t + 1]));
      __m128i x = carry;
      __m128i kf = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firsts.data() + phase * 16));
      __m128i ks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seconds.data() + phase * 16));
      __m128i result;
      if constexpr (Encrypt) {
        __m128i x1 = _mm_xor_si128(x, AddMod255(y, kf));
        __m128i y1 = _mm_xor_si128(y, x1);
        result = _mm_xor_si128(x1, AddMod255(y1, ks));
        carry = y1;
      } else {
        __m128i y1 = _mm_xor_si128(y, AddMod255(x, kf));
        __m128i x1 = _mm_xor_si128(x, y1);
        carry = _mm_xor_si128(y1, AddMod255(x1, ks));
        result = x1;
      }
      b_[t - out] = static_cast<uint8_t>(_mm_extract_epi16(result, 7) >> 8);
      h0 = h1;
      h1 = h2;
      h2 = result;
      if constexpr (Encrypt) {
        if (++phase == m) phase = 0;
      } else {
        if (--phase < 0) phase = m - 1;
      }
    }
    Report(to - 1);

    // Put the state back where the pair-by-pair part expects it.
    auto scatter = [&](__m128i v, auto position, int rounds) {
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
      for (int r = 0; r < rounds; ++r) b_[position(r)] = lanes[r];
    };
    scatter(h0, [&](int r) { return below(to, r, 1); }, kRounds - 1);
    scatter(h1, [&](int r) { return below(to, r, 2); }, kRounds - 1);
    scatter(h2, [&](int r) { return below(to, r, 3); }, kRounds - 1);
    scatter(carry, [&](int r) { return to - kLag * r; }, kRounds);
  }
#endif

  uint8_t* b_;
  std::ptrdiff_t n_;
  const PreparedKey& key_;
  const std::function<void(int)>& progress_;
};

uint8_t RandomByte() {
  // Seeded once per thread from the clock and the system's entropy; only the range matters.
  thread_local std::mt19937 generator(static_cast<unsigned>(
      std::random_device{}() ^ std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> draw(1, 254);
  return static_cast<uint8_t>(draw(generator));
}

} // namespace

std::string clsCypher::EncryptByte(std::string_view data, std::string_view key) {
  std::string buffer(data.size() + 5, '\0');
  for (int i = 0; i < 3; ++i) buffer[static_cast<size_t>(i)] = static_cast<char>(RandomByte());
  if (!data.empty()) std::memcpy(buffer.data() + 3, data.data(), data.size());
  buffer[buffer.size() - 2] = static_cast<char>(RandomByte());
  buffer[buffer.size() - 1] = static_cast<char>(RandomByte());
  EncryptRounds(buffer, key);
  return buffer;
}

void clsCypher::EncryptRounds(std::string& buffer, std::string_view key) {
  if (buffer.size() < 2) return;
  PreparedKey prepared(key);
  auto* b = reinterpret_cast<uint8_t*>(buffer.data());
  Wavefront<true>(b, static_cast<std::ptrdiff_t>(buffer.size()), prepared, Progress).Run();
}

void clsCypher::DecryptRounds(std::string& buffer, std::string_view key) {
  if (buffer.size() < 2) return;
  PreparedKey prepared(key);
  std::reverse(buffer.begin(), buffer.end());
  auto* b = reinterpret_cast<uint8_t*>(buffer.data());
  Wavefront<false>(b, static_cast<std::ptrdiff_t>(buffer.size()), prepared, Progress).Run();
  std::reverse(buffer.begin(), buffer.end());
}

std::string clsCypher::DecryptByte(std::string_view data, std::string_view key) {
  if (data.size() < 5) throw std::runtime_error("Invalid scrambled text: fewer than 5 bytes");
  std::string buffer(data);
  DecryptRounds(buffer, key);
  return buffer.substr(3, buffer.size() - 5);
}

std::string clsCypher::EncryptString(std::string_view text, std::string_view key, bool outputInHex) {
  std::string bytes = EncryptByte(text, key);
  return outputInHex ? ToHex(bytes) : bytes;
}

std::string clsCypher::DecryptString(std::string_view text, std::string_view key, bool inputInHex) {
  if (inputInHex) return DecryptByte(FromHex(text), key);
  return DecryptByte(text, key);
}

std::string clsCypher::ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex(bytes.size() * 2, '\0');
  char* out = hex.data();
  for (unsigned char c : bytes) {
    *out++ = digits[c >> 4];
    *out++ = digits[c & 15];
  }
  return hex;
}

namespace {
struct NibbleTable {
  uint8_t value[256];
  NibbleTable() {
    std::memset(value, 0xFF, sizeof value);
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<uint8_t>(c - 'a' + 10);
  }
};
const NibbleTable kNibbles;
} // namespace

std::string clsCypher::FromHex(std::string_view hex) {
  std::string bytes((hex.size() + 1) / 2, '\0');
  const uint8_t* v = kNibbles.value;
  size_t pairs = hex.size() / 2;
  for (size_t p = 0; p < pairs; ++p) {
    uint8_t hi = v[static_cast<unsigned char>(hex[2 * p])];
    uint8_t lo = v[static_cast<unsigned char>(hex[2 * p + 1])];
    uint8_t byte = hi == 0xFF ? 0 : lo == 0xFF ? hi : static_cast<uint8_t>(hi << 4 | lo);
    bytes[p] = static_cast<char>(byte);
  }
  if (hex.size() % 2) {
    uint8_t only = v[static_cast<unsigned char>(hex.back())];
    bytes.back() = static_cast<char>(only == 0xFF ? 0 : only);
  }
  return bytes;
}
