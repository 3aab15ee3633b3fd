// Reads arbitrary bytes as an item's text, link and tool tip the way the menu for visitors
// without scripts reads them. Whatever the bytes, what is written into the page is ASCII and
// can add no markup: no tag, no end of an attribute value.
#include "core/web/modHtml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void MustBeInertAscii(const std::string& html) {
  for (char c : html)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '<' || c == '>' || c == '"') std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::u32string text = modHtml::TextOf(input);
  const std::u32string squeezed = modHtml::Squeezed(text);
  if (modHtml::Squeezed(squeezed) != squeezed || modHtml::Trimmed(squeezed) != squeezed) std::abort();
  MustBeInertAscii(modHtml::Escaped(squeezed));

  MustBeInertAscii(modHtml::Escaped(input));
  MustBeInertAscii(modHtml::EscapedAddress(input));
  const std::u32string decoded = modHtml::URIDecoded(modHtml::Decode(input, true));
  if (!modHtml::SameNoCase(decoded, decoded)) std::abort();
  return 0;
}
