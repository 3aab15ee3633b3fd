// Reads arbitrary bytes as an item XML. Whatever is read must write an item XML that reads back
// to the same text.
#include "core/model/ModelError.h"
#include "core/model/clsItem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ItemPtr item = NewItem();
  try {
    item->setXMLText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ModelError&) {
    // a property named twice: the item keeps what came before it
  }
  std::string written = item->XMLText();
  ItemPtr again = NewItem();
  again->setXMLText(written);
  if (again->XMLText() != written) std::abort();
  return 0;
}
