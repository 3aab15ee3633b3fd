#pragma once
// The cipher as the straightforward round-by-round loop over the buffer, kept beside the fast
// form as the reference it must match byte for byte. The random bytes are the caller's, so the
// comparison can be exact.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

inline std::vector<uint8_t> PrepareKey(std::string_view key) {
  std::vector<uint8_t> k(key.begin(), key.end());
  while (k.size() < 3) k.push_back(1);
  return k;
}

inline uint8_t AddMod(unsigned a, unsigned b) { return static_cast<uint8_t>((a + b) % 255); }

// b holds the three random bytes, the data and the two random bytes; enciphered in place.
inline void Encrypt(std::string& buffer, std::string_view key) {
  std::vector<uint8_t> K = PrepareKey(key);
  const size_t m = K.size() - 1;
  auto* b = reinterpret_cast<uint8_t*>(buffer.data());
  const size_t L = buffer.size();
  for (int round = 0; round < 16; ++round) {
    size_t k = 0;
    for (size_t p = 0; p + 2 <= L; ++p) {
      if (k == m) k = 0;
      b[p] = b[p] ^ AddMod(b[p + 1], K[k]);
      b[p + 1] = b[p + 1] ^ b[p];
      b[p] = b[p] ^ AddMod(b[p + 1], K[k + 1]);
      ++k;
    }
  }
}

// Deciphers in place; the caller drops the first three and the last two bytes.
inline void Decrypt(std::string& buffer, std::string_view key) {
  std::vector<uint8_t> K = PrepareKey(key);
  const size_t m = K.size() - 1;
  auto* b = reinterpret_cast<uint8_t*>(buffer.data());
  const size_t L = buffer.size();
  for (int round = 0; round < 16; ++round) {
    size_t k = (L - 1) % m;
    for (size_t p = L - 1; p >= 1; --p) {
      if (k == 0) k = m;
      b[p - 1] = b[p - 1] ^ AddMod(b[p], K[k]);
      b[p] = b[p] ^ b[p - 1];
      b[p - 1] = b[p - 1] ^ AddMod(b[p], K[k - 1]);
      --k;
    }
  }
}

// The hexadecimal form built one byte at a time, as the plain conversion would.
inline std::string ToHex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

} // namespace reference
