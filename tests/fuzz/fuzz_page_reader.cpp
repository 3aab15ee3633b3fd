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
  modPageReader::PageHead head;
  std::string reason;
  if (modPageReader::ReadPageHead(bytes, head, reason)) {
    if (!modCharset::IsUtf8(head.title) || !modCharset::IsUtf8(head.heading)) std::abort();
  } else if (reason.empty()) {
    std::abort();
  }
  ImportNode root;
  if (modPageReader::ReadNavList(bytes, root, reason))
    for (const ImportNode& n : root.children)
      if (!modCharset::IsUtf8(n.text) || !modCharset::IsUtf8(n.link)) std::abort();
  (void)modPageReader::PlainText(bytes);
  return 0;
}
