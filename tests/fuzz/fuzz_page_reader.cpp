// A web page's head and navigation list on any bytes: reading must neither fail nor hang, and
// what it gives is UTF-8.
#include "core/import/modCharset.h"
#include "core/import/modPageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Made<modPageReader::PageHead> head = modPageReader::ReadPageHead(bytes);
  if (head) {
    if (!modCharset::IsUtf8(head.value.title) || !modCharset::IsUtf8(head.value.heading)) std::abort();
  } else if (head.outcome.reason().empty()) {
    std::abort();
  }
  if (ImportResult list = modPageReader::ReadNavList(bytes))
    for (const ImportNode& n : list.value.children)
      if (!modCharset::IsUtf8(n.text) || !modCharset::IsUtf8(n.link)) std::abort();
  (void)modPageReader::PlainText(bytes);
  return 0;
}
