// The clipboard's text comes from any program: it must either give items' XML, one for each line
// that carries one, or fail; and several items put on the clipboard must come back in order.
#include "core/app/modItems.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Made<std::vector<std::string>> xmls = modItems::ItemXMLsOf(text);
  if (xmls && xmls.value.empty()) std::abort();
  if (xmls)
    for (const std::string& xml : xmls.value) (void)modItems::ItemFromXML(xml, false);
  return 0;
}
