// An OPML outline on any bytes: reading must not fail, and the outline written again must read.
#include "core/import/modOutlineFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ImportResult result = modOutlineFile::ReadOpml(text);
  if (!result) return 0;
  ImportResult again = modOutlineFile::ReadOpml(modOutlineFile::OpmlText(result.value, "t"));
  if (!again || CountNodes(again.value) != CountNodes(result.value)) std::abort();
  return 0;
}
