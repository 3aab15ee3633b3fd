// The nesting guard on any bytes: it ends, never counts past its limit, refuses with a reason,
// and what it lets through the parser reads without running out of stack.
#include "core/import/modPageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (size_t limit : {size_t(1), size_t(8), modPageReader::kMaxDepth + 1})
    if (modPageReader::Nesting(bytes, limit).depth > limit) std::abort();
  Outcome guard = modPageReader::CheckNesting(bytes);
  if (!guard && guard.reason().empty()) std::abort();
  if (guard) (void)modPageReader::DecodePage(bytes);
  return 0;
}
