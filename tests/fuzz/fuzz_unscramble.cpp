// Unscramble takes text from files and the clipboard: any input must either give bytes or fail
// with the scrambler's error, and scrambling any bytes must give them back.
#include "core/files/modScramble.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    std::string bytes = modScramble::Unscramble(text);
    if (bytes.size() + 5 != (size + 1) / 2) std::abort();
  } catch (const std::runtime_error&) {
    if (size >= 9) std::abort(); // nine digits already make five bytes
  }
  if (modScramble::Unscramble(modScramble::Scramble(text)) != text) std::abort();
  return 0;
}
