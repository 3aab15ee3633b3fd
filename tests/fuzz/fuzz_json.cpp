// A JSON outline on any bytes: reading must not fail, and what it gives, written and read again,
// is written the same.
#include "core/import/modOutlineFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ImportResult result = modOutlineFile::ReadJson(text);
  if (!result) {
    if (result.outcome.reason().empty()) std::abort();
    return 0;
  }
  std::string written = modOutlineFile::JsonText(result.value, "t");
  ImportResult again = modOutlineFile::ReadJson(written);
  if (!again || modOutlineFile::JsonText(again.value, "t") != written) std::abort();
  return 0;
}
